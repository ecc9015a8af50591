/*
 * Lays a course hole out on the 500 x 400 sprite surface and keeps the round's fixed sprites,
 * grass backdrops and golfer poses. A hole build runs from setPopupMenu2ListIndex or
 * PopupMenu2_Change to buildListedHole, then buildHole, then CourseDocument::readHole, which calls
 * HoleBuilder's par, cup, tee, container, wall, item and text methods as it reads. Each callback
 * adds a record and a sprite at the same index of the paired my* and s* lists. LoadGraphics must
 * run before a hole is built, because cup() throws without sHole and tee() calls PlaceBall, which
 * throws without sBall. Check4BallOffBoard and Timer1 handle the out-of-bounds penalty and banner,
 * and CleanUpAfterGame empties everything at the end of a round.
 */
#include "game/render/PlayingField.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "assets/ObjectKinds.h"
#include "game/render/WallPicture.h"
#include "platform/Services.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <stdexcept>

namespace {

// Bounds for the off-board test, which uses strict comparisons: a ball at exactly x 500 or y 400
// still counts as inside.
constexpr int FieldWidth = 500;
constexpr int FieldHeight = 400;

// A separate exception type for hole parts that cannot be built; buildListedHole catches every
// exception, so this type only marks where the failure came from.
struct HoleError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throws for a null or empty picture, so a builder that calls this first fails before it pushes
// its record and the paired lists stay equal in length.
template <size_t N>
PicturePtr tablePicture(const std::array<PicturePtr, N> &table, int index)
{
    PicturePtr picture = Module1::pictureAt(table, index);
    if (!picture || picture->isNull())
        throw HoleError("no picture for the object's kind");
    return picture;
}

// A new picture of the given size with the top-left part of `source` copied in.
PicturePtr cell(const PicturePtr &source, int width, int height)
{
    PicturePtr picture = Picture::create(width, height);
    // Source and target rectangles match, so the sheet's top-left cell is copied unscaled; for
    // example, Water takes the top-left 100 x 100 of its sheet.
    picture->drawPicture(*source, QRect(0, 0, width, height), QRect(0, 0, width, height));
    return picture;
}

// The picture may be null; buildMisc passes one for a type it does not recognise.
SpritePtr newSprite(PicturePtr picture, const QPoint &position, int group, int priority)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->Image = std::move(picture);
    sprite->X = position.x();
    sprite->Y = position.y();
    sprite->Group = group;
    sprite->Priority = priority;
    return sprite;
}

// Closes each non-null sprite, then clears sprites and records together, so entry i of both lists
// still means the same object.
void closeFamily(std::vector<SpritePtr> &sprites, std::vector<std::shared_ptr<cboard>> &records)
{
    for (const SpritePtr &sprite : sprites) {
        if (sprite)
            sprite->Close();
    }
    sprites.clear();
    records.clear();
}

// Attaches in list order; the sprites' priorities set the stacking, not this order.
void attachFamily(SpriteSurface &surface, const std::vector<SpritePtr> &sprites)
{
    for (const SpritePtr &sprite : sprites)
        surface.Attach(sprite);
}

QPoint pointOf(const CourseDocument::Point &point) { return QPoint(point.x, point.y); }

// The record of an item: its position and the Shape the game keeps.
std::shared_ptr<cboard> recordOf(const CourseDocument::ItemRead &item, ObjectKinds::Family family)
{
    auto record = std::make_shared<cboard>();
    record->StartX = item.position.x;
    record->StartY = item.position.y;
    // Rocks choose their picture by this stored Shape, while sands, hills and clipart use
    // item.read.
    record->Shape = ObjectKinds::storedShape(family, item.shape);
    return record;
}

// Closing leaves the pointer set, so callers either replace it or reuse the closed sprite.
void closeSprite(SpritePtr &sprite)
{
    if (sprite)
        sprite->Close();
}

} // namespace

// -----------------------------------------------------------------------------

PlayingField::PlayingField()
{
    // Single shot: each start() restarts the 3.5 s count, and the timeout closes the banner
    // through Timer1_Action.
    Timer1.setSingleShot(true);
    Timer1.setInterval(3500);
    QObject::connect(&Timer1, &QTimer::timeout, [this] { Timer1_Action(); });
}

PlayingField::~PlayingField() = default;

