#include "game/render/PlayingField.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/render/WallPicture.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <stdexcept>

namespace {

constexpr int FieldWidth = 500;
constexpr int FieldHeight = 400;

struct HoleError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// ---- Reading the course document by position --------------------------------
// Element children only: the XML declaration, comments and blank text between
// elements are not children of the course format.

QDomElement elementChild(const QDomNode &parent, int index)
{
    if (index < 0)
        return {};
    QDomElement child = parent.firstChildElement();
    for (int i = 0; i < index && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return child;
}

QDomElement requiredChild(const QDomNode &parent, int index)
{
    QDomElement child = elementChild(parent, index);
    if (child.isNull())
        throw HoleError("missing element");
    return child;
}

// The value of an element: the text of its first child, a text node.
bool valueOf(const QDomElement &element, QString &value)
{
    if (element.isNull())
        return false;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment() || node.isProcessingInstruction())
            continue;
        if (!node.isText()) // text and CDATA
            return false;
        value = node.nodeValue();
        return true;
    }
    return false;
}

QString requiredValue(const QDomElement &element)
{
    QString value;
    if (!valueOf(element, value))
        throw HoleError("missing value");
    return value;
}

// "x,y": x is the number the text starts with, y the number the text after
// the first comma starts with (the whole text when there is no comma).
QPoint pointOf(const QString &text)
{
    const int comma = text.indexOf(u',');
    const QStringView rest = comma < 0 ? QStringView(text) : QStringView(text).mid(comma + 1);
    return QPoint(Numbers::toInt32(text), Numbers::toInt32(rest));
}

// One item of an object container: child 0 its kind, child 1 its top-left corner.
struct Item
{
    QPoint position;
    double kindValue = 0; // the Shape text's numeric value
    int kindRead = 0;     // ... converted to 32 bits
    int storedKind = 0;   // ... with a value below 0 replaced by 1
};

Item readItem(const QDomElement &element)
{
    Item item;
    item.position = pointOf(requiredValue(requiredChild(element, 1)));
    const QString shape = requiredValue(requiredChild(element, 0));
    item.kindValue = Numbers::val(shape);
    item.kindRead = Numbers::saturate(item.kindValue);
    item.storedKind = item.kindRead < 0 ? 1 : item.kindRead;
    return item;
}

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
    picture->drawPicture(*source, QRect(0, 0, width, height), QRect(0, 0, width, height));
    return picture;
}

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

void closeFamily(std::vector<SpritePtr> &sprites, std::vector<std::shared_ptr<cboard>> &records)
{
    for (const SpritePtr &sprite : sprites) {
        if (sprite)
            sprite->Close();
    }
    sprites.clear();
    records.clear();
}

void attachFamily(SpriteSurface &surface, const std::vector<SpritePtr> &sprites)
{
    for (const SpritePtr &sprite : sprites)
        surface.Attach(sprite);
}

std::shared_ptr<cboard> recordOf(const Item &item)
{
    auto record = std::make_shared<cboard>();
    record->StartX = item.position.x();
    record->StartY = item.position.y();
    record->Shape = item.storedKind;
    return record;
}

void closeSprite(SpritePtr &sprite)
{
    if (sprite)
        sprite->Close();
}

} // namespace

// -----------------------------------------------------------------------------

