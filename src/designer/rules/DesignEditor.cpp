/*
 * Carries out the designer's editing commands on a DesignState: mouse placement, the wall being
 * drawn, deleting and undoing objects, the hole clipboard, clearing a hole, built-in frames and
 * the wall form. Each public command opens a Command guard, so collect() runs before the outermost
 * command and publish() after it; nested commands share that pair through m_depth. The wall being
 * drawn is the unfinished last entry of myBoards while DrawState is 1, and endPendingWall() is
 * what drops it. Edits set both dirty flags and LastAddType, and undo() reads LastAddType to pop
 * the newest entry of that family's list. Copy, paste and clear work on the course document, with
 * a copied hole kept as an extra child after the HoleCount holes.
 */
#include "designer/rules/DesignEditor.h"

#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "designer/rules/BuiltInFrames.h"
#include "designer/rules/CanvasPoint.h"
#include "designer/rules/ToolTable.h"
#include "platform/Dialogs.h"

#include <cmath>
#include <exception>

using namespace DesignerTools;

namespace {

// Indexed by family number, 1 walls to 6 clipart. rebuildDeleteList reaches this table only for a
// family that listOf accepts, so entry 0 is never read. For example, the third rock's row reads
// "Hard 2".
const char *const kRowPrefix[] = {"", "Wall ", "Hard ", "Soft ", "Hill ", "Misc ", "Clipart "};

// Marked complete, so pendingWall() passes over it and DoUpdate writes it to the course.
std::shared_ptr<cboard> wall(int sx, int sy, int ex, int ey)
{
    auto b = std::make_shared<cboard>();
    b->StartX = sx;
    b->StartY = sy;
    b->EndX = ex;
    b->EndY = ey;
    b->Complete = true;
    return b;
}

// A null entry also counts as unfinished, so endPendingWall and deleteLastWall drop it as they
// would a half-drawn wall.
bool unfinished(const std::shared_ptr<cboard> &b) { return !b || !b->Complete; }

// A hole that clearing can work on: par, cup and tee hold text and the
// first three containers are there.
void checkClearable(const QDomElement &hole)
{
    using namespace CourseDocument;
    // Children 0 to 2 are the values clearHole overwrites; each must already hold text.
    for (int i = 0; i <= 2; ++i) {
        if (!hasValue(need(hole, i)))
            throw CourseError("a value of the hole holds no text");
    }
    // The result of need is not used; the call is made only for what need does when the child is
    // missing.
    for (int i = 3; i <= 5; ++i)
        need(hole, i);
}

} // namespace

// ---- Commands -------------------------------------------------------------------

DesignEditor::Command::Command(DesignEditor &editor) : e(editor)
{
    // Only the outermost guard collects. For example, mouseUp opens depth 1, and the modeChanged
    // it reaches through setMode opens depth 2, which skips collect().
    if (e.m_depth++ == 0)
        e.collect();
}

DesignEditor::Command::~Command()
{
    // publish() runs once, when the last open guard closes.
    if (--e.m_depth == 0)
        e.publish();
}

DesignEditor::DesignEditor(DesignState &state) : s(state) {}

DesignEditor::~DesignEditor() = default;

void DesignEditor::setMode(int newMode)
{
    mode = newMode;
    modeChanged();
}

void DesignEditor::setCategory(int newCategory)
{
    category = newCategory;
    const CategoryInfo *info = DesignerTools::category(newCategory);
    // A half-drawn wall is dropped before the mode changes; a category with no info leaves NoMode.
    endPendingWall();
    setMode(info ? info->mode : NoMode);
}

void DesignEditor::redraw(std::optional<QPoint> at)
{
    ++redraws;
    lastRedrawPoint = at;
}

// ---- What follows from the state -------------------------------------------------

cboard *DesignEditor::pendingWall() const
{
    // Both conditions are required: DrawState 1 with a finished last wall gives nullptr, as does
    // an unfinished wall while DrawState is 0.
    if (s.DrawState != 1 || s.myBoards.empty() || !unfinished(s.myBoards.back()))
        return nullptr;
    return s.myBoards.back().get();
}

