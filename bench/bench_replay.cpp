// The replay movie as the game window writes it: 400 recorded positions on
// a fixture hole, each frame the whole hole drawn afresh with the ball, the
// first offered encoder. Real time for 400 positions is 10 s of movie; the
// export should take well under 1 s. Also one frame of the TV replay, which
// has 10 ms per frame.
#include "game/play/frmGame.h"
#include "game/play/Replay.h"
#include "game/render/FieldTestKit.h"
#include "media/MovieWriter.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

struct RoundOnFixture
{
    FieldTestKit::Kit kit;
    frmGame *w = frmGame::instance();

    RoundOnFixture()
    {
        QFile file(QStringLiteral(VIRA_FIXTURES_DIR "/play/round.vmg"));
        if (!file.open(QIODevice::ReadOnly) || !FieldTestKit::Kit::useCourseText(QString::fromUtf8(file.readAll())))
            qFatal("round fixture missing");
        w->Timer3->stop();
        Module1::PlayerCount = 1;
        w->ShowType = 0;
        w->WasTimer3();
    }
    ~RoundOnFixture() { w->CleanUpAfterGame(); }
};

void BM_ReplayMovieExport400(benchmark::State &state)
{
    RoundOnFixture round;
    QTemporaryDir dir;
    std::vector<int> path;
    for (int i = 0; i < 400; ++i) {
        path.push_back(30 + i);
        path.push_back(50 + (i * 3) % 300);
    }
    state.SetLabel(MovieWriter::availableEncoders().value(0).name.toStdString());
    for (auto _ : state) {
        round.w->mHoleHistory = path;
        round.kit.dialogs.fileNames = {dir.filePath(QStringLiteral("bench.mov"))};
        round.w->_mnuSaveMovie_Action();
        round.w->Timer5->stop();
        if (!round.kit.dialogs.lines.isEmpty()) {
            state.SkipWithError(round.kit.dialogs.lines.first().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_ReplayMovieExport400)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TVReplayFrame(benchmark::State &state)
{
    RoundOnFixture round;
    TVReplayScreen tv;
    {
        QPainter g(&tv.board());
        round.w->DrawMiniScreen(&g, false);
    }
    int x = 30;
    for (auto _ : state) {
        tv.drawFrame(x, 200);
        benchmark::DoNotOptimize(tv.face());
        x = x >= 460 ? 30 : x + 1;
    }
}
BENCHMARK(BM_TVReplayFrame)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VIRA_SILENT", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
