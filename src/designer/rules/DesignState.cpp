#include "designer/rules/DesignState.h"

#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileLock.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

using namespace CourseDocument;

namespace {

DesignState::BoardList objectsFrom(const std::vector<Item> &items)
{
    DesignState::BoardList list;
    list.reserve(items.size());
    for (const Item &item : items) {
        auto b = std::make_shared<cboard>();
        b->StartX = item.position.x;
        b->StartY = item.position.y;
        b->Shape = item.shape;
        list.push_back(std::move(b));
    }
    return list;
}

DesignState::BoardList wallsFrom(const std::vector<Wall> &walls)
{
    DesignState::BoardList list;
    list.reserve(walls.size());
    for (const Wall &wall : walls) {
        auto b = std::make_shared<cboard>();
        b->StartX = wall.start.x;
        b->StartY = wall.start.y;
        b->EndX = wall.end.x;
        b->EndY = wall.end.y;
        b->Complete = true;
        list.push_back(std::move(b));
    }
    return list;
}

QDomElement textElement(QDomDocument &doc, const QString &name, const QString &text)
{
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(text));
    return e;
}

QDomElement itemsElement(QDomDocument &doc, const QString &container, const QString &itemName,
                         const DesignState::BoardList &list)
{
    QDomElement c = doc.createElement(container);
    for (const auto &b : list) {
        if (!b)
            continue;
        QDomElement item = doc.createElement(itemName);
        item.appendChild(textElement(doc, QStringLiteral("Shape"), QString::number(b->Shape)));
        item.appendChild(textElement(doc, QStringLiteral("Position"), b->toStringStart()));
        c.appendChild(item);
    }
    return c;
}

// A value element's first content: text, or an element (an old document
// whose last child is BestScore rather than Version).
QDomNode firstContent(const QDomElement &element)
{
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection() || n.isElement())
            return n;
    }
    return {};
}

} // namespace

DesignState::DesignState() = default;
DesignState::~DesignState() = default;

void DesignState::BuildNewXMLCourse()
{
    CollectFields();
    QDomDocument doc;
    QString why;
    if (!CourseDocument::parse(newCourseText(), doc, &why)) {
        Module1::ShowMessageBox(QStringLiteral("Error building new course."), 1);
        return;
    }
    XMLCourseDoc = doc;
    EditField2Text = QStringLiteral("New Course");
    FieldsChanged();
}

bool DesignState::setCourseName(const QString &name)
{
    EditField2Text = name;
    try {
        putValue(courseNameElement(XMLCourseDoc), cleanText(name));
        return true;
    } catch (const CourseError &) {
        return false;
    }
}

// ---- Writing the hole shown back ----------------------------------------------

