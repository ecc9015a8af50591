// The game window as a player meets it, with the real clock: a putt rolling
// on an open fixture hole (CPU time per second of roll and frames painted per
// second, normal and turbo), and the hole at rest afterwards (CPU time and
// wake-ups, that is context switches of all threads, per second). Run it on a
// real display (e.g. under Xvfb with QT_QPA_PLATFORM=xcb) to count the
// window system's share; offscreen the field paints nothing.
//
//   bench_play --benchmark_filter=Roll
#include "game/play/PuttTestKit.h"

#include "BenchSupport.h"

#include "views/SpriteView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Context switches, voluntary and not, summed over the process's threads.
long long contextSwitches()
{
    long long total = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

// Counts the paint events of one widget.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void runEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct OpenHole
{
    FieldTestKit::Kit kit;
    FakeKeyboard keyboard;
    frmGame *w = nullptr;
    PaintCounter counter;

    OpenHole()
    {
        PuttTestKit::writePlayArt(kit);
        Module1::UseSounds = false;
        Module1::Use3DCubeEffect = false;
        QFile course(QStringLiteral(VIRA_FIXTURES_DIR "/play/straight-putts.vmg"));
        if (!course.open(QIODevice::ReadOnly)
            || !FieldTestKit::Kit::useCourseText(QString::fromUtf8(course.readAll())))
            qFatal("fixture course missing");
        w = frmGame::instance();
        w->Timer3->stop();
        PuttTestKit::startRound(w, 4);
        w->show();
        while (!w->windowHandle() || !w->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runEvents(300);
        w->SpriteSurface1View->installEventFilter(&counter);
    }

    // Puts the current golfer's ball back on the tee of hole 1, at rest.
    void toTee()
    {
        Module1::myBall->Speed = 0;
        w->inshot = false;
        w->field.sBall->X = 40;
        w->field.sBall->Y = 330;
    }
};

OpenHole &hole()
{
    static OpenHole open;
    return open;
}

// One putt along the bottom of the hole, off the far wall and back: about
// three seconds of roll (a turbo shot rolls farther in the same time). On a
// busy machine steps come late, so compare frames with steps.
void BM_Roll(benchmark::State &state)
{
    const bool turbo = state.range(0) == 1;
    OpenHole &h = hole();
    double cpu = 0, wall = 0;
    int frames = 0;
    size_t steps = 0;
    for (auto _ : state) {
        h.toTee();
        if (turbo) {
            Module1::gPlayers[size_t(Module1::CurrentPlayer)]->UsedTurbo = false;
            h.keyboard.keys.insert(Qt::Key_T);
            h.w->Timer4_Action();
            h.keyboard.keys.clear();
        }
        PuttTestKit::putt(h.w, -150, 0);
        h.w->Timer6->stop();
        const int paints = h.counter.paints;
        const double cpu0 = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        PuttTestKit::swing(h.w); // the last swing frame rolls the ball to rest
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds() - cpu0;
        wall += seconds;
        frames += h.counter.paints - paints;
        steps += h.w->mHistory.size() / 2;
        state.SetIterationTime(seconds);
        runEvents(100);
        // The next golfer, so that every turbo shot is a first one.
        Module1::CurrentPlayer = Module1::CurrentPlayer % 4 + 1;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["frames_per_s"] = frames / wall;
    state.counters["steps_per_s"] = double(steps) / wall;
    state.counters["roll_s"] = wall / double(state.iterations());
}
BENCHMARK(BM_Roll)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The hole at rest: the window's timers running, nothing moving.
void BM_HoleAtRest(benchmark::State &state)
{
    OpenHole &h = hole();
    h.toTee();
    h.w->Timer7->start();
    runEvents(500);
    double cpu = 0, wall = 0;
    long long switches = 0;
    int frames = 0;
    for (auto _ : state) {
        const int paints = h.counter.paints;
        const long long switches0 = contextSwitches();
        const double cpu0 = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        runEvents(5000);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds() - cpu0;
        switches += contextSwitches() - switches0;
        wall += seconds;
        frames += h.counter.paints - paints;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wakeups_per_s"] = double(switches) / wall;
    state.counters["frames_per_s"] = frames / wall;
}
BENCHMARK(BM_HoleAtRest)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// One tick of the idle timer on the hole at rest, without the event loop:
// the animation step, the collision pass and the look of the field.
void BM_IdleTick(benchmark::State &state)
{
    OpenHole &h = hole();
    h.toTee();
    for (auto _ : state)
        h.w->Timer7_Action();
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    qputenv("VIRA_SILENT", "1");
    return BenchSupport::runBenchmarks<QApplication>(argc, argv);
}