QStringList PlayingField::PopupMenu2Rows()
{
    QStringList rows;
    for (int hole = 1; hole <= HoleCount; ++hole)
        rows << QStringLiteral("Hole #") + QString::number(hole);
    return rows;
}

void PlayingField::setPopupMenu2ListIndex(int index, BrokenHole broken)
{
    // -1 is accepted and reaches the hook, but buildListedHole then builds nothing.
    if (index < -1 || index >= HoleCount)
        return;
    m_listIndex = index;
    if (onPopupMenu2ListIndex)
        onPopupMenu2ListIndex(index);
    // Runs even when the index is unchanged, so setting the same value again rebuilds the hole.
    buildListedHole(broken);
}

PicturePtr PlayingField::p2tx(const PicturePtr &pic)
{
    if (!pic || pic->isNull())
        throw std::runtime_error("p2tx: no picture");
    PicturePtr copy = Picture::create(pic->width(), pic->height());
    copy->drawPicture(*pic, 0, 0);
    copy->setTransparent(1);
    return copy;
}

PicturePtr PlayingField::bannerBand(int top)
{
    // Copies rows top to top + 46 of pOOB; when pOOB is missing, the fresh picture is returned as
    // created.
    PicturePtr picture = Picture::create(500, 47);
    if (PicturePtr source = Assets::pOOB())
        picture->drawPicture(*source, QRect(0, 0, 500, 47), QRect(0, top, 500, 47));
    return picture;
}