void DesignState::DoUpdate()
{
    CollectFields();
    Module1::GlobalErrorMSG = QStringLiteral("Updating Hole");
    // The state is a hole only after a complete read from this document;
    // before that it holds nothing that belongs in it.
    if (!m_holeRead || XMLCourseDoc.isNull() || !(XMLCourseDoc == m_readFrom))
        return;
    try {
        bool clamped = false;
        const QString cleanPar = cleanText(EditField1Text);
        if (cleanPar != EditField1Text) {
            EditField1Text = cleanPar;
            clamped = true;
        }
        if (Numbers::val(EditField1Text) < 1) {
            EditField1Text = QStringLiteral("1");
            clamped = true;
        }
        if (Numbers::val(EditField1Text) > 98) {
            EditField1Text = QStringLiteral("98");
            clamped = true;
        }
        if (clamped)
            FieldsChanged();

        QDomDocument doc = XMLCourseDoc;
        const QDomElement root = CourseDocument::root(doc);
        QDomElement holes = holesElement(doc);
        if (LastListIndex < 0 || LastListIndex >= HoleCount)
            throw CourseError("no hole is shown");
        const QDomElement old = need(holes, LastListIndex);
        if (childCount(old) < 6)
            throw CourseError("the hole has fewer than six children");

        // Build the whole new hole first; the document changes only in the
        // single replacement at the end.
        QDomElement fresh = old.cloneNode(false).toElement();
        auto keepWithText = [&](int index, const QString &text) {
            QDomElement e = need(old, index).cloneNode(true).toElement();
            setValue(e, text);
            fresh.appendChild(e);
        };
        keepWithText(0, EditField1Text);
        keepWithText(1, myHole.toStringStart());
        keepWithText(2, myTeeBox.toStringStart());

        QDomElement boards = doc.createElement(QStringLiteral("Boards"));
        for (const auto &b : myBoards) {
            // A wall whose end point is still to come is no wall yet.
            if (!b || !b->Complete)
                continue;
            QDomElement board = doc.createElement(QStringLiteral("Board"));
            board.appendChild(textElement(doc, QStringLiteral("Start"), b->toStringStart()));
            board.appendChild(textElement(doc, QStringLiteral("End"), b->toStringEnd()));
            boards.appendChild(board);
        }
        fresh.appendChild(boards);
        fresh.appendChild(itemsElement(doc, QStringLiteral("Rocks"), QStringLiteral("Rock"), myRocks));
        fresh.appendChild(itemsElement(doc, QStringLiteral("Sands"), QStringLiteral("Sand"), mySand));
        fresh.appendChild(itemsElement(doc, QStringLiteral("Hills"), QStringLiteral("Hill"), myHills));
        fresh.appendChild(itemsElement(doc, QStringLiteral("Misc"), QStringLiteral("Misc"), myMisc));
        fresh.appendChild(itemsElement(doc, QStringLiteral("Clipart"), QStringLiteral("Clipart"), myClipart));
        QDomElement text1 = doc.createElement(QStringLiteral("Text"));
        QDomElement text2 = doc.createElement(QStringLiteral("Text"));
        text2.appendChild(textElement(doc, QStringLiteral("Text"), cleanText(EditField3Text)));
        text1.appendChild(text2);
        fresh.appendChild(text1);

        // The version mark: the text of the root's last child becomes "2".
        // A document that ends without one (its last child holds elements)
        // gets a Version, or its holes would go on being read as version 1
        // and lose what this write-back stores in children 6 to 9.
        QDomElement version = lastChild(root);
        const QDomNode versionContent = firstContent(version);

        if (holes.replaceChild(fresh, old).isNull())
            throw CourseError("the hole could not be replaced");
        if (!versionContent.isNull() && versionContent.isElement())
            QDomElement(root).appendChild(textElement(doc, QStringLiteral("Version"), QStringLiteral("2")));
        else if (!versionContent.isNull())
            setValue(version, QStringLiteral("2"));

        // The hole-text field shows what was stored.
        const QString storedText = cleanText(EditField3Text);
        if (storedText != EditField3Text) {
            EditField3Text = storedText;
            FieldsChanged();
        }
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in DoUpdate"), 1);
    }
}

// ---- Saving ---------------------------------------------------------------------

bool DesignState::clearPending() const
{
    return !m_clearedIn.isNull() && m_clearedIn == XMLCourseDoc;
}

void DesignState::takeStoredBestScore(const QString &path)
{
    // Another copy of the game stores a better round in the file itself
    // (read, changed and replaced under the same lock), so the record in the
    // file now is the newest one. A file that does not read, or holds no
    // whole record, leaves the designer's own.
    QDomDocument onDisk;
    if (!CourseDocument::parseFile(path, onDisk))
        return;
    try {
        setBestScore(XMLCourseDoc, bestScore(onDisk));
    } catch (const CourseError &) {
    }
}

bool DesignState::writeCourse(const QString &path, bool overStoredFile)
{
    // The whole course replaces the file, under the file's lock, with one
    // exception: the best score. Over a file that was saved before, the
    // record it holds now stays (a best score another copy of the game stored
    // while this course was open is not undone), unless the designer cleared
    // it since the course was opened or last saved.
    const FileLock lock(path);
    if (!lock.ok())
        return false;
    if (overStoredFile && !clearPending())
        takeStoredBestScore(path);
    if (!AtomicFile::write(path, serialize(XMLCourseDoc)))
        return false;
    m_clearedIn = QDomDocument();
    return true;
}

