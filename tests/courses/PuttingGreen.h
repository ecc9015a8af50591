#pragma once
// One hole of a course laid out on the real playing field, putted on with
// the real ball physics: every putt starts from a given ball position with
// the hole's animated objects back in the state the set-up left them in and
// a random source seeded from the putt itself, so that a putt always rolls
// the same way and its result can be kept.
//
// The green also knows its hole's shape: which ball positions lie inside the
// walls (reachable from the tee, pipes included) and how far each position
// is from the cup along the ways a ball can roll, walls, hazards and water
// kept out. The putt search steers by that distance.
#include "game/physics/BallMotion.h"
#include "game/physics/Bounce.h"
#include "support/QuietPhysicsHost.h"

#include "app/Module1.h"
#include "app/Records.h"
#include "game/render/PlayingField.h"
#include "platform/Services.h"
#include "platform/SpriteSurface.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace Greens {

using QuietHost = QuietPhysicsHost;

// Ball positions are the ball sprite's top-left corner; the sprite may stand
// anywhere from (0, 0) to (500, 400) and stays inside after out of bounds.
constexpr int Width = 501;
constexpr int Height = 401;
constexpr int Far = INT_MAX;

// A normal putt: the drag distance over 30, capped at 165 px (Shift and the
// turbo shot are left out, so every putt here is one any player can make).
constexpr double MaxSpeed = 165.0 / 30.0;
// The game's physics step comes a little over every 15 ms.
constexpr int64_t StepMicroseconds = 15001;

struct Putt
{
    double speed = 0;
    double angle = 0;
};

struct Roll
{
    QPoint rest;            // where the ball came to rest (or the cup)
    bool holed = false;
    int strokes = 1;        // the putt and its penalty strokes
    int closest = Far;      // nearest the ball's centre came to the cup's centre, px squared
    int steps = 0;          // physics steps the ball moved
};

// Which field pixels are drawn by a set of sprites, as bit rows, and whether
// the ball's picture laid at a position meets any of them.
class Occupancy
{
public:
    static constexpr int Words = (Width + 20 + 63) / 64;

    Occupancy() : m_rows(size_t(Height + 20) * Words, 0) {}

    void add(const Sprite &sprite)
    {
        if (!sprite.Image)
            return;
        const QImage image = sprite.Image->image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const int fy = sprite.Y + y;
            if (fy < 0 || fy >= Height + 20)
                continue;
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int fx = sprite.X + x;
                if (fx < 0 || fx >= Width + 20 || !drawn(line[x]))
                    continue;
                m_rows[size_t(fy) * Words + size_t(fx >> 6)] |= uint64_t(1) << (fx & 63);
            }
        }
    }

    // Whether the ball mask (10 rows of up to 16 bits) at (x, y) meets a drawn pixel.
    bool meets(const std::array<uint16_t, 10> &ball, int x, int y) const
    {
        for (int r = 0; r < 10; ++r) {
            if (ball[size_t(r)] && (bitsAt(y + r, x) & ball[size_t(r)]))
                return true;
        }
        return false;
    }

    static bool drawn(QRgb p) { return qAlpha(p) != 0 && (p & 0x00FFFFFFu) != 0x00FFFFFFu; }

private:
    uint64_t bitsAt(int row, int x) const
    {
        if (row < 0 || row >= Height + 20 || x < 0)
            return 0;
        const uint64_t *words = m_rows.data() + size_t(row) * Words;
        const int w = x >> 6;
        const int shift = x & 63;
        uint64_t value = words[w] >> shift;
        if (shift && w + 1 < Words)
            value |= words[w + 1] << (64 - shift);
        return value & 0xFFFF;
    }

    std::vector<uint64_t> m_rows;
};

class Green
{
public:
    Green(PlayingField &field, BallMotion &motion, ManualClock &clock, int hole)
        : m_field(field), m_motion(motion), m_clock(clock), m_hole(hole)
    {
        field.setPopupMenu2ListIndex(hole - 1);
        // Let the idle animation show every object's start frame once, as it
        // does long before anyone has aimed the first putt.
        m_clock.advance(200000);
        m_motion.AnimateMiscObjects();
        m_frames = field.myMiscPictIndex;
        for (const SpritePtr &sprite : m_field.sMisc)
            m_pictures.push_back(sprite ? sprite->Image : PicturePtr());
        cup = QPoint(m_field.sHole->X, m_field.sHole->Y);
        tee = QPoint(Module1::myTeeBox->StartX, Module1::myTeeBox->StartY);
        const QDomElement holeElement = Module1::xmlCourse.documentElement().firstChildElement().nextSiblingElement()
                                            .childNodes().at(hole - 1).toElement();
        par = holeElement.firstChildElement().text().toInt();
        mapTheHole();
    }

    int hole() const { return m_hole; }
    QPoint cup;
    QPoint tee;
    int par = 0;