PicturePtr PlayingField::textBox(const QString &text)
{
    PicturePtr box = Picture::create(200, 80);
    QPainter g(&box->mutableImage());
    const PicturePtr holder = Assets::TextHolder();
    if (holder && !holder->isNull())
        g.drawImage(0, 0, holder->drawable());
    QFont font = g.font();
    font.setBold(false);
    g.setFont(font);
    g.setPen(QColor(0xFA, 0xFA, 0xFA));
    // With a font ascent of 12, for example, top is 9, so the first line's baseline lands at y 21.
    const int top = 21 - QFontMetrics(font).ascent(); // first baseline at y 21
    // 180 wide from x 10 leaves a 10-pixel margin on each side of the 200-pixel box; the text may
    // run down to the box's bottom.
    g.drawText(QRect(10, top, 180, 80 - top), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return box;
}

void PlayingField::DrawBoard(QPainter *g, int index, int x0, int y0)
{
    // A negative index returns before the context check, so a null g is allowed here.
    if (index < 0)
        return;
    if (!g)
        throw std::runtime_error("DrawBoard: no drawing context");
    // A null entry throws just as an index past the list does.
    if (size_t(index) >= myBoards.size() || !myBoards[size_t(index)])
        throw std::out_of_range("DrawBoard: no such wall");
    WallPicture::drawBand(*g, *myBoards[size_t(index)], x0, y0);
}

// ---- Hole set-up ---------------------------------------------------------------

void PlayingField::PopupMenu2_Change() { buildListedHole(BrokenHole::Reported); }

void PlayingField::buildListedHole(BrokenHole broken)
{
    // Set before the early return, so it changes even when nothing is built.
    Module1::GlobalErrorMSG = QStringLiteral("Changing Hole");
    // With no selection or no course loaded, nothing is built and nothing is reported.
    if (m_listIndex < 0 || Module1::xmlCourse.isNull())
        return;
    try {
        buildHole(CourseDocument::hole(Module1::xmlCourse, m_listIndex));
    } catch (...) {
        if (broken == BrokenHole::Reported)
            Module1::ShowMessageBox(QStringLiteral("Error changing hole"), 1);
    }
}

// Builds each part of the hole as the course document's reader hands it on,
// so a part that cannot be read stops the set-up with the parts before it built.
class PlayingField::HoleBuilder : public CourseDocument::HoleSink
{
public:
    explicit HoleBuilder(PlayingField &field) : f(field) {}

    // True between beginContainer(Misc) and endContainer(Misc), so buildHole can tell whether a
    // failure stopped the animated objects part way.
    bool buildingMisc = false;

    void par(const QString &text) override { f.StaticText2 = text; } // as stored

    void cup(CourseDocument::Point point) override
    {
        // Moved, keeps its picture, group and priority.
        if (!f.sHole)
            throw HoleError("no cup sprite");
        f.sHole->X = point.x;
        f.sHole->Y = point.y;
    }

    void tee(CourseDocument::Point point) override
    {
        // The shared tee record is created on first use and then reused by later holes.
        if (!Module1::myTeeBox)
            Module1::myTeeBox = std::make_shared<cboard>();
        Module1::myTeeBox->StartX = point.x;
        Module1::myTeeBox->StartY = point.y;
        Module1::myTeeBox->Complete = true;

        // Tee mat, its top-left corner on the tee point.
        closeSprite(f.sMat);
        f.sMat = std::make_shared<Sprite>();
        PicturePtr mat = Assets::pMat();
        if (mat)
            mat->setTransparent(1);
        // p2tx throws when there is no mat picture, after the old mat is already closed.
        f.sMat->Image = p2tx(mat);
        f.sMat->Priority = 9;
        f.SpriteSurface1.Attach(f.sMat);
        f.sMat->X = point.x;
        f.sMat->Y = point.y;

        // Must come after myTeeBox gets the new tee point, because PlaceBall reads it.
        f.PlaceBall();
    }

    void beginContainer(CourseDocument::Container container) override
    {
        // Restarts for each container, so the first object of each family gets i 0 and priority
        // -1.
        index = 0;
        auto [sprites, records] = family(container);
        // Empties the previous hole's objects of this family before the new ones are read.
        closeFamily(*sprites, *records);
        buildingMisc = container == CourseDocument::Misc;
    }

    // The index is taken and incremented before buildWall runs; if the call throws, the whole read
    // stops anyway.
    void wall(const CourseDocument::Wall &wall) override { f.buildWall(index++, wall); }

    void item(CourseDocument::Container container, const CourseDocument::ItemRead &item) override
    {
        switch (container) {
        case CourseDocument::Rocks: f.buildRock(index, item); break;
        case CourseDocument::Sands: f.buildSand(index, item); break;
        case CourseDocument::Hills: f.buildHill(index, item); break;
        case CourseDocument::Misc: f.buildMisc(index, item); break;
        case CourseDocument::Clipart: f.buildClipart(index, item); break;
        // Walls arrive through wall(), so a Boards item adds nothing here but still advances the
        // index.
        case CourseDocument::Boards: break;
        }
        ++index;
    }

    void endContainer(CourseDocument::Container container) override
    {
        if (container == CourseDocument::Misc) {
            buildingMisc = false;
            // Animated objects are attached by startMisc, which also picks their frames. Other
            // families are attached only once their container ends, so a container that fails part
            // way leaves its built sprites unattached.
            f.startMisc();
        } else {
            attachFamily(f.SpriteSurface1, *family(container).first);
        }
    }

    void text(const QString &text) override { f.buildHoleText(text); }

private:
    // Clipart, and any value not listed, maps to the clipart lists.
    std::pair<std::vector<SpritePtr> *, std::vector<std::shared_ptr<cboard>> *> family(CourseDocument::Container c)
    {
        switch (c) {
        case CourseDocument::Boards: return {&f.sBoards, &f.myBoards};
        case CourseDocument::Rocks: return {&f.sRocks, &f.myRocks};
        case CourseDocument::Sands: return {&f.sSand, &f.mySand};
        case CourseDocument::Hills: return {&f.sHills, &f.myHills};
        case CourseDocument::Misc: return {&f.sMisc, &f.myMisc};
        case CourseDocument::Clipart: break;
        }
        return {&f.sClipart, &f.myClipart};
    }

    PlayingField &f;
    int index = 0;
};

void PlayingField::buildHole(const QDomElement &hole)
{
    HoleBuilder builder(*this);
    try {
        CourseDocument::readHole(hole, CourseDocument::HoleLayout::Game, builder);
    } catch (...) {
        // Keep one frame entry per animated object even when their build stops part way.
        if (builder.buildingMisc)
            myMiscPictIndex.assign(myMisc.size(), 1);
        // Rethrows so buildListedHole decides whether to report; the Update and UpdatePlayerInfo
        // below are skipped.
        throw;
    }

    // One surface update after every part is built.
    SpriteSurface1.Update();
    if (UpdatePlayerInfo)
        UpdatePlayerInfo();
}

void PlayingField::buildWall(int i, const CourseDocument::Wall &wall)
{
    auto record = std::make_shared<cboard>();
    record->StartX = wall.start.x;
    record->StartY = wall.start.y;
    record->EndX = wall.end.x;
    record->EndY = wall.end.y;
    myBoards.push_back(record);

    // The bounding box widened by 6 pixels, kept to what can meet the field.
    const QRect area = WallPicture::spriteRect(*record);
    PicturePtr picture = Picture::create(area.width(), area.height());
    if (!picture->isNull()) {
        QPainter g(&picture->mutableImage());
        // The area's top-left is passed as the origin, so the wall is drawn in the picture's own
        // coordinates; the index is the record just pushed.
        DrawBoard(&g, int(myBoards.size()) - 1, area.left(), area.top());
    }
    // The sprite is added even when its picture is null, keeping sBoards in step with myBoards.
    // Wall 0 gets priority -1, and wall 3 gets -4.
    sBoards.push_back(newSprite(picture, area.topLeft(), 2, -(i + 1)));
}

void PlayingField::buildRock(int i, const CourseDocument::ItemRead &item)
{
    auto record = recordOf(item, ObjectKinds::Family::HardHazard);
    const PicturePtr source = tablePicture(Module1::pStone, record->Shape);
    // A fresh picture is drawn from the table's, so each rock sprite has its own.
    PicturePtr picture = Picture::create(source->width(), source->height());
    picture->drawPicture(*source, 0, 0);
    myRocks.push_back(record);
    sRocks.push_back(newSprite(picture, pointOf(item.position), 2, -(i + 1)));
}

void PlayingField::buildSand(int i, const CourseDocument::ItemRead &item)
{
    auto record = recordOf(item, ObjectKinds::Family::SoftHazard);
    // The picture follows the kind as read: a kind outside the table fails
    // here, before the record joins the list, so records and sprites stay in step.
    PicturePtr picture = p2tx(tablePicture(Module1::pSand, item.read));
    // Bushes get 12, above the ball's 10 and the mat's 9. Other soft hazards sink below every
    // other family: sand 0 gets -101, and sand 2 gets -103.
    const int priority = item.value == double(ObjectKinds::Soft::Bush) ? 12 : -(i + 1) - 100;
    mySand.push_back(record);
    sSand.push_back(newSprite(picture, pointOf(item.position), 2, priority));
}

void PlayingField::buildHill(int i, const CourseDocument::ItemRead &item)
{
    auto record = recordOf(item, ObjectKinds::Family::Hill);
    // Every hill of one kind shares the table's picture.
    PicturePtr picture = tablePicture(Module1::pHills, item.read);
    myHills.push_back(record);
    sHills.push_back(newSprite(picture, pointOf(item.position), 2, -(i + 1)));
}

void PlayingField::buildMisc(int i, const CourseDocument::ItemRead &item)
{
    using namespace ObjectKinds::Anima;
    auto record = recordOf(item, ObjectKinds::Family::Animated);
    PicturePtr picture;
    int group = 0;
    // The type test reads the Shape's number as read, fraction kept.
    const auto is = [&](Shape type) { return item.value == double(type); };
    if (is(Spinner) || is(Kicker)) {
        // Spinner and Kicker use the read value as the table index and take a 40 x 40 first cell.
        picture = cell(tablePicture(Module1::pMisc, int(item.value)), 40, 40);
        group = 2;
    } else if (is(Water)) {
        picture = cell(tablePicture(Module1::pMisc, Water), 100, 100);
        group = 2;
    } else if (is(Gopher)) {
        picture = cell(tablePicture(Module1::pMisc, Gopher), 20, 25);
        group = 2;
    } else if (is(PipeIn)) {
        picture = cell(tablePicture(Module1::pMisc, PipeIn), 25, 25);
        group = 2;
    } else if (is(PipeOut)) {
        picture = cell(tablePicture(Module1::pMisc, PipeOut), 25, 25); // the ball's group
        group = 1;
    } else if (is(LaserPost)) {
        picture = cell(tablePicture(Module1::pMisc, LaserPost), 20, 20);
        group = 2;
    } else if (is(LaserBox)) {
        picture = cell(tablePicture(Module1::pMisc, LaserBox), 20, 20);
        group = 2;
    }
    // A type matching none of the tests still gets a record and a sprite, with a null picture and
    // group 0, so the lists stay aligned.
    myMisc.push_back(record);
    sMisc.push_back(newSprite(picture, pointOf(item.position), group, -(i + 1)));
}

void PlayingField::startMisc()
{
    using namespace ObjectKinds::Anima;
    // Kinds without a case below keep frame 0.
    myMiscPictIndex.assign(sMisc.size(), 0);
    Random &random = Random::instance();
    for (size_t i = 0; i < sMisc.size(); ++i) {
        SpriteSurface1.Attach(sMisc[i]);
        // Switches on the stored Shape, while buildMisc tested the value as read.
        switch (myMisc[i]->Shape) {
        // Each kind starts on a random frame from its own range, for example 1 to 6 for spinners.
        case Spinner: myMiscPictIndex[i] = random.inRange(1, 6); break;
        case Water:
        case Kicker: myMiscPictIndex[i] = random.inRange(1, 4); break;
        case Gopher: myMiscPictIndex[i] = random.inRange(1, 20); break;
        case LaserBox: myMiscPictIndex[i] = random.inRange(1, 2); break;
        default: break;
        }
    }
}

void PlayingField::buildClipart(int i, const CourseDocument::ItemRead &item)
{
    auto record = recordOf(item, ObjectKinds::Family::Clipart);
    if (item.read < ObjectKinds::firstShape(ObjectKinds::Family::Clipart))
        throw HoleError("no clipart of this kind"); // entry 0 holds no picture
    PicturePtr picture = p2tx(tablePicture(Module1::pClipart, item.read));
    myClipart.push_back(record);
    sClipart.push_back(newSprite(picture, pointOf(item.position), 2, -(i + 1)));
}

void PlayingField::buildHoleText(const QString &text)
{
    // In a test play the first text load is skipped once and the flag is cleared; the previous
    // sText and myText are left as they were.
    if (FirstTextLoadBug && Module1::playTestHole) {
        FirstTextLoadBug = false;
        return;
    }
    // The old box and text go before the new text is stored.
    closeSprite(sText);
    myText.clear();

    // The text inside the hole's three nested Text elements; none when any is missing.
    myText = text;
    // Blank or whitespace-only text is kept in myText but gets no box.
    if (text.trimmed().isEmpty())
        return;

    const PicturePtr holder = Assets::TextHolder();
    // Checked here so that a missing holder fails the set-up; textBox alone would draw a box
    // without it.
    if (!holder || holder->isNull())
        throw HoleError("no text box picture");
    const PicturePtr box = textBox(text);
    sText = std::make_shared<Sprite>();
    // A 200 x 80 box at (300, 320) ends exactly at the field's bottom-right corner, (500, 400).
    sText->X = 300;
    sText->Y = 320;
    sText->Image = p2tx(box);
    sText->Priority = 7;
    SpriteSurface1.Attach(sText);
}

// ---- Ball placement and out of bounds ------------------------------------------------

void PlayingField::PlaceBall()
{
    if (!sBall)
        throw std::runtime_error("PlaceBall: no ball sprite");
    // With no tee record, the tee area starts at the corner (0, 0).
    const int teeX = Module1::myTeeBox ? Module1::myTeeBox->StartX : 0;
    const int teeY = Module1::myTeeBox ? Module1::myTeeBox->StartY : 0;
    Random &random = Random::instance();
    // The tee area: 31 x 31 spots; a tee near the 32-bit limit stays within it.
    const auto spot = [&](int from) {
        const int64_t to = std::min<int64_t>(int64_t(from) + 30, INT32_MAX);
        // For example, a tee at x 120 gives spots from 120 to 150.
        return random.inRange(from, int(to));
    };
    sBall->X = spot(teeX);
    sBall->Y = spot(teeY);

    int colour = 0;
    const int player = Module1::CurrentPlayer;
    // Slot 0, an out-of-range player and an empty slot all fall back to colour 0.
    if (player >= 1 && player < int(Module1::gPlayers.size()) && Module1::gPlayers[size_t(player)])
        colour = Module1::gPlayers[size_t(player)]->BallColor;
    // p2tx throws when the colour's picture is missing, after the ball has already been moved.
    sBall->Image = p2tx(Assets::pictureByName(BallColors::pictureName(colour)));
}

void PlayingField::Check4BallOffBoard()
{
    if (!sBall)
        throw std::runtime_error("Check4BallOffBoard: no ball sprite");
    Sprite &ball = *sBall;
    // For example, X -1 or 501 is out, but X 0 or 500 is still on the field.
    if (!(ball.X < 0 || ball.Y < 0 || ball.X > FieldWidth || ball.Y > FieldHeight))
        return;
    if (Module1::myBall)
        Module1::myBall->Speed = -1;
    if (Module1::UseSounds) {
        if (SoundPtr sound = Assets::OutOfBounds()) {
            sound->Volume = Module1::SoundVolume;
            sound->Play();
        }
    }
    if (!sOOB)
        sOOB = std::make_shared<Sprite>();
    // Only the out-of-bounds half of the picture: its lower half is the water banner.
    sOOB->Image = p2tx(bannerBand(OutOfBoundsBand));
    sOOB->X = 10;
    sOOB->Y = 125;
    sOOB->Priority = 16;
    SpriteSurface1.Attach(sOOB);

    // at() throws for an invalid CurrentPlayer, after the sound and banner have already happened.
    const auto &player = Module1::gPlayers.at(size_t(Module1::CurrentPlayer));
    if (!player)
        throw std::runtime_error("Check4BallOffBoard: no current player");
    player->AddStroke(Module1::CurrentHole);
    if (onOutOfBoundsStroke)
        onOutOfBoundsStroke();
    if (UpdatePlayerInfo)
        UpdatePlayerInfo();

    // Negative coordinates snap to 0, and coordinates past the edge snap 10 pixels inside: X 512
    // becomes 490.
    if (ball.X < 0)
        ball.X = 0;
    if (ball.Y < 0)
        ball.Y = 0;
    if (ball.X > FieldWidth)
        ball.X = 490;
    if (ball.Y > FieldHeight)
        ball.Y = 390;
    if (onBallClamped)
        onBallClamped();

    SpriteSurface1.Update();
    // A second penalty within 3.5 s restarts the count, so the banner stays 3.5 s after the latest
    // one.
    Timer1.start();
}

void PlayingField::Timer1_Action()
{
    // sOOB keeps its pointer after closing, so the next penalty reuses it.
    closeSprite(sOOB);
    SpriteSurface1.Update();
}

// ---- Round pictures ------------------------------------------------------------

void PlayingField::LoadGraphics()
{
    Module1::GlobalErrorMSG = QStringLiteral("LoadGraphics");
    try {
        // Any failure is reported once; whatever was built before it stays.
        loadGraphics();
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error loading graphics."), 1);
    }
}

void PlayingField::loadGraphics()
{
    // Picks one of mGrass slots 1 to 4; slot 0 is never filled.
    mGrassIndex = Random::instance().inRange(1, 4);

    // The fixed sprites. Last round's were closed by its clean-up; close them
    // here too, so that a round started without one never leaves a second
    // ball or cup on the field.
    const auto fresh = [](SpritePtr &slot) {
        closeSprite(slot);
        slot = std::make_shared<Sprite>();
        return slot;
    };
    fresh(sHole);
    sHole->Image = p2tx(Assets::phole());
    // The cup starts at (200, 200) until a hole's cup() moves it.
    sHole->X = 200;
    sHole->Y = 200;
    sHole->Group = 2;
    sHole->Priority = 2;
    SpriteSurface1.Attach(sHole);

    fresh(sBall);
    sBall->Image = p2tx(Assets::pball());
    sBall->Group = 1;
    sBall->Priority = 10;
    SpriteSurface1.Attach(sBall);

    // These sprites are created but not attached here; other code attaches them when they are
    // needed.
    fresh(sScore);
    fresh(sLine);
    fresh(sOOB);
    sOOB->Image = p2tx(Assets::pOOB());
    sOOB->X = 25;
    sOOB->Y = 175;
    fresh(sText);
    sText->X = 300;
    sText->Y = 320;
    fresh(sPBar);
    sPBar->Image = p2tx(Assets::pPbar());
    sPBar->X = 192;
    sPBar->Y = 380;
    sPBar->Priority = 20;
    fresh(sTurbo);
    sTurbo->Image = p2tx(Assets::turbo());
    sTurbo->X = 430;
    sTurbo->Y = 330;

    // Four grass backdrops: the grass turned 0 to 3 quarter turns, each with
    // the field's outline drawn on top (never turned with the grass).
    const PicturePtr grass = Assets::Grass();
    if (!grass || grass->isNull())
        throw std::runtime_error("no grass");
    // Rotation works on this copy, so the asset picture itself is never turned.
    PicturePtr base = Picture::create(grass->width(), grass->height());
    base->drawPicture(*grass, 0, 0);
    // mGrass[1] gets the grass unturned and mGrass[4] gets it turned three times, since base is
    // turned only after each use.
    for (int k = 1; k <= 4; ++k) {
        mGrass[size_t(k)] = Picture::create(grass->width(), grass->height());
        PicturePtr framed = Picture::create(base->width(), base->height());
        framed->drawPicture(*base, 0, 0);
        {
            QPainter g(&framed->mutableImage());
            g.setPen(Qt::black);
            // The outline follows the surface's size, 500 x 400, whatever the grass picture's
            // size.
            g.drawRect(0, 0, SpriteSurface1.width() - 1, SpriteSurface1.height() - 1);
        }
        mGrass[size_t(k)]->drawPicture(*framed, 0, 0);
        base = Module1::Rotate90C(base);
        if (!base)
            throw std::runtime_error("no turned grass");
    }
    SpriteSurface1.setBackdrop(mGrass[size_t(mGrassIndex)]);
    SpriteSurface1.Update();

    // Golfer poses: cell (pose i, player slot j) of the sheets, its mask as alpha.
    const PicturePtr poses = Assets::AllDeze();
    const PicturePtr masks = Assets::AllMask();
    if (!poses || !masks)
        throw std::runtime_error("no golfer sheets");
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 3; ++j) {
            // Pose i, slot j starts at (58 i, 74 j); for example, pose 2, slot 1 is at (116, 74).
            const QRect area(58 * i, 74 * j, 58, 74);
            QImage pose = Picture::create(58, 74)->image();
            {
                QPainter g(&pose);
                g.drawImage(QRect(0, 0, 58, 74), poses->drawable(), area);
            }
            QImage mask(58, 74, QImage::Format_ARGB32);
            // Starts white, so pixels that the mask sheet does not cover come out fully
            // transparent.
            mask.fill(Qt::white);
            {
                QPainter g(&mask);
                g.drawImage(QRect(0, 0, 58, 74), masks->drawable(), area);
            }
            // Black in the mask shows the pose, white hides it.
            for (int y = 0; y < 74; ++y) {
                auto *out = reinterpret_cast<QRgb *>(pose.scanLine(y));
                const auto *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
                for (int x = 0; x < 58; ++x)
                    out[x] = (out[x] & 0x00FFFFFFu) | (uint32_t(255 - qGray(in[x])) << 24);
            }
            pGolfer[size_t(i)][size_t(j)] = Picture::fromImage(pose);
        }
    }

    setUpCubeFrontFace();
}

