#pragma once
// The best score of each course: one record of three texts (the golfer's
// name, the score, the date), kept for the two built-in courses in "Vira.ini"
// (sections "BestScore" and "BestScorePro", keys Name, Score and Date) and for
// a course file in its document (the root's element 2: name, score, date).
//
// Everything reads the course being played from Module1 (PlayingBuiltIn,
// BuiltInCourseNumber, xmlCourse, fGameCourse, myINI, the golfers).
#include <QString>

namespace BestScore {

// What the final score shows under "All Time Best" and stores on closing.
struct Texts
{
    QString name = QStringLiteral("Name");
    QString score = QStringLiteral("Score");
    QString date = QStringLiteral("Date");
};

// A score no round can reach: the best of a course without one.
constexpr int NoScore = 1800;

// "BestScore" for built-in course 1, "BestScorePro" for any other number.
QString section(int builtInNumber);
// The date shown for a built-in course without a stored one.
QString defaultDate(const QString &section);

// Reads the stored record into texts.name and texts.date and returns the
// stored score as a whole number (NoScore when there is none). A course
// file's record is read from the file as it is on the disk now when it reads
// (another copy of the game may have stored a better score meanwhile), else
// from the course in memory; so is the "View Best Score" message's. Throws
// std::runtime_error for a best-score element without its texts.
int readStored(Texts &texts);

// The golfers 1 to PlayerCount in order: a total strictly below the best so
// far takes it, with the golfer's name and `today`; so the lowest total wins
// and a tie goes to the lower player number. texts.score becomes the best,
// as a whole number.
void takeNewBest(Texts &texts, int best, const QString &today);

// The round's own best, whatever is stored: its lowest total with the
// golfer's name and `today`, as takeNewBest chooses it.
Texts roundBest(const QString &today);

// Stores the round's best where the course keeps it, against the record kept
// there at this moment, re-read: another copy of the game may have stored a
// best score or saved a course edit since this round read the course. The
// round's best replaces the record only when its score is strictly below the
// one kept now; otherwise the record stays, its score written as a whole
// number. Nothing else changes: a course file is read from the disk as it is
// now, only its best score is set, and it is rewritten (whole, through the
// atomic writer) only when that changed; the course in memory gets the same
// choice against its own record first. A built-in course's record is one
// write of the preferences file, made only when the record changes. The file
// is read and replaced under its lock (platform/FileLock), so another copy's
// save is neither undone nor mixed with this one. Throws std::runtime_error
// when the record cannot be stored (no preferences object, no best-score
// element in the course in memory or on the disk, a file that cannot be read
// or written, or whose lock another save held past the wait bound).
void store(const Texts &round);

// The "View Best Score" message: three lines joined by CR.
QString viewMessage();

}