    // The putt from `from`, rolled to its end.
    Roll putt(QPoint from, Putt p)
    {
        ++putts;
        Module1::CurrentHole = m_hole;
        Module1::CurrentPlayer = 1;
        Module1::gPlayers[1]->ClearScore();
        m_field.myMiscPictIndex = m_frames;
        for (size_t i = 0; i < m_pictures.size() && i < m_field.sMisc.size(); ++i)
            m_field.sMisc[i]->Image = m_pictures[i];
        m_motion.MiscObjectTimer = m_clock.ticks();
        m_field.sBall->X = from.x();
        m_field.sBall->Y = from.y();
        const uint32_t seed = uint32_t(from.x() * 73856093) ^ uint32_t(from.y() * 19349663)
                              ^ uint32_t(std::lround(p.speed * 1000) * 83492791) ^ uint32_t(std::lround(p.angle * 100000));
        Random *previous = &Random::instance();
        m_random.emplace(seed);

        m_motion.PuttReleased(p.speed, p.angle, false);
        m_motion.beginShot();
        Roll roll;
        while (roll.steps < 1200) {
            m_clock.advance(StepMicroseconds);
            m_motion.AnimateMiscObjects();
            if (!m_motion.step())
                break;
            ++roll.steps;
        }
        m_motion.endShot();
        m_random.reset();
        Random::setInstance(previous);

        roll.holed = m_motion.shot.droppedInCup;
        roll.rest = roll.holed ? cup : QPoint(m_field.sBall->X, m_field.sBall->Y);
        roll.strokes = 1 + Module1::gPlayers[1]->GetHoleScore(m_hole);
        const std::vector<int> &path = m_motion.history.mHistory;
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            const int dx = path[i] + 5 - (cup.x() + 7);
            const int dy = path[i + 1] + 5 - (cup.y() + 7);
            roll.closest = std::min(roll.closest, dx * dx + dy * dy);
        }
        return roll;
    }

    // Rolling distance to the cup in half pixels (Far where no way leads).
    int distance(QPoint p) const
    {
        if (!onGrid(p))
            return Far;
        return m_distance[index(p)];
    }
    // Whether a ball centred on field pixel `p` would be inside the walls.
    bool insideWalls(QPoint p) const { return onGrid(p) && m_inPlay[index(p)]; }
    // Whether a ball resting at `p` is inside the hole's walls.
    bool inPlay(QPoint p) const
    {
        // A ball may rest grazing a wall, or even slide into one it has just
        // bounced off; it is lost only when no part of it lies inside.
        const QPoint centre = p + QPoint(5, 5);
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                const QPoint q = centre + QPoint(dx, dy);
                if (dx * dx + dy * dy <= 25 && onGrid(q) && m_inPlay[index(q)])
                    return true;
            }
        return false;
    }

    // The ball sprite's positions during the last putt, as x, y pairs.
    const std::vector<int> &lastPath() const { return m_motion.history.mHistory; }

    long putts = 0; // putts rolled on this green so far

