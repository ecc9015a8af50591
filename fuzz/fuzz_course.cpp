// Course text in: every reader and writer of the course code runs over it
// (exerciseCourseText). A crash, a sanitizer report or a broken promise of
// the readers (a written hole that reads back differently, a course the
// loader takes against the check, ...) stops the fuzzer.
#include "designer/rules/CourseExercise.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const CourseExerciseReport report =
        exerciseCourseText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!report.faults.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(report.faults.join(QLatin1Char('\n'))));
        std::abort();
    }
    return 0;
}