PlayingField::PlayingField()
{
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

void PlayingField::setPopupMenu2ListIndex(int index)
{
    if (index < -1 || index >= HoleCount)
        return;
    m_listIndex = index;
    if (onPopupMenu2ListIndex)
        onPopupMenu2ListIndex(index);
    PopupMenu2_Change();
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
    const int top = 21 - QFontMetrics(font).ascent(); // first baseline at y 21
    g.drawText(QRect(10, top, 180, 80 - top), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return box;
}

void PlayingField::DrawBoard(QPainter *g, int index, int x0, int y0)
{
    if (index < 0)
        return;
    if (!g)
        throw std::runtime_error("DrawBoard: no drawing context");
    if (size_t(index) >= myBoards.size() || !myBoards[size_t(index)])
        throw std::out_of_range("DrawBoard: no such wall");
    WallPicture::drawBand(*g, *myBoards[size_t(index)], x0, y0);
}

// ---- Hole set-up ---------------------------------------------------------------

void PlayingField::PopupMenu2_Change()
{
    Module1::GlobalErrorMSG = QStringLiteral("Changing Hole");
    if (m_listIndex < 0 || Module1::xmlCourse.isNull())
        return;
    try {
        const QDomElement root = Module1::xmlCourse.documentElement();
        const QDomElement holes = requiredChild(root, 1);
        buildHole(requiredChild(holes, m_listIndex));
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error changing hole"), 1);
    }
}

void PlayingField::buildHole(const QDomElement &hole)
{
    // Par, as stored.
    StaticText2 = requiredValue(requiredChild(hole, 0));

    // Cup: moved, keeps its picture, group and priority.
    const QPoint cup = pointOf(requiredValue(requiredChild(hole, 1)));
    if (!sHole)
        throw HoleError("no cup sprite");
    sHole->X = cup.x();
    sHole->Y = cup.y();

    // Tee.
    const QPoint tee = pointOf(requiredValue(requiredChild(hole, 2)));
    if (!Module1::myTeeBox)
        Module1::myTeeBox = std::make_shared<cboard>();
    Module1::myTeeBox->StartX = tee.x();
    Module1::myTeeBox->StartY = tee.y();
    Module1::myTeeBox->Complete = true;

    // Tee mat, its top-left corner on the tee point.
    closeSprite(sMat);
    sMat = std::make_shared<Sprite>();
    PicturePtr mat = Assets::pMat();
    if (mat)
        mat->setTransparent(1);
    sMat->Image = p2tx(mat);
    sMat->Priority = 9;
    SpriteSurface1.Attach(sMat);
    sMat->X = tee.x();
    sMat->Y = tee.y();

    PlaceBall();

    buildWalls(requiredChild(hole, 3));
    buildRocks(requiredChild(hole, 4));
    buildSand(requiredChild(hole, 5));
    buildHills(elementChild(hole, 6));
    buildMisc(elementChild(hole, 7));
    buildClipart(elementChild(hole, 8));
    buildHoleText(hole);

    SpriteSurface1.Update();
    if (UpdatePlayerInfo)
        UpdatePlayerInfo();
}

void PlayingField::buildWalls(const QDomElement &container)
{
    closeFamily(sBoards, myBoards);
    int i = 0;
    for (QDomElement board = container.firstChildElement(); !board.isNull(); board = board.nextSiblingElement(), ++i) {
        auto record = std::make_shared<cboard>();
        const QPoint start = pointOf(requiredValue(board.firstChildElement()));
        const QPoint end = pointOf(requiredValue(board.lastChildElement()));
        record->StartX = start.x();
        record->StartY = start.y();
        record->EndX = end.x();
        record->EndY = end.y();
        myBoards.push_back(record);

        // The bounding box widened by 6 pixels, kept to what can meet the field.
        const QRect area = WallPicture::spriteRect(*record);
        PicturePtr picture = Picture::create(area.width(), area.height());
        if (!picture->isNull()) {
            QPainter g(&picture->mutableImage());
            DrawBoard(&g, int(myBoards.size()) - 1, area.left(), area.top());
        }
        sBoards.push_back(newSprite(picture, area.topLeft(), 2, -(i + 1)));
    }
    attachFamily(SpriteSurface1, sBoards);
}

void PlayingField::buildRocks(const QDomElement &container)
{
    closeFamily(sRocks, myRocks);
    int i = 0;
    for (QDomElement element = container.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement(), ++i) {
        Item item = readItem(element);
        item.storedKind = std::min(item.storedKind, int(Module1::pStone.size()) - 1);
        auto record = recordOf(item);
        const PicturePtr source = tablePicture(Module1::pStone, item.storedKind);
        PicturePtr picture = Picture::create(source->width(), source->height());
        picture->drawPicture(*source, 0, 0);
        myRocks.push_back(record);
        sRocks.push_back(newSprite(picture, item.position, 2, -(i + 1)));
    }
    attachFamily(SpriteSurface1, sRocks);
}

void PlayingField::buildSand(const QDomElement &container)
{
    closeFamily(sSand, mySand);
    int i = 0;
    for (QDomElement element = container.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement(), ++i) {
        Item item = readItem(element);
        item.storedKind = std::min(item.storedKind, int(Module1::pSand.size()) - 1);
        auto record = recordOf(item);
        // The picture follows the kind as read: a kind outside the table fails
        // here, before the record joins the list, so records and sprites stay in step.
        PicturePtr picture = p2tx(tablePicture(Module1::pSand, item.kindRead));
        const int priority = item.kindValue == 4.0 ? 12 : -(i + 1) - 100;
        mySand.push_back(record);
        sSand.push_back(newSprite(picture, item.position, 2, priority));
    }
    attachFamily(SpriteSurface1, sSand);
}

void PlayingField::buildHills(const QDomElement &container)
{
    closeFamily(sHills, myHills);
    int i = 0;
    for (QDomElement element = container.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement(), ++i) {
        const Item item = readItem(element);
        auto record = recordOf(item);
        // Every hill of one kind shares the table's picture.
        PicturePtr picture = tablePicture(Module1::pHills, item.kindRead);
        myHills.push_back(record);
        sHills.push_back(newSprite(picture, item.position, 2, -(i + 1)));
    }
    attachFamily(SpriteSurface1, sHills);
}

void PlayingField::buildMisc(const QDomElement &container)
{
    closeFamily(sMisc, myMisc);
    try {
        int i = 0;
        for (QDomElement element = container.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement(), ++i) {
            const Item item = readItem(element);
            auto record = recordOf(item);
            PicturePtr picture;
            int group = 0;
            const double type = item.kindValue;
            if (type == 1.0 || type == 3.0) {
                picture = cell(tablePicture(Module1::pMisc, int(type)), 40, 40); // spinner, kicker
                group = 2;
            } else if (type == 2.0) {
                picture = cell(tablePicture(Module1::pMisc, 2), 100, 100); // water
                group = 2;
            } else if (type == 4.0) {
                picture = cell(tablePicture(Module1::pMisc, 4), 20, 25); // gopher
                group = 2;
            } else if (type == 5.0) {
                picture = cell(tablePicture(Module1::pMisc, 5), 25, 25); // in pipe
                group = 2;
            } else if (type == 6.0) {
                picture = cell(tablePicture(Module1::pMisc, 6), 25, 25); // out pipe, the ball's group
                group = 1;
            } else if (type == 7.0) {
                picture = cell(tablePicture(Module1::pMisc, 7), 20, 20); // laser post
                group = 2;
            } else if (type == 8.0) {
                picture = cell(tablePicture(Module1::pMisc, 8), 20, 20); // laser box
                group = 2;
            }
            myMisc.push_back(record);
            sMisc.push_back(newSprite(picture, item.position, group, -(i + 1)));
        }
    } catch (...) {
        // Keep one frame entry per object even when the build stops part way.
        myMiscPictIndex.assign(myMisc.size(), 1);
        throw;
    }

    myMiscPictIndex.assign(sMisc.size(), 0);
    Random &random = Random::instance();
    for (size_t i = 0; i < sMisc.size(); ++i) {
        SpriteSurface1.Attach(sMisc[i]);
        switch (myMisc[i]->Shape) {
        case 1: myMiscPictIndex[i] = random.inRange(1, 6); break;
        case 2:
        case 3: myMiscPictIndex[i] = random.inRange(1, 4); break;
        case 4: myMiscPictIndex[i] = random.inRange(1, 20); break;
        case 8: myMiscPictIndex[i] = random.inRange(1, 2); break;
        default: break;
        }
    }
}

void PlayingField::buildClipart(const QDomElement &container)
{
    closeFamily(sClipart, myClipart);
    int i = 0;
    for (QDomElement element = container.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement(), ++i) {
        const Item item = readItem(element);
        auto record = recordOf(item);
        if (item.kindRead < 1)
            throw HoleError("no clipart of this kind"); // entry 0 holds no picture
        PicturePtr picture = p2tx(tablePicture(Module1::pClipart, item.kindRead));
        myClipart.push_back(record);
        sClipart.push_back(newSprite(picture, item.position, 2, -(i + 1)));
    }
    attachFamily(SpriteSurface1, sClipart);
}

void PlayingField::buildHoleText(const QDomElement &hole)
{
    if (FirstTextLoadBug && Module1::playTestHole) {
        FirstTextLoadBug = false;
        return;
    }
    closeSprite(sText);
    myText.clear();

    // Child 9 holds the text inside three nested Text elements.
    const QDomElement outer = elementChild(hole, 9);
    const QDomElement middle = outer.firstChildElement();
    const QDomElement inner = elementChild(middle, 0);
    QString text;
    if (inner.isNull() || !valueOf(inner, text))
        return;
    myText = text;
    if (text.trimmed().isEmpty())
        return;

    const PicturePtr holder = Assets::TextHolder();
    if (!holder || holder->isNull())
        throw HoleError("no text box picture");
    const PicturePtr box = textBox(text);
    sText = std::make_shared<Sprite>();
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
    const int teeX = Module1::myTeeBox ? Module1::myTeeBox->StartX : 0;
    const int teeY = Module1::myTeeBox ? Module1::myTeeBox->StartY : 0;
    Random &random = Random::instance();
    // The tee area: 31 x 31 spots; a tee near the 32-bit limit stays within it.
    const auto spot = [&](int from) {
        const int64_t to = std::min<int64_t>(int64_t(from) + 30, INT32_MAX);
        return random.inRange(from, int(to));
    };
    sBall->X = spot(teeX);
    sBall->Y = spot(teeY);

    int colour = 0;
    const int player = Module1::CurrentPlayer;
    if (player >= 1 && player < int(Module1::gPlayers.size()) && Module1::gPlayers[size_t(player)])
        colour = Module1::gPlayers[size_t(player)]->BallColor;
    sBall->Image = p2tx(Assets::pictureByName(BallColors::pictureName(colour)));
}

void PlayingField::Check4BallOffBoard()
{
    if (!sBall)
        throw std::runtime_error("Check4BallOffBoard: no ball sprite");
    Sprite &ball = *sBall;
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
    sOOB->Image = p2tx(Assets::pOOB());
    sOOB->X = 10;
    sOOB->Y = 125;
    sOOB->Priority = 16;
    SpriteSurface1.Attach(sOOB);

    const auto &player = Module1::gPlayers.at(size_t(Module1::CurrentPlayer));
    if (!player)
        throw std::runtime_error("Check4BallOffBoard: no current player");
    player->AddStroke(Module1::CurrentHole);
    if (onOutOfBoundsStroke)
        onOutOfBoundsStroke();
    if (UpdatePlayerInfo)
        UpdatePlayerInfo();

    if (ball.X < 0)
        ball.X = 0;
    if (ball.Y < 0)
        ball.Y = 0;
    if (ball.X > FieldWidth)
        ball.X = 490;
    if (ball.Y > FieldHeight)
        ball.Y = 390;

    SpriteSurface1.Update();
    Timer1.start();
}

void PlayingField::Timer1_Action()
{
    closeSprite(sOOB);
    SpriteSurface1.Update();
}

// ---- Round pictures ------------------------------------------------------------

void PlayingField::LoadGraphics()
{
    Module1::GlobalErrorMSG = QStringLiteral("LoadGraphics");
    try {
        loadGraphics();
    } catch (...) {
        Module1::ShowMessageBox(QStringLiteral("Error loading graphics."), 1);
    }
}

void PlayingField::loadGraphics()
{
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
    PicturePtr base = Picture::create(grass->width(), grass->height());
    base->drawPicture(*grass, 0, 0);
    for (int k = 1; k <= 4; ++k) {
        mGrass[size_t(k)] = Picture::create(grass->width(), grass->height());
        PicturePtr framed = Picture::create(base->width(), base->height());
        framed->drawPicture(*base, 0, 0);
        {
            QPainter g(&framed->mutableImage());
            g.setPen(Qt::black);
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
            const QRect area(58 * i, 74 * j, 58, 74);
            QImage pose = Picture::create(58, 74)->image();
            {
                QPainter g(&pose);
                g.drawImage(QRect(0, 0, 58, 74), poses->drawable(), area);
            }
            QImage mask(58, 74, QImage::Format_ARGB32);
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
    for (auto *family : {&sBoards, &sRocks, &sSand, &sMisc, &sClipart}) {
        for (const SpritePtr &sprite : *family) {
            if (sprite)
                sprite->Close();
        }
    }
}