QString DesignEditor::startXText() const
{
    const cboard *w = pendingWall();
    return w ? QString::number(w->StartX) : QStringLiteral("-");
}

QString DesignEditor::startYText() const
{
    const cboard *w = pendingWall();
    return w ? QString::number(w->StartY) : QStringLiteral("-");
}

QString DesignEditor::cancelWallCaption() const
{
    return s.DrawState == 1 ? QStringLiteral("Cancel Wall") : QStringLiteral("Delete Last Wall");
}

bool DesignEditor::holdsClipboard() const
{
    try {
        // The clipboard is the one extra child after the HoleCount holes. Any exception while
        // finding the holes counts as no clipboard.
        return CourseDocument::childCount(CourseDocument::holesElement(s.XMLCourseDoc)) == CourseDocument::HoleCount + 1;
    } catch (const std::exception &) {
        return false;
    }
}

bool DesignEditor::isRemoveMode(int m) { return familyOfRemoveMode(m) > 0; }

// Gives mode 2·family+2, so family 1 gives 4 and family 6 gives 14; any other family gives NoMode.
int DesignEditor::removeModeOf(int family) { return family >= 1 && family <= 6 ? 2 * family + 2 : NoMode; }

int DesignEditor::familyOfRemoveMode(int m)
{
    switch (m) {
    case EraseWall: return 1;
    case RemoveRock: return 2;
    case RemoveSand: return 3;
    case RemoveHill: return 4;
    case RemoveMisc: return 5;
    case RemoveClipart: return 6;
    // Every other mode gives -1, which makes isRemoveMode false.
    default: return -1;
    }
}

DesignState::BoardList *DesignEditor::listOf(int family) const
{
    switch (family) {
    // Family numbers match the LastAddType values the add commands set (walls 1, rocks 2 … clipart
    // 6), which lets undo() find the list by LastAddType.
    case 1: return &s.myBoards;
    case 2: return &s.myRocks;
    case 3: return &s.mySand;
    case 4: return &s.myHills;
    case 5: return &s.myMisc;
    case 6: return &s.myClipart;
    default: return nullptr;
    }
}

void DesignEditor::markEdited()
{
    // isHoleDirty makes copyHole and ExtractHole write the hole back through DoUpdate before they
    // use the document.
    s.isHoleDirty = true;
    s.isDirty = true;
}

// ---- The pending wall ---------------------------------------------------------------

bool DesignEditor::endPendingWall()
{
    Command c(*this);
    // An unfinished last wall is dropped even when DrawState is already 0; the call returns false
    // only when there is nothing to reset.
    const bool dropWall = !s.myBoards.empty() && unfinished(s.myBoards.back());
    if (s.DrawState == 0 && !dropWall)
        return false;
    if (dropWall)
        s.myBoards.pop_back();
    s.DrawState = 0;
    if (mode == WallEndPoint)
        setMode(WallStartPoint);
    return true;
}

// ---- Mouse ------------------------------------------------------------------------------

bool DesignEditor::mouseDown(int, int)
{
    Command c(*this);
    // Returns true only when a hole is selected.
    return s.pmHoleNumberIndex >= 0;
}

void DesignEditor::mouseMove(int x, int y)
{
    Command c(*this);
    // The preview and the coordinate labels show the snapped point; mouseDrag shows the raw one.
    const QPoint p = CanvasPoint::snapped(QPoint(x, y), snapOn);
    redraw(p);
    currentXText = QString::number(p.x());
    currentYText = QString::number(p.y());
}

void DesignEditor::mouseDrag(int x, int y)
{
    Command c(*this);
    currentXText = QString::number(x);
    currentYText = QString::number(y);
}

