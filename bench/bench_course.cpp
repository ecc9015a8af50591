// A full course of 18 holes with 40 objects on each: parsing it and reading
// every hole as the designer does, and writing a hole back plus saving the
// course file. Each should stay well under 5 ms; the save's time beyond
// BM_WriteBackAndSerialize is the disk's (the atomic write syncs the file).
#include "course/CourseDocument.h"
#include "designer/rules/DesignState.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 10 walls and 30 placed objects (6 of each family) per hole, and a text.
QByteArray crowdedCourse()
{
    QString t = QStringLiteral("<VMKDeze><CourseName>Crowded Links</CourseName><Holes>");
    const char *families[][2] = {{"Rocks", "Rock"}, {"Sands", "Sand"}, {"Hills", "Hill"}, {"Misc", "Misc"}, {"Clipart", "Clipart"}};
    for (int h = 0; h < 18; ++h) {
        t += QStringLiteral("<Hole><Par>%1</Par><HoleXY>%2,%3</HoleXY><Tee>400,300</Tee><Boards>")
                 .arg(2 + h % 4).arg(20 + h * 20).arg(30 + h * 10);
        for (int w = 0; w < 10; ++w)
            t += QStringLiteral("<Board><Start>%1,%2</Start><End>%3,%4</End></Board>").arg(w * 40).arg(w * 30).arg(w * 40 + 35).arg(392 - w * 30);
        t += QStringLiteral("</Boards>");
        for (int f = 0; f < 5; ++f) {
            t += QStringLiteral("<%1>").arg(QLatin1String(families[f][0]));
            for (int k = 0; k < 6; ++k)
                t += QStringLiteral("<%1><Shape>%2</Shape><Position>%3,%4</Position></%1>")
                         .arg(QLatin1String(families[f][1])).arg(1 + k % 5).arg(30 + k * 70).arg(40 + f * 60);
            t += QStringLiteral("</%1>").arg(QLatin1String(families[f][0]));
        }
        t += QStringLiteral("<Text><Text><Text>Hole %1: mind the gap</Text></Text></Text></Hole>").arg(h + 1);
    }
    t += QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date></BestScore>"
                        "<Version>2</Version></VMKDeze>");
    return t.toUtf8();
}

void BM_ParseAndReadEveryHole(benchmark::State &state)
{
    RecordingDialogs dialogs;
    const QByteArray text = crowdedCourse();
    for (auto _ : state) {
        DesignState designer;
        CourseDocument::parse(text, designer.XMLCourseDoc);
        for (int i = 0; i < 18; ++i) {
            designer.pmHoleNumberIndex = i;
            designer.ExtractHole();
        }
        benchmark::DoNotOptimize(designer.myClipart.size());
    }
    if (!dialogs.requests.empty())
        state.SkipWithError("a hole did not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseAndReadEveryHole)->Unit(benchmark::kMillisecond);

void BM_WriteBackAndSave(benchmark::State &state)
{
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    FolderOverrides folders;
    folders.documents = dir.path();
    Folders::setOverrides(folders);
    QDir().mkpath(dir.path() + QStringLiteral("/Quillmere Rira-Vira/Courses"));

    DesignState designer;
    CourseDocument::parse(crowdedCourse(), designer.XMLCourseDoc);
    designer.EditField2Text = QStringLiteral("Crowded Links");
    designer.SaveName = QStringLiteral("crowded.vmg");
    designer.pmHoleNumberIndex = 7;
    designer.ExtractHole();
    for (auto _ : state) {
        designer.isHoleDirty = true;
        benchmark::DoNotOptimize(designer.mSave());
    }
    if (!dialogs.requests.empty())
        state.SkipWithError("the save failed");
    Folders::clearOverrides();
}
BENCHMARK(BM_WriteBackAndSave)->Unit(benchmark::kMillisecond);

// The document's part of a save, without the disk: the write-back and the
// text the file receives. (The atomic file write itself waits on the disk.)
void BM_WriteBackAndSerialize(benchmark::State &state)
{
    RecordingDialogs dialogs;
    DesignState designer;
    CourseDocument::parse(crowdedCourse(), designer.XMLCourseDoc);
    designer.pmHoleNumberIndex = 7;
    designer.ExtractHole();
    for (auto _ : state) {
        designer.DoUpdate();
        benchmark::DoNotOptimize(CourseDocument::serialize(designer.XMLCourseDoc));
    }
    if (!dialogs.requests.empty())
        state.SkipWithError("the write-back failed");
}
BENCHMARK(BM_WriteBackAndSerialize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
