// The ball physics on the crowded fixture hole, the screen left out: 1,000
// physics steps of turbo shots (each step moves the ball, tests the field's
// edge, runs the collision pass and its handlers, and gives the idle
// animation its turn), and the paced shot loop as the game runs it.
#include "game/physics/BallMotion.h"
#include "net/NetworkSink.h"
#include "game/physics/PhysicsHost.h"

#include "BenchSupport.h"

#include "support/QuietPhysicsHost.h"

#include <QGuiApplication>

namespace {

using QuietHost = QuietPhysicsHost;

struct DenseShot
{
    FieldTestKit::Kit kit;
    ManualClock clock {3400}; // every pass of the paced loop is due for a step
    PlayingField field;
    QuietHost host;
    std::unique_ptr<BallMotion> motion;
    int putts = 0;

    DenseShot()
    {
        // The animation sheets and sound effects, so the handlers do their whole work.
        kit.writePicture(QStringLiteral("RandomPad2"), FieldTestKit::sheet(3, 1, 40, 40, 3, 2)->image());
        kit.writePicture(QStringLiteral("water"), FieldTestKit::sheet(3, 2, 100, 100, 2, 2)->image());
        kit.writePicture(QStringLiteral("pkicker"), FieldTestKit::sheet(3, 3, 40, 40, 2, 2)->image());
        kit.writePicture(QStringLiteral("gopherpop"), FieldTestKit::sheet(3, 4, 20, 25, 5, 1)->image());
        for (const char *name : {"LaserBox", "LaserBox2", "LaserBoxGone", "LaserPostGrey"})
            kit.writeSolid(QString::fromLatin1(name), 20, 20, qRgb(200, 0, 0));
        for (const auto &entry : Assets::catalog())
            if (entry.kind == Assets::Kind::Sound)
                kit.writeWave(entry.name);
        Assets::resetForTests();

        BenchSupport::buildDenseHole(kit, field);
        motion = std::make_unique<BallMotion>(field, host, NullNetworkSink::instance());
        field.SpriteSurface1.Update(); // masks built once
    }

    // A turbo putt from the tee in a new direction each time.
    void putt()
    {
        field.PlaceBall();
        Module1::gPlayers[1]->ClearScore();
        motion->PuttReleased(5.95, 0.37 + 0.71 * putts++, true);
        motion->beginShot();
    }
};

void BM_ShotSteps(benchmark::State &state)
{
    DenseShot dense;
    int64_t steps = 0;
    for (auto _ : state) {
        dense.putt();
        for (int n = 0; n < 1000; ++n) {
            dense.motion->AnimateMiscObjects();
            if (!dense.motion->step()) {
                dense.motion->endShot();
                dense.putt();
            }
        }
        dense.motion->endShot();
        steps += 1000;
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["putts"] = double(dense.putts);
}
BENCHMARK(BM_ShotSteps)->Unit(benchmark::kMillisecond);

void BM_PacedTurboShot(benchmark::State &state)
{
    DenseShot dense;
    int64_t steps = 0;
    for (auto _ : state) {
        dense.field.PlaceBall();
        dense.motion->PuttReleased(5.95, 0.37 + 0.71 * dense.putts++, true);
        dense.motion->AnimateBall();
        steps += int64_t(dense.motion->history.mHistory.size() / 2);
        dense.motion->history.mHoleHistory.clear();
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["steps/shot"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_PacedTurboShot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks<QGuiApplication>(argc, argv);
}