void DesignEditor::mouseUp(int x, int y)
{
    Command c(*this);
    const QPoint p = CanvasPoint::snapped(QPoint(x, y), snapOn);
    // A release outside the canvas, or with no category, adds nothing but still redraws at the
    // end.
    if (category >= 0 && CanvasPoint::inside(p)) {
        auto addObject = [&](DesignState::BoardList &list, int shape, int family) {
            auto b = std::make_shared<cboard>();
            b->StartX = p.x();
            b->StartY = p.y();
            b->Shape = shape;
            list.push_back(std::move(b));
            markEdited();
            s.LastAddType = family;
        };
        switch (mode) {
        case WallStartPoint:
            if (category == Walls) {
                // A second start click leaves no unfinished wall behind.
                endPendingWall();
                // The order matters: endPendingWall comes first, because a new unfinished wall
                // pushed before it would be dropped at once.
                setMode(WallEndPoint);
                auto b = std::make_shared<cboard>();
                b->StartX = p.x();
                b->StartY = p.y();
                s.myBoards.push_back(std::move(b));
                s.DrawState = 1;
            }
            break;
        case WallEndPoint:
            // If the pending wall has gone, for example deleted by the form, endPendingWall resets
            // DrawState and the mode instead.
            if (s.DrawState == 1) {
                if (cboard *w = pendingWall()) {
                    s.DrawState = 0;
                    setMode(WallStartPoint);
                    w->EndX = p.x();
                    w->EndY = p.y();
                    w->Complete = true;
                    markEdited();
                    s.LastAddType = 1;
                } else {
                    endPendingWall();
                }
            }
            break;
        case HoleMode:
        case TeeBoxMode:
            // The cup and tee are placed only while no wall is pending. LastAddType -1 disarms
            // undo, because they are in no list.
            if (s.DrawState == 0) {
                cboard &target = mode == HoleMode ? s.myHole : s.myTeeBox;
                target.StartX = p.x();
                target.StartY = p.y();
                target.Complete = true;
                markEdited();
                s.LastAddType = -1;
            }
            break;
        case AddRock: addObject(s.myRocks, RockIndex, 2); break;
        case AddSand: addObject(s.mySand, sandindex, 3); break;
        case AddHill: addObject(s.myHills, HillIndex, 4); break;
        case AddMisc: addObject(s.myMisc, MiscIndex, 5); break;
        case AddClipart: addObject(s.myClipart, clipartindex, 6); break;
        default: break;
        }
    }
    redraw();
}

// ---- Selection and deletion ---------------------------------------------------------

void DesignEditor::modeChanged()
{
    Command c(*this);
    if (isRemoveMode(mode)) {
        // The wall being drawn is ended first, so an unfinished wall never shows up as a deletable
        // row.
        endPendingWall();
        deleteListEnabled = true;
        deleteButtonEnabled = true;
        deleteRows.clear();
        deleteIndex = -1;
        rebuildDeleteList();
        // Starting from -1 makes the first row chosen whenever the list has any rows.
        deleteIndex = deleteRows.isEmpty() ? -1 : 0;
    } else {
        deleteListEnabled = false;
        deleteButtonEnabled = false;
        deleteRows.clear();
        deleteIndex = -1;
        // Leaving a remove mode resets the family selector. If that sends the mode to Wall Start
        // Point, the nested modeChanged finds deleteType already 0 and goes no further.
        if (deleteType != 0) {
            deleteType = 0;
            deleteTypeChanged();
        }
    }
    redraw();
}

void DesignEditor::deleteTypeChanged()
{
    Command c(*this);
    // With no category, putting the selector back to 0 falls back to the wall start mode.
    if (deleteType == 0 && category < 0)
        setMode(WallStartPoint);
    if (deleteType >= 1 && deleteType <= 6) {
        // The remove mode's modeChanged fills the list, so nothing further is needed here.
        setMode(removeModeOf(deleteType));
        return;
    }
    if (deleteType == 0) {
        deleteListEnabled = false;
        deleteButtonEnabled = false;
        redraw();
    }
}

void DesignEditor::deleteIndexChanged()
{
    Command c(*this);
    redraw();
}

