// The whole start-up: the Open event (settings and course folders, global
// state, every start-up picture read from the run tree's resources) through
// the hub window shown, offscreen, against temporary folders.
#include "hub/App.h"
#include "app/cMusicThread.h"
#include "hub/frmQuillmere.h"
#include "assets/Assets.h"
#include "platform/Folders.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

namespace {

struct Folders4
{
    QTemporaryDir dir;
    FolderOverrides folders;

    explicit Folders4(int shippedCourses)
    {
        const QString base = dir.path();
        folders.documents = base + "/Documents";
        folders.applicationSupport = base + "/AppSupport";
        folders.preferences = base + "/Preferences";
        folders.program = base + "/bin";
        folders.resources = QStringLiteral(VIRA_RUN_RESOURCES_DIR);
        for (const QString &path : {folders.documents, folders.applicationSupport, folders.preferences,
                                    folders.program + "/Courses"})
            QDir().mkpath(path);
        // A few shipped course files of a realistic size for the first-run copy.
        QFile source(folders.resources + "/democourse.txt");
        const QByteArray course = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray(20000, 'x');
        for (int i = 0; i < shippedCourses; ++i) {
            QFile file(folders.program + QString("/Courses/Course %1.vmg").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(course);
        }
        Folders::setOverrides(folders);
    }
    ~Folders4() { Folders::clearOverrides(); }

    // Forget the user's folders: the next start is a first run again.
    void forgetUser()
    {
        QDir(folders.documents).removeRecursively();
        QDir(folders.applicationSupport).removeRecursively();
        QDir().mkpath(folders.documents);
        QDir().mkpath(folders.applicationSupport);
    }
};

void closeHub()
{
    if (frmQuillmere *hub = frmQuillmere::existing())
        delete hub;
    cMusicThread::runPending();
}

void startOnce()
{
    App::Event_Open();
    frmQuillmere *hub = frmQuillmere::existing();
    // Until the window system has the hub on screen.
    while (!hub->windowHandle() || !hub->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// state.range(0): 1 = first run of a user (folders made, courses copied),
// 0 = a returning user. Every iteration reads the pictures afresh, as a new
// process would (from a warm file cache).
void BM_Startup(benchmark::State &state)
{
    const bool firstRun = state.range(0) == 1;
    Folders4 temp(5);
    for (auto _ : state) {
        state.PauseTiming();
        closeHub();
        Assets::resetForTests();
        if (firstRun)
            temp.forgetUser();
        state.ResumeTiming();
        try {
            startOnce();
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    closeHub();
}
BENCHMARK(BM_Startup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    qputenv("VIRA_SILENT", "1");
    return BenchSupport::runBenchmarks<QApplication>(argc, argv);
}
