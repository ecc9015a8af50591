#pragma once
// A patient player for one green: from a ball position it tries a fan of
// putts (every direction, a few strengths), then aims finer around the putts
// that came near the cup; over several strokes it follows the resting points
// that lie the shortest rolling distance from the cup (a beam of them, one
// per small patch of grass). Results are kept per ball position, so the five
// starting spots of the tee share the work once their balls meet.
#include "PuttingGreen.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

namespace Greens {

struct Tried
{
    Putt putt;
    Roll roll;
};

struct Plan
{
    bool holed = false;
    int strokes = 0;
    std::vector<QPoint> from;  // the ball before each putt
    std::vector<Putt> putts;
};

class PuttSearch
{
public:
    explicit PuttSearch(Green &green) : m_green(green) {}

    // Beam width: resting points followed per stroke.
    int beam = 4;

    // The fewest strokes the search holes out in from `start`, within `limit`.
    Plan holeOut(QPoint start, int limit)
    {
        struct Node
        {
            QPoint at;
            int parent; // index into `nodes`, -1 for the start
            Putt putt;
        };
        std::vector<Node> nodes {{start, -1, {}}};
        std::map<int, std::vector<int>> byStrokes {{0, {0}}};
        for (int s = 0; s < limit; ++s) {
            std::vector<int> level = select(nodes, byStrokes[s]);
            for (int n : level) {
                const QPoint at = nodes[size_t(n)].at;
                for (const Tried &t : explore(at)) {
                    if (t.roll.holed && s + t.roll.strokes <= limit) {
                        Plan plan;
                        plan.holed = true;
                        plan.strokes = s + t.roll.strokes;
                        plan.from.push_back(at);
                        plan.putts.push_back(t.putt);
                        for (int k = n; nodes[size_t(k)].parent >= 0; k = nodes[size_t(k)].parent) {
                            plan.from.insert(plan.from.begin(), nodes[size_t(nodes[size_t(k)].parent)].at);
                            plan.putts.insert(plan.putts.begin(), nodes[size_t(k)].putt);
                        }
                        return plan;
                    }
                    if (!t.roll.holed && s + t.roll.strokes < limit) {
                        nodes.push_back({t.roll.rest, n, t.putt});
                        byStrokes[s + t.roll.strokes].push_back(int(nodes.size()) - 1);
                    }
                }
            }
        }
        return {};
    }

    // Every resting point a putt of the search has reached so far.
    const std::set<std::pair<int, int>> &restingPoints() const { return m_rests; }

    // The putts tried from `at`: the fan, then finer aims at the cup until one drops.
    const std::vector<Tried> &explore(QPoint at)
    {
        const auto key = std::make_pair(at.x(), at.y());
        if (auto found = m_explored.find(key); found != m_explored.end())
            return found->second;
        std::vector<Tried> &tried = m_explored[key];
        const auto attempt = [&](Putt p) {
            p.speed = std::clamp(p.speed, 0.2, MaxSpeed);
            tried.push_back({p, m_green.putt(at, p)});
            const Roll &r = tried.back().roll;
            if (!r.holed)
                m_rests.insert({r.rest.x(), r.rest.y()});
            return r.holed;
        };

        // Straight at the cup first: most holes end with a plain putt.
        const double direct = std::atan2(m_green.cup.y() + 2 - at.y(), m_green.cup.x() + 2 - at.x());
        for (double speed : {2.0, 3.0, 4.2, MaxSpeed})
            if (attempt({speed, direct}))
                return tried;

        // The fan.
        constexpr int Angles = 72;
        for (int k = 0; k < Angles; ++k)
            for (double speed : {1.4, 2.6, 3.9, MaxSpeed})
                if (attempt({speed, k * 2 * Bounce::Pi / Angles}))
                    return tried;

        // Finer aims around the putts that passed nearest the cup.
        std::vector<Tried> near = tried;
        std::sort(near.begin(), near.end(), [](const Tried &a, const Tried &b) { return a.roll.closest < b.roll.closest; });
        int refined = 0;
        for (const Tried &t : near) {
            if (refined == 5 || t.roll.closest > 45 * 45)
                break;
            ++refined;
            for (double da : {0.0, -0.6, 0.6, -1.2, 1.2, -1.8, 1.8, -2.4, 2.4})
                for (double f : {1.0, 0.85, 1.15, 0.7, 1.3, 0.55})
                    if (attempt({t.putt.speed * f, t.putt.angle + da * Bounce::Pi / 180}))
                        return tried;
        }
        return tried;
    }