void PlayingField::setUpCubeFrontFace()
{
    // The cube view starts with a black front face. The cube view itself sets
    // cubeFrontFace; until then there is nothing to hand the picture to.
    if (!cubeFrontFace)
        return;
    PicturePtr face = Picture::create(500, 400);
    face->mutableImage().fill(Qt::black);
    cubeFrontFace(face);
}

void PlayingField::Canvas2_Paint(QPainter *g)
{
    // Draws nothing when there is no context or the window has not set the hook.
    if (g && AniGolfer)
        AniGolfer(g);
}

void PlayingField::CleanUpAfterGame()
{
    closeSprite(sHole);
    closeSprite(sBall);
    closeSprite(sScore);
    closeSprite(sLine);
    closeSprite(sMat);
    closeSprite(sText);
    // Every object of the last hole goes, hills included, and its record
    // with it: the next round's first hole replaces them family by family,
    // and a first hole that cannot be built must not leave this round's
    // objects on its field, in its replay or in its cube picture.
    closeFamily(sBoards, myBoards);
    closeFamily(sRocks, myRocks);
    closeFamily(sSand, mySand);
    closeFamily(sHills, myHills);
    closeFamily(sMisc, myMisc);
    closeFamily(sClipart, myClipart);
    // Cleared along with myMisc, keeping one frame entry per animated object.
    myMiscPictIndex.clear();
    myText.clear();
}