void DesignEditor::rebuildDeleteList()
{
    Command c(*this);
    const int family = familyOfRemoveMode(mode);
    DesignState::BoardList *list = listOf(family);
    // Outside a remove mode the family is -1 and listOf gives null, so the list is emptied.
    if (!list) {
        deleteRows.clear();
        deleteIndex = -1;
        return;
    }
    deleteRows.clear();
    // Rows are numbered by position. After the middle one of three rocks is deleted, the last
    // becomes "Hard 1".
    for (size_t i = 0; i < list->size(); ++i)
        deleteRows << QString::fromLatin1(kRowPrefix[family]) + QString::number(i);
    // Clamps the chosen row: with 5 rows and row 7 chosen, the choice becomes row 4.
    if (deleteIndex >= deleteRows.size())
        deleteIndex = int(deleteRows.size()) - 1;
    if (deleteIndex < 0 && !deleteRows.isEmpty())
        deleteIndex = 0;
}

void DesignEditor::deleteChosen()
{
    Command c(*this);
    const int family = familyOfRemoveMode(mode);
    if (family < 0)
        return;
    endPendingWall();
    DesignState::BoardList &list = *listOf(family);
    const int k = deleteIndex;
    // The index must be valid in both the object list and the rows.
    if (k < 0 || size_t(k) >= list.size() || k >= deleteRows.size())
        return;
    list.erase(list.begin() + k);
    deleteRows.removeAt(k);
    // The list control moves the choice to the row that took its place.
    deleteIndex = k < deleteRows.size() ? k : int(deleteRows.size()) - 1;
    redraw();
    markEdited();
    // A deletion cannot be undone.
    s.LastAddType = -1;
}

// ---- Undo and the delete-last buttons --------------------------------------------------

void DesignEditor::cancelWall()
{
    Command c(*this);
    // While drawing, this cancels the wall but leaves LastAddType at 1, so a following undo pops
    // the last wall in myBoards.
    if (s.DrawState == 1) {
        endPendingWall();
        if (mode != WallStartPoint)
            setMode(WallStartPoint);
        markEdited();
        s.LastAddType = 1;
        redraw();
        return;
    }
    // Otherwise the last complete wall is deleted; with no walls nothing happens and nothing is
    // redrawn.
    if (s.myBoards.empty())
        return;
    s.myBoards.pop_back();
    markEdited();
    redraw();
    s.LastAddType = -1;
    rebuildDeleteList();
}

void DesignEditor::deleteLastObject(int family)
{
    Command c(*this);
    // Family 1 is refused here; walls go through cancelWall and deleteLastWall.
    DesignState::BoardList *list = family >= 2 ? listOf(family) : nullptr;
    if (!list || list->empty())
        return;
    list->pop_back();
    markEdited();
    redraw();
    s.LastAddType = -1;
    rebuildDeleteList();
}

void DesignEditor::undo()
{
    Command c(*this);
    // Every path below disarms LastAddType, so one addition is undone at most once.
    if (s.LastAddType < 0)
        return;
    if (s.DrawState == 1) {
        // The wall being drawn is the latest addition: it goes, and only it.
        endPendingWall();
    } else if (DesignState::BoardList *list = listOf(s.LastAddType)) {
        if (!list->empty()) {
            list->pop_back();
            // When that family's remove mode is showing, the last row is dropped directly; the
            // list is rebuilt only if the counts still disagree.
            if (mode == removeModeOf(s.LastAddType)) {
                if (!deleteRows.isEmpty())
                    deleteRows.removeLast();
                if (deleteIndex >= deleteRows.size())
                    deleteIndex = int(deleteRows.size()) - 1;
                if (size_t(deleteRows.size()) != list->size())
                    rebuildDeleteList();
            }
            markEdited();
        }
    }
    s.LastAddType = -1;
    redraw();
}

// ---- The hole clipboard and clearing ------------------------------------------------------

void DesignEditor::resetAfterHoleReplaced()
{
    // As a hole switch leaves the editor: nothing to undo, walls chosen.
    s.LastAddType = -1;
    // setCategory also ends a pending wall and sets the wall mode.
    setCategory(Walls);
    rebuildDeleteList();
}