    // A putt from `at` that holes out or leaves the ball nearer the cup (by
    // rolling distance); none when every putt tried leaves it no nearer.
    std::optional<Tried> wayOn(QPoint at)
    {
        const int before = m_green.distance(at);
        const auto better = [&](const Roll &r) {
            return r.holed || (m_green.distance(r.rest) < before - 4 && m_green.inPlay(r.rest));
        };
        if (auto found = m_explored.find({at.x(), at.y()}); found != m_explored.end()) {
            for (const Tried &t : found->second)
                if (better(t.roll))
                    return t;
        }
        // Straight at the cup, then round the compass, downhill on the
        // distance map first.
        std::vector<Putt> putts;
        const double direct = std::atan2(m_green.cup.y() + 2 - at.y(), m_green.cup.x() + 2 - at.x());
        for (double speed : {1.5, 3.0, 4.5, MaxSpeed})
            putts.push_back({speed, direct});
        constexpr int Directions = 32;
        std::vector<std::pair<int, double>> compass;
        for (int k = 0; k < Directions; ++k) {
            const double a = k * 2 * Bounce::Pi / Directions;
            const QPoint ahead = at + QPoint(int(std::lround(40 * std::cos(a))), int(std::lround(40 * std::sin(a))));
            compass.push_back({m_green.distance(ahead), a});
        }
        std::stable_sort(compass.begin(), compass.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        for (const auto &[d, a] : compass)
            for (double speed : {1.3, 2.6, 4.0, MaxSpeed})
                putts.push_back({speed, a});
        for (const Putt &p : putts) {
            const Roll r = m_green.putt(at, p);
            if (better(r))
                return Tried {p, r};
        }
        return std::nullopt;
    }

    // How many strokes a steady player takes on average from `start`: each
    // putt is the one whose near misses (two degrees off, a little too hard
    // or too soft) end best on average, then played with such a miss.
    double steadyPlayer(QPoint start, int trials)
    {
        std::mt19937 hand(uint32_t(start.x() * 7919 + start.y()));
        std::normal_distribution<double> aim(0.0, 2.0 * Bounce::Pi / 180), touch(1.0, 0.06);
        const auto value = [&](const Roll &r) {
            return r.holed ? r.strokes - 1.0 : r.strokes + m_green.distance(r.rest) / 500.0;
        };
        int total = 0;
        for (int t = 0; t < trials; ++t) {
            QPoint at = start;
            int strokes = 0;
            while (strokes < 12) {
                Putt best;
                double bestValue = 1e9;
                const double direct = std::atan2(m_green.cup.y() + 2 - at.y(), m_green.cup.x() + 2 - at.x());
                std::vector<Putt> candidates;
                for (double speed : {1.0, 1.6, 2.2, 2.9, 3.6, 4.4, MaxSpeed})
                    candidates.push_back({speed, direct});
                for (int k = 0; k < 72; ++k)
                    for (double speed : {1.2, 2.2, 3.3, 4.4, MaxSpeed})
                        candidates.push_back({speed, k * 2 * Bounce::Pi / 72});
                for (const Putt &c : candidates) {
                    double v = 0;
                    for (const auto &[da, f] : {std::pair {0.0, 1.0}, {0.035, 1.0}, {-0.035, 1.0}, {0.0, 1.07}, {0.0, 0.93}})
                        v += value(m_green.putt(at, {std::min(c.speed * f, MaxSpeed), c.angle + da}));
                    if (v < bestValue) {
                        bestValue = v;
                        best = c;
                    }
                }
                const Roll r = m_green.putt(at, {std::clamp(best.speed * touch(hand), 0.2, MaxSpeed), best.angle + aim(hand)});
                strokes += r.strokes;
                if (r.holed)
                    break;
                at = r.rest;
            }
            total += strokes;
        }
        return double(total) / trials;
    }

private:
    // The most promising resting points of one stroke count: one per patch
    // of 8 x 8 px, nearest the cup first.
    std::vector<int> select(const auto &nodes, const std::vector<int> &candidates)
    {
        std::map<std::pair<int, int>, int> patches;
        for (int n : candidates) {
            const QPoint at = nodes[size_t(n)].at;
            const auto patch = std::make_pair(at.x() / 8, at.y() / 8);
            auto found = patches.find(patch);
            if (found == patches.end() || m_green.distance(at) < m_green.distance(nodes[size_t(found->second)].at))
                patches[patch] = n;
        }
        std::vector<int> chosen;
        for (const auto &entry : patches)
            chosen.push_back(entry.second);
        std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
            return m_green.distance(nodes[size_t(a)].at) < m_green.distance(nodes[size_t(b)].at);
        });
        if (chosen.size() > size_t(beam))
            chosen.resize(size_t(beam));
        return chosen;
    }

    Green &m_green;
    std::map<std::pair<int, int>, std::vector<Tried>> m_explored;
    std::set<std::pair<int, int>> m_rests;
};

}