private:
    static bool onGrid(QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < Width && p.y() < Height; }
    static size_t index(QPoint p) { return size_t(p.y()) * Width + size_t(p.x()); }

    void mapTheHole()
    {
        std::array<uint16_t, 10> ball {};
        const QImage ballImage = m_field.sBall->Image->image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 10 && y < ballImage.height(); ++y)
            for (int x = 0; x < 10 && x < ballImage.width(); ++x)
                if (Occupancy::drawn(ballImage.pixel(x, y)))
                    ball[size_t(y)] |= uint16_t(1u << x);

        Occupancy blocked;
        for (const SpritePtr &s : m_field.sBoards)
            blocked.add(*s);
        // A bridge carries the ball along its lane only; its rails bounce.
        struct Bridge
        {
            QRect area;
            bool upAndDown;
            QPoint corner;
        };
        std::vector<Bridge> bridges;
        for (size_t i = 0; i < m_field.sRocks.size(); ++i) {
            const Sprite &rock = *m_field.sRocks[i];
            const int shape = m_field.myRocks[i]->Shape;
            if (shape == 8 || shape == 9)
                bridges.push_back({QRect(rock.X, rock.Y, rock.width(), rock.height()), shape == 8, {rock.X, rock.Y}});
            else
                blocked.add(rock);
        }
        const auto onRail = [&](int x, int y) {
            for (const Bridge &b : bridges) {
                if (!b.area.intersects(QRect(x, y, 10, 10)))
                    continue;
                const bool inLane = b.upAndDown ? (b.corner.x() + 12 <= x && x <= b.corner.x() + 32)
                                                : (b.corner.y() + 12 < y && y < b.corner.y() + 32);
                if (!inLane)
                    return true;
            }
            return false;
        };
        for (size_t i = 0; i < m_field.sSand.size(); ++i)
            if (m_field.mySand[i]->Shape == 5)
                blocked.add(*m_field.sSand[i]);
        std::vector<QPoint> entrances, exits;
        for (size_t i = 0; i < m_field.sMisc.size(); ++i) {
            const int shape = m_field.myMisc[i]->Shape;
            if (shape == 2 || shape == 8)
                blocked.add(*m_field.sMisc[i]);
            if (shape == 5)
                entrances.push_back({m_field.sMisc[i]->X, m_field.sMisc[i]->Y});
            if (shape == 6)
                exits.push_back({m_field.sMisc[i]->X + 7, m_field.sMisc[i]->Y + 7});
        }

        const size_t cells = size_t(Width) * Height;
        std::vector<char> free(cells);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                free[index({x, y})] = !blocked.meets(ball, x, y) && !onRail(x, y);
        const auto insideEntrance = [&](QPoint p) {
            for (const QPoint &e : entrances)
                if (e.x() + 1 < p.x() && p.x() < e.x() + 24 && e.y() + 1 < p.y() && p.y() < e.y() + 24)
                    return true;
            return false;
        };

        // Inside the walls: the ball's centre flooded from the tee area over
        // every pixel no wall covers, and on through the pipes. A ball may come
        // to rest grazing a wall; it is lost only when its centre lies beyond.
        std::vector<char> wallPixel(cells, 0);
        for (const SpritePtr &s : m_field.sBoards) {
            const QImage image = s->Image->image().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (onGrid({s->X + x, s->Y + y}) && Occupancy::drawn(image.pixel(x, y)))
                        wallPixel[index({s->X + x, s->Y + y})] = 1;
        }
        m_inPlay.assign(cells, 0);
        std::vector<QPoint> stack;
        for (int dy = 0; dy <= 30; ++dy)
            for (int dx = 0; dx <= 30; ++dx)
                stack.push_back(tee + QPoint(dx + 5, dy + 5));
        bool pipesOpened = false;
        while (!stack.empty()) {
            const QPoint c = stack.back();
            stack.pop_back();
            if (!onGrid(c) || m_inPlay[index(c)] || wallPixel[index(c)])
                continue;
            m_inPlay[index(c)] = 1;
            if (!pipesOpened && !exits.empty() && insideEntrance(c - QPoint(5, 5))) {
                pipesOpened = true;
                for (const QPoint &e : exits)
                    stack.push_back(e + QPoint(5, 5));
            }
            stack.push_back(c + QPoint(1, 0));
            stack.push_back(c + QPoint(-1, 0));
            stack.push_back(c + QPoint(0, 1));
            stack.push_back(c + QPoint(0, -1));
        }

        // Rolling distance from the cup, in half pixels (steps of 2 straight
        // and 3 diagonal), a pipe exit leading back to its entrances.
        m_distance.assign(cells, Far);
        std::vector<std::vector<QPoint>> buckets(1);
        for (int y = std::max(0, cup.y() - 12); y <= cup.y() + 14 && y < Height; ++y)
            for (int x = std::max(0, cup.x() - 12); x <= cup.x() + 14 && x < Width; ++x) {
                const int dx = x + 5 - (cup.x() + 7);
                const int dy = y + 5 - (cup.y() + 7);
                if (dx * dx + dy * dy <= 100 && free[index({x, y})]) {
                    m_distance[index({x, y})] = 0;
                    buckets[0].push_back({x, y});
                }
            }
        for (size_t d = 0; d < buckets.size(); ++d) {
            for (size_t k = 0; k < buckets[d].size(); ++k) {
                const QPoint p = buckets[d][k];
                if (m_distance[index(p)] != int(d))
                    continue;
                const auto relax = [&](QPoint q, int cost) {
                    if (!onGrid(q) || !free[index(q)])
                        return;
                    const int nd = int(d) + cost;
                    if (nd >= m_distance[index(q)])
                        return;
                    m_distance[index(q)] = nd;
                    if (buckets.size() <= size_t(nd))
                        buckets.resize(size_t(nd) + 1);
                    buckets[size_t(nd)].push_back(q);
                };
                for (const QPoint &e : exits)
                    if (e == p)
                        for (const QPoint &in : entrances)
                            for (int y = in.y() + 2; y < in.y() + 24; ++y)
                                for (int x = in.x() + 2; x < in.x() + 24; ++x)
                                    relax({x, y}, 0);
                relax(p + QPoint(1, 0), 2);
                relax(p + QPoint(-1, 0), 2);
                relax(p + QPoint(0, 1), 2);
                relax(p + QPoint(0, -1), 2);
                relax(p + QPoint(1, 1), 3);
                relax(p + QPoint(-1, 1), 3);
                relax(p + QPoint(1, -1), 3);
                relax(p + QPoint(-1, -1), 3);
            }
        }
        // A ball may rest closer to a wall or the water than the map allows,
        // or inside a wall it slid into: it takes the distance of the nearest
        // mapped neighbour.
        for (int pass = 0; pass < 8; ++pass) {
            std::vector<int> near = m_distance;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    if (m_distance[index({x, y})] != Far)
                        continue;
                    int best = Far;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const QPoint q(x + dx, y + dy);
                            if (onGrid(q) && m_distance[index(q)] != Far)
                                best = std::min(best, m_distance[index(q)] + (dx && dy ? 3 : 2));
                        }
                    near[index({x, y})] = best;
                }
            m_distance.swap(near);
        }
    }

    PlayingField &m_field;
    BallMotion &m_motion;
    ManualClock &m_clock;
    int m_hole;
    std::vector<int> m_frames;
    std::vector<PicturePtr> m_pictures;
    std::optional<SeededRandom> m_random;
    std::vector<int> m_distance;
    std::vector<char> m_inPlay;
};

}
