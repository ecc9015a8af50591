#pragma once
// Set-up shared by the benchmarks: the crowded fixture hole built on a
// playing field, and a main that runs the benchmarks inside a Qt application.
#include "game/render/FieldTestKit.h"
#include "game/render/PlayingField.h"
#include "media/MovieWriter.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace BenchSupport {

// The crowded hole of the fixture course field/dense.vmg built on `field`;
// stops the run when the fixture is missing or the hole does not build.
inline void buildDenseHole(FieldTestKit::Kit &kit, PlayingField &field)
{
    QFile file(QStringLiteral(VIRA_FIXTURES_DIR "/field/dense.vmg"));
    if (!file.open(QIODevice::ReadOnly) || !FieldTestKit::Kit::useCourseText(QString::fromUtf8(file.readAll())))
        qFatal("dense fixture missing");
    field.LoadGraphics();
    field.setPopupMenu2ListIndex(0);
    if (!kit.dialogs.requests.empty())
        qFatal("dense hole did not build: %s", qPrintable(kit.dialogs.requests.front().message));
}

// Runs the benchmarks named on the command line inside an `App`
// (QGuiApplication or QApplication), offscreen unless a platform is chosen.
template <class App>
int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    // The benchmarks do not sit beside the game's movie library.
    MovieWriter::setLibraryPath(QStringLiteral(VIRA_RUN_BIN_DIR "/" VIRA_MOVIE_LIBRARY));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