void DesignEditor::copyHole()
{
    Command c(*this);
    const int h = s.pmHoleNumberIndex;
    if (h < 0)
        return;
    using namespace CourseDocument;
    try {
        // What the editor shows is what gets copied.
        if (s.isHoleDirty)
            s.DoUpdate();
        QDomElement holes = holesElement(s.XMLCourseDoc);
        // The source must be one of the HoleCount holes, so it is never the old clipboard that the
        // loop below removes.
        if (childCount(holes) < HoleCount || h >= HoleCount)
            throw CourseError("the course has no such hole");
        const QDomNode copy = need(holes, h).cloneNode(true);
        // One copied hole at most: a new copy takes the place of the old.
        while (childCount(holes) > HoleCount)
            holes.removeChild(lastChild(holes));
        if (holes.appendChild(copy).isNull())
            throw CourseError("the copy could not be kept");
    } catch (const std::exception &) {
        // Any failure while copying shows this single message.
        Module1::ShowMessageBox(QStringLiteral("Error in Copy Hole"), 1);
    }
}

void DesignEditor::pasteHole()
{
    Command c(*this);
    const int h = s.pmHoleNumberIndex;
    if (h < 0 || h >= CourseDocument::HoleCount || !holdsClipboard())
        return;
    using namespace CourseDocument;
    try {
        endPendingWall();
        // Writes a dirty hole back and rereads the shown hole before the document changes.
        s.ExtractHole();
        QDomElement holes = holesElement(s.XMLCourseDoc);
        const QDomElement copied = lastChild(holes);
        const QDomElement target = need(holes, h);
        // replaceChild moves the clipboard node itself into hole h, so afterwards holdsClipboard
        // is false and another paste needs a new copy.
        if (holes.replaceChild(copied, target).isNull())
            throw CourseError("the hole could not be replaced");
        s.ExtractHole();
        s.isDirty = true;
        s.isHoleDirty = true;
        // With isHoleDirty set, this ExtractHole runs DoUpdate first: the pasted hole is written
        // back in the designer's own form and the version mark is set, then the hole is read
        // again.
        s.ExtractHole();
        resetAfterHoleReplaced();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error pasting hole"), 1);
    }
}

void DesignEditor::clearHole()
{
    Command c(*this);
    const int h = s.pmHoleNumberIndex;
    if (h < 0)
        return;
    DialogRequest question;
    question.icon = 3;
    question.message = QStringLiteral("You are about to clear this hole's data. This cannot be undone.");
    question.actionCaption = QStringLiteral("Clear Hole Data");
    question.alternateCaption.clear();
    question.cancelCaption = QStringLiteral("Keep Hole Data");
    // Only the action button goes on; cancelling changes nothing.
    if (Dialogs::instance().ask(question) != DialogButton::Action)
        return;

    using namespace CourseDocument;
    try {
        // A hole the clearing cannot finish is left as it is.
        checkClearable(hole(s.XMLCourseDoc, h));
        endPendingWall();
        s.ExtractHole();
        QDomElement target = hole(s.XMLCourseDoc, h);
        // Checked again, because the ExtractHole above may have rewritten the hole through
        // DoUpdate.
        checkClearable(target);

        // Par becomes 3, the cup 10,10 and the tee 400,300.
        setValue(need(target, 0), QStringLiteral("3"));
        setValue(need(target, 1), QStringLiteral("10,10"));
        setValue(need(target, 2), QStringLiteral("400,300"));
        // Containers 3 to 8 are emptied; only 3 to 5 must exist, so missing later ones are
        // skipped.
        for (int i = 3; i <= 8; ++i) {
            QDomElement container = child(target, i);
            if (container.isNull())
                continue;
            while (container.hasChildNodes()) {
                container.removeChild(container.firstChild());
                Module1::YieldToMusic();
            }
        }
        // Reads the cleared hole into the state, replacing the lists.
        s.ExtractHole();
        s.isHoleDirty = true;
        s.isDirty = true;
        resetAfterHoleReplaced();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in Clear Hole"), 1);
    }
}

// ---- The built-in frames ----------------------------------------------------------------

void DesignEditor::appendFrame(int n)
{
    Command c(*this);
    const BuiltInFrames::Frame *f = BuiltInFrames::frame(n);
    if (!f)
        return;
    // Only the walls are added here; framesDialogClosed marks the change, so several frames can be
    // added before the dialog closes.
    endPendingWall();
    for (const BuiltInFrames::FrameWall &w : f->walls)
        s.myBoards.push_back(wall(w.startX, w.startY, w.endX, w.endY));
}

