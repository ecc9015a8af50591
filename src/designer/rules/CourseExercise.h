#pragma once
// One pass of every course reader and writer over one course text, for the
// fuzzer and for the test that replays the broken-course collection: parse,
// course name, version, pars, best score, both hole readers on every hole,
// the designer reading every hole and writing it back (which must read back
// as the same hole), clearing the best score, the written text parsing
// again, and loading the text for play. Shows no dialog: the messages the
// operations show are recorded in the report instead.
#include <QByteArray>
#include <QStringList>

struct CourseExerciseReport
{
    bool parsed = false;        // the text parsed as XML
    bool isCourse = false;      // ... and has what a round needs
    bool loadedForPlay = false; // LoadCourse took it (as a built-in text)
    int holesRead = 0;          // holes the designer read completely
    QStringList messages;       // every message shown, in order
    QStringList faults;         // broken promises (a round trip that differs, ...); empty when sound
};

CourseExerciseReport exerciseCourseText(const QByteArray &bytes);
