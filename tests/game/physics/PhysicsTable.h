/*
 * PhysicsTable's constructor first writes stub sound files and solid-colour sprite sheets into a
 * temporary resources folder, then resets the asset cache and the global run state. It then builds
 * a PlayingField with cup and ball sprites, and finally a BallMotion over that field, the
 * recording host and the recording network. Tests place walls and objects, call putt, then run,
 * which is beginShot, repeated step and endShot. The destructor releases the motion before the
 * field it was built on.
 */
#pragma once
// A small playing field for the ball physics tests: a cup and a ball on an
// empty field, helpers that lay out walls and objects with solid pictures of
// known size, and recording stand-ins for the game window and the network.
// Clock, random numbers, audio and the resources folder are all replaced.
#include "game/physics/BallMotion.h"
#include "game/physics/Bounce.h"
#include "net/NetworkSink.h"
#include "game/physics/PhysicsHost.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/render/PlayingField.h"
#include "media/Audio.h"
#include "platform/Services.h"
#include "platform/SpriteSurface.h"
#include "support/RunState.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <cmath>
#include <memory>

// Whether segment a-b crosses segment c-d (touching does not count).
inline bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    // Sign of the cross product of q-p and r-p: zero when the three points are collinear, and the
    // sign tells which side of p-q the point r lies on. For example, p=(0,0), q=(1,0), r=(0,1)
    // gives 1.
    auto side = [](QPointF p, QPointF q, QPointF r) {
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // Both pairs need a strict sign change, so an endpoint lying on the other segment, or
    // collinear overlap, gives false.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

struct RecordingHost : PhysicsHost
{
    void ShowScore() override { ++scores; }
    // Each message is kept as text and icon joined by '|', for example "Too many strokes!|0".
    void showMessage(const QString &message, int icon) override { messages << QStringLiteral("%1|%2").arg(message).arg(icon); }
    void setIdleAnimationRunning(bool running) override { idleRunning = running; ++idleSwitches; }
    bool isShowingTurbo() const override { return turboShown; }
    void showGolferStance() override { ++stances; }
    void offerTurboReplay() override { ++replayOffers; }
    bool fieldEnabled() const override { return enabled; }
    bool yourTurnMarkVisible() const override { return markVisible; }

    int scores = 0;
    QStringList messages;
    // Idle animation, field and turn mark start as on; tests switch enabled off to mimic a player
    // who is not on turn.
    bool idleRunning = true;
    int idleSwitches = 0;
    bool turboShown = false;
    int stances = 0;
    int replayOffers = 0;
    bool enabled = true;
    bool markVisible = true;
};

struct RecordingNetwork : NetworkSink
{
    // The socket index prefixes the line, giving "host1:", "host2:" and so on, so tests can see
    // which peer got it.
    void writeHostSocket(int k, const QString &line) override { lines << QStringLiteral("host%1:").arg(k) + line; }
    void writeClientSocket(const QString &line) override { lines << QStringLiteral("client:") + line; }
    QStringList lines;
};

// A command line as the network writes it, with readable separators.
inline QString readable(QString line)
{
    // QString::replace works in place on the by-value copy, so the two replacements chain and the
    // caller's string is untouched.
    return line.replace(QChar(187), QLatin1Char('|')).replace(QChar(13), QStringLiteral("<CR>"));
}

// Distinct colours for the cells of the test's own animation sheets.
inline QRgb cellColour(int cell) { return qRgb(20 + 20 * cell, 90, 40); }

class PhysicsTable
{
public:
    explicit PhysicsTable(int64_t clockStep = 1000, uint32_t seed = 7)
        : folders(true), clock(clockStep), random(seed)
    {
        writeResources();
        Assets::resetForTests();

        RunState::reset();
        Module1::UseSounds = true;
        Module1::SoundVolume = 80;

        field = std::make_unique<PlayingField>();
        // An empty out-of-bounds sprite; tests later find it holding the banner picture.
        field->sOOB = std::make_shared<Sprite>();
        field->UpdatePlayerInfo = [this] { ++playerInfoUpdates; };

        field->sHole = std::make_shared<Sprite>();
        // A 16 px disc at (460, 360) for the cup; the 10 px ball below gets group 1 and priority
        // 10.
        field->sHole->Image = disc(16);
        field->sHole->X = 460;
        field->sHole->Y = 360;
        field->sHole->Group = 2;
        field->sHole->Priority = 2;
        field->SpriteSurface1.Attach(field->sHole);

        field->sBall = std::make_shared<Sprite>();
        field->sBall->Image = disc(10);
        field->sBall->Group = 1;
        field->sBall->Priority = 10;
        field->SpriteSurface1.Attach(field->sBall);

        // Built last, once the cup and ball sprites are attached to the surface.
        motion = std::make_unique<BallMotion>(*field, host, network);
    }

    ~PhysicsTable()
    {
        motion.reset();
        field.reset();
        Assets::resetForTests();
    }

    // A pixel is set when its centre lies within radius size/2. For size 10, pixel (0,0) is 6.36
    // from the centre and stays unset, while (5,0) is 4.53 away and is set.
    static PicturePtr disc(int size)
    {
        PicturePtr picture = Picture::create(size, size);
        const double r = size / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r)
                    picture->setPixel(x, y, qRgb(230, 230, 230));
        return picture;
    }

    static PicturePtr block(int width, int height)
    {
        PicturePtr picture = Picture::create(width, height);
        picture->mutableImage().fill(qRgb(120, 100, 80));
        return picture;
    }

    // A wall drawn as the hole set-up draws it.
    int addWall(int x1, int y1, int x2, int y2)
    {
        // The record is appended before drawing because DrawBoard is given the index of the last
        // entry in myBoards.
        auto record = std::make_shared<cboard>();
        record->StartX = x1;
        record->StartY = y1;
        record->EndX = x2;
        record->EndY = y2;
        field->myBoards.push_back(record);
        const int left = std::min(x1, x2), top = std::min(y1, y2);
        // The picture spans the wall's box plus 6 px. A vertical wall from (130,150) to (130,250)
        // gives 6 x 106.
        PicturePtr picture = Picture::create(std::abs(x1 - x2) + 6, std::abs(y1 - y2) + 6);
        {
            QPainter g(&picture->mutableImage());
            field->DrawBoard(&g, int(field->myBoards.size()) - 1, left, top);
        }
        const int i = int(field->sBoards.size());
        // Priorities count down from -1 in insertion order. The returned index addresses both
        // sBoards and myBoards.
        field->sBoards.push_back(sprite(picture, left, top, 2, -(i + 1)));
        return i;
    }

    // An object of a family as a solid block of the given size.
    int addObject(std::vector<SpritePtr> &sprites, std::vector<std::shared_ptr<cboard>> &records,
                  int shape, int x, int y, int width, int height, int group = 2)
    {
        // Only shape and start point go into the record; the size exists only in the sprite's
        // solid picture.
        auto record = std::make_shared<cboard>();
        record->Shape = shape;
        record->StartX = x;
        record->StartY = y;
        records.push_back(record);
        const int i = int(sprites.size());
        sprites.push_back(sprite(block(width, height), x, y, group, -(i + 1)));
        return i;
    }
    int addRock(int shape, int x, int y, int w, int h) { return addObject(field->sRocks, field->myRocks, shape, x, y, w, h); }
    int addSand(int shape, int x, int y, int w = 40, int h = 40) { return addObject(field->sSand, field->mySand, shape, x, y, w, h); }
    int addHill(int shape, int x, int y, int w = 60, int h = 60) { return addObject(field->sHills, field->myHills, shape, x, y, w, h); }
    int addMisc(int shape, int x, int y, int frame = 1)
    {
        static const int sizes[9][2] = {{20, 20}, {40, 40}, {100, 100}, {40, 40}, {20, 25}, {25, 25}, {25, 25}, {20, 20}, {20, 20}};
        // A shape outside 0..8 takes the size of row 0 but keeps its own shape in the record.
        // Shape 6 is placed in group 1 like the ball; all others use group 2.
        const int s = shape >= 0 && shape <= 8 ? shape : 0;
        const int i = addObject(field->sMisc, field->myMisc, shape, x, y, sizes[s][0], sizes[s][1], shape == 6 ? 1 : 2);
        // Kept parallel to myMisc, one frame entry per object.
        field->myMiscPictIndex.push_back(frame);
        return i;
    }

    // The putt's release from (x, y).
    void putt(int x, int y, double speed, double angle, bool turbo = false)
    {
        // Only the sprite is moved here; PuttReleased receives speed, angle and turbo.
        field->sBall->X = x;
        field->sBall->Y = y;
        motion->PuttReleased(speed, angle, turbo);
    }

    // The shot step by step; the number of steps in which the ball moved.
    int run(int maxSteps = 100000)
    {
        // Counts only the step calls that returned true, so a ball too slow to move gives 0.
        // endShot runs even when maxSteps cuts the loop short.
        motion->beginShot();
        int steps = 0;
        while (steps < maxSteps && motion->step())
            ++steps;
        motion->endShot();
        return steps;
    }

    // The names of the sound effects played so far ("HitWall", "InCup", ...).
    QStringList sounds() const
    {
        QStringList names;
        for (const QString &path : audio.effects) {
            const QString file = QFileInfo(path).fileName();
            QString name = file;
            // Maps each played file back to its catalog name; a file with no match keeps its file
            // name, and when several entries match, the last one wins.
            for (const auto &entry : Assets::catalog())
                if (entry.kind == Assets::Kind::Sound && entry.fileName == file)
                    name = entry.name;
            names << name;
        }
        return names;
    }

    // Reads global state: the shared ball object, and the hole-1 score of player 1.
    cBall &ball() { return *Module1::myBall; }
    Sprite &ballSprite() { return *field->sBall; }
    ShotState &shot() { return motion->shot; }
    int strokes() const { return Module1::gPlayers[1]->GetHoleScore(1); }

    TempFolders folders;
    ManualClock clock;
    SeededRandom random;
    RecordingAudio audio;
    RecordingHost host;
    RecordingNetwork network;
    std::unique_ptr<PlayingField> field;
    std::unique_ptr<BallMotion> motion;
    int playerInfoUpdates = 0;

private:
    SpritePtr sprite(const PicturePtr &picture, int x, int y, int group, int priority)
    {
        auto s = std::make_shared<Sprite>();
        s->Image = picture;
        s->X = x;
        s->Y = y;
        s->Group = group;
        s->Priority = priority;
        field->SpriteSurface1.Attach(s);
        return s;
    }

    void writeResources()
    {
        // Each sound entry gets a 12-byte header with no audio data behind it.
        const QString dir = folders.folders.resources + u'/';
        for (const auto &entry : Assets::catalog()) {
            if (entry.kind != Assets::Kind::Sound)
                continue;
            QFile file(dir + entry.fileName);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray("RIFF\0\0\0\0WAVE", 12));
        }
        auto sheet = [&](const QString &name, int columns, int rows, int width, int height) {
            // Cells are filled row by row with cellColour(r * columns + c). For pOOB (1 x 2 cells
            // of 500 x 47), the top half is colour 0 and the bottom half colour 1.
            QImage image(columns * width, rows * height, QImage::Format_RGB32);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                            image.setPixel(c * width + x, r * height + y, cellColour(r * columns + c));
            // Saved as BMP under every catalog file whose entry has this name.
            for (const auto &entry : Assets::catalog())
                if (entry.name == name)
                    image.save(dir + entry.fileName, "BMP");
        };
        sheet(QStringLiteral("RandomPad2"), 3, 2, 40, 40);
        sheet(QStringLiteral("water"), 2, 2, 100, 100);
        sheet(QStringLiteral("pkicker"), 2, 2, 40, 40);
        sheet(QStringLiteral("gopherpop"), 5, 1, 20, 25);
        sheet(QStringLiteral("pOOB"), 1, 2, 500, 47);
        // Single pictures, told apart by their colour.
        const QStringList singles {QStringLiteral("LaserBox"), QStringLiteral("LaserBox2"),
                                   QStringLiteral("LaserBoxGone"), QStringLiteral("LaserPostGrey")};
        // The four single pictures use colours 10 to 13, so none matches a sheet cell used above.
        for (int k = 0; k < singles.size(); ++k) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(cellColour(10 + k));
            for (const auto &entry : Assets::catalog())
                if (entry.name == singles[k])
                    image.save(dir + entry.fileName, "BMP");
        }
    }
};