void DesignEditor::framesDialogClosed(bool frameAdded)
{
    // Returns before the Command guard, so a cancelled dialog neither collects nor publishes.
    if (!frameAdded)
        return;
    Command c(*this);
    s.isHoleDirty = true;
    s.isDirty = true;
    // Undo then removes only the last wall of the frames added.
    s.LastAddType = 1;
    redraw();
    rebuildDeleteList();
}

// ---- The wall form ----------------------------------------------------------------------

DesignEditor::WallCheck DesignEditor::checkWall(const WallFields &fields)
{
    struct Field
    {
        const QString *text;
        int limit;
        const char *refusal;
    };
    // The first field that fails decides the refusal; x may reach 500, y 400.
    const Field order[4] = {{&fields.startX, 500, "Invalid Start X"},
                            {&fields.startY, 400, "Invalid Start Y"},
                            {&fields.endX, 500, "Invalid End X"},
                            {&fields.endY, 400, "Invalid End Y"}};
    WallCheck check;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // The text is trimmed and parsed as a double. " 250.5" gives 250.5 and stores 251. A y of
        // "400.4" is refused even though it would round to 400.
        const double v = order[i].text->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0 || v > order[i].limit) {
            check.refusal = QString::fromLatin1(order[i].refusal);
            return check;
        }
        // On a refusal the values stay only partly filled; callers ignore them whenever refusal is
        // set.
        check.values[i] = int(std::lround(v));
    }
    return check;
}

bool DesignEditor::addWall(const WallFields &fields)
{
    Command c(*this);
    const WallCheck check = checkWall(fields);
    if (!check.refusal.isEmpty()) {
        Module1::ShowMessageBox(check.refusal, 0);
        return false;
    }
    // The pending wall is ended first, so it cannot later drop the new complete wall.
    endPendingWall();
    s.myBoards.push_back(wall(check.values[0], check.values[1], check.values[2], check.values[3]));
    markEdited();
    s.LastAddType = 1;
    redraw();
    rebuildDeleteList();
    return true;
}

bool DesignEditor::editLastWall(const WallFields &fields)
{
    Command c(*this);
    if (s.myBoards.empty())
        return false;
    const WallCheck check = checkWall(fields);
    if (!check.refusal.isEmpty()) {
        Module1::ShowMessageBox(check.refusal, 0);
        return false;
    }
    // A null last entry is replaced so it can take the values.
    if (!s.myBoards.back())
        s.myBoards.back() = std::make_shared<cboard>();
    // Whatever is last is edited, including the unfinished wall being drawn.
    cboard &w = *s.myBoards.back();
    w.StartX = check.values[0];
    w.StartY = check.values[1];
    w.EndX = check.values[2];
    w.EndY = check.values[3];
    w.Complete = true;
    // The wall being drawn, if that was it, is finished now.
    if (s.DrawState == 1) {
        s.DrawState = 0;
        if (mode == WallEndPoint)
            setMode(WallStartPoint);
    }
    markEdited();
    s.LastAddType = 1;
    redraw();
    return true;
}

std::optional<DesignEditor::WallFields> DesignEditor::lastWall() const
{
    // A null last entry gives nothing; an unfinished wall still gives its stored end values.
    if (s.myBoards.empty() || !s.myBoards.back())
        return std::nullopt;
    const cboard &w = *s.myBoards.back();
    return WallFields {QString::number(w.StartX), QString::number(w.StartY), QString::number(w.EndX),
                       QString::number(w.EndY)};
}

bool DesignEditor::deleteLastWall()
{
    Command c(*this);
    if (s.myBoards.empty())
        return false;
    // An unfinished last wall goes through endPendingWall, which also resets DrawState and the
    // mode; a finished one is simply popped.
    if (unfinished(s.myBoards.back()))
        endPendingWall();
    else
        s.myBoards.pop_back();
    markEdited();
    redraw();
    s.LastAddType = -1;
    rebuildDeleteList();
    return true;
}

void DesignEditor::wallFormOpening()
{
    Command c(*this);
    setMode(WallStartPoint);
}