bool DesignState::mSave()
{
    CollectFields();
    Module1::GlobalErrorMSG = QStringLiteral("frmDesign.mSave");
    const QString failed = QStringLiteral("Error saving course file.");
    try {
        if (isHoleDirty)
            DoUpdate();
        QDomElement holes = holesElement(XMLCourseDoc);
        if (childCount(holes) == HoleCount + 1)
            holes.removeChild(lastChild(holes));
        const QString storedName = cleanText(EditField2Text);
        if (storedName.trimmed().isEmpty()) {
            // The field keeps its text.
            setValue(courseNameElement(XMLCourseDoc), QStringLiteral("New Course"));
        } else if (storedName != EditField2Text) {
            // The name field shows the name as stored.
            EditField2Text = storedName;
            FieldsChanged();
        }

        const QString folder = CourseFolder::folder();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            Module1::ShowMessageBox(failed, 2);
            return false;
        }
        const QDir dir(folder);

        if (SaveName.isEmpty()) {
            // A first save never replaces a file: two courses saved in the
            // same second, or times whose digits run together, get their own,
            // also when another copy of the game makes its file in between.
            const QString wanted = CourseFolder::firstSaveFileName(Clock::instance().now(), EditField2Text);
            const QString name = CourseFolder::createFreeFile(folder, wanted, serialize(XMLCourseDoc));
            if (name.isEmpty()) {
                Module1::ShowMessageBox(failed, 2);
                return false;
            }
            SaveName = name;
            isDirty = false;
            m_clearedIn = QDomDocument(); // a clear goes with the save that wrote it
            return true;
        }

        if (!CourseFolder::liesDirectlyIn(folder, SaveName)) {
            Module1::ShowMessageBox(failed, 2);
            return false;
        }
        const QString path = dir.absoluteFilePath(SaveName);
        const QFileInfo file(path);
        // A file deleted meanwhile is made again where the folder allows it.
        if ((file.exists() && !file.isWritable()) || !QFileInfo(folder).isWritable()) {
            Module1::ShowMessageBox(QStringLiteral("Courses cannot be saved to locked disks."), 2);
            return false;
        }
        if (!writeCourse(path, true)) {
            Module1::ShowMessageBox(failed, 2);
            return false;
        }
        isDirty = false;
        return true;
    } catch (const std::exception &) {
        Module1::ShowMessageBox(failed, 2);
        return false;
    }
}

bool DesignState::_mnuSave_Action()
{
    mSave();
    return false;
}

bool DesignState::_mnuClearBest_Action()
{
    DialogRequest question;
    question.icon = 3;
    question.message = QStringLiteral("Are you sure that you want to clear the best score for this course?");
    question.actionCaption = QStringLiteral("Clear Best Score");
    question.alternateCaption.clear();
    question.cancelCaption = QStringLiteral("Keep Best Score");
    if (Dialogs::instance().ask(question) != DialogButton::Action)
        return false;
    try {
        setBestScore(XMLCourseDoc, clearedBestScore());
        m_clearedIn = XMLCourseDoc;
        isDirty = true;
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error clearing best score"), 1);
    }
    return false;
}

// ---- Reading a hole --------------------------------------------------------------

void DesignState::ExtractHole()
{
    CollectFields();
    if (pmHoleNumberIndex < 0)
        return;
    if (isHoleDirty)
        DoUpdate();
    bool version2 = false;
    try {
        version2 = isVersion2(XMLCourseDoc);
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in ExtractHole"), 1);
        return;
    }
    if (version2)
        ExtractHolev2();
    else
        ExtractHoleV1();
}

int DesignState::shownHole() const
{
    return m_holeRead && !XMLCourseDoc.isNull() && XMLCourseDoc == m_readFrom ? LastListIndex : -1;
}

void DesignState::ExtractHolev2()
{
    readHole(true);
}

void DesignState::ExtractHoleV1()
{
    readHole(false);
}

void DesignState::readHole(bool version2)
{
    const int index = pmHoleNumberIndex;
    HoleContent h;
    try {
        h = CourseDocument::readHole(hole(XMLCourseDoc, index), version2 ? HoleLayout::Version2 : HoleLayout::Version1);
    } catch (const std::exception &) {
        Module1::ShowMessageBox(version2 ? QStringLiteral("Error in ExtractHole2") : QStringLiteral("Error in ExtractHole1"), 1);
        return;
    }

    // The whole hole was read: it becomes the state at once.
    EditField1Text = h.par;
    myHole.StartX = h.cup.x;
    myHole.StartY = h.cup.y;
    myHole.Complete = true;
    myTeeBox.StartX = h.tee.x;
    myTeeBox.StartY = h.tee.y;
    myTeeBox.Complete = true;
    myBoards = wallsFrom(h.walls);
    myRocks = objectsFrom(h.rocks);
    mySand = objectsFrom(h.sands);
    myHills = objectsFrom(h.hills);
    myMisc = objectsFrom(h.misc);
    myClipart = objectsFrom(h.clipart);
    EditField3Text = h.text;
    DrawState = 0;
    isHoleDirty = false;
    LastListIndex = index;
    m_readFrom = XMLCourseDoc;
    m_holeRead = true;

    FieldsChanged();
    HoleShown();
}
