#include "game/play/BestScore.h"

#include "app/Module1.h"
#include "app/iniClass.h"
#include "course/CourseDocument.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Numbers.h"

#include <limits>
#include <stdexcept>

namespace BestScore {

namespace {

const QChar CR(13);

iniClass &preferences()
{
    if (!Module1::myINI)
        throw std::runtime_error("no preferences file");
    return *Module1::myINI;
}

QString currentSection() { return section(Module1::BuiltInCourseNumber); }

// The course whose record counts now: the course file as it is on the disk
// when it reads, for another copy of the game may have stored a better score
// in it since this round loaded it; else the course in memory.
QDomDocument storedCourse()
{
    QDomDocument onDisk;
    if (!Module1::fGameCourse.isEmpty() && CourseDocument::parseFile(Module1::fGameCourse, onDisk))
        return onDisk;
    return Module1::xmlCourse;
}

// A built-in course's record as `values` (the preferences, or one change of
// them) hold it: the name and date into `texts`, the score as the result.
template <class Values>
int readRecord(Values &values, const QString &where, Texts &texts)
{
    QString value;
    texts.name = values.GetPreference(where, QStringLiteral("Name"), value) > 0 ? value : QStringLiteral("Unknown");
    const int best = values.GetPreference(where, QStringLiteral("Score"), value) > 0 ? Numbers::toInt32(value) : NoScore;
    texts.date = values.GetPreference(where, QStringLiteral("Date"), value) > 0 ? value : defaultDate(where);
    return best;
}

// The course document's root has its best-score element (child 2).
bool hasRecord(const QDomDocument &course) { return !CourseDocument::child(CourseDocument::root(course), 2).isNull(); }

// The record that stays: the round's best when it beats the stored score,
// else the stored record with its score as a whole number.
CourseDocument::BestScore kept(const Texts &round, CourseDocument::BestScore stored, int storedScore)
{
    if (Numbers::toInt32(round.score) < storedScore)
        return {round.name, round.score, round.date};
    stored.Score = QString::number(storedScore);
    return stored;
}

// Gives the document's record the one that stays; true when it changed.
// CourseError when the document has no whole record.
bool keepInDocument(const QDomDocument &doc, const Texts &round)
{
    const CourseDocument::BestScore before = CourseDocument::bestScore(doc);
    CourseDocument::setBestScore(doc, kept(round, before, Numbers::toInt32(before.Score)));
    const CourseDocument::BestScore after = CourseDocument::bestScore(doc);
    return after.Name != before.Name || after.Score != before.Score || after.Date != before.Date;
}

}

QString section(int builtInNumber)
{
    return builtInNumber == 1 ? QStringLiteral("BestScore") : QStringLiteral("BestScorePro");
}

QString defaultDate(const QString &section)
{
    return section == QLatin1String("BestScore") ? QStringLiteral("2/11/1973") : QStringLiteral("8/24/1975");
}

int readStored(Texts &texts)
{
    if (Module1::PlayingBuiltIn)
        return readRecord(preferences(), currentSection(), texts);
    const QDomDocument course = storedCourse();
    if (!hasRecord(course))
        return NoScore;
    const CourseDocument::BestScore stored = CourseDocument::bestScore(course);
    texts.name = stored.Name;
    texts.date = stored.Date;
    return Numbers::toInt32(stored.Score);
}

void takeNewBest(Texts &texts, int best, const QString &today)
{
    for (int i = 1; i <= Module1::PlayerCount; ++i) {
        const auto &player = Module1::gPlayers.at(size_t(i));
        if (!player)
            continue;
        const int total = player->GetTotalScore();
        if (total < best) {
            best = total;
            texts.name = player->Name;
            texts.date = today;
        }
    }
    texts.score = QString::number(best);
}

Texts roundBest(const QString &today)
{
    Texts best;
    takeNewBest(best, std::numeric_limits<int>::max(), today);
    return best;
}

void store(const Texts &round)
{
    if (Module1::PlayingBuiltIn) {
        // The record as the file holds it now, and the one that stays, in one
        // write under the file's lock: name, score and date go together.
        const QString where = currentSection();
        const bool stored = preferences().ChangePreferences([&](iniClass::Values &values) {
            Texts now;
            const int score = readRecord(values, where, now);
            const CourseDocument::BestScore record = kept(round, {now.name, {}, now.date}, score);
            values.SetPreference(where, QStringLiteral("Name"), record.Name);
            values.SetPreference(where, QStringLiteral("Score"), record.Score);
            values.SetPreference(where, QStringLiteral("Date"), record.Date);
        });
        if (!stored)
            throw std::runtime_error("cannot store the best score in the preferences file");
        return;
    }
    // The course in memory first, then the file as it is on the disk now:
    // another copy of the game may have saved an edit or a better score. Its
    // lock is held from the read until the file is replaced, so that neither
    // save undoes the other.
    keepInDocument(Module1::xmlCourse, round);
    if (Module1::fGameCourse.isEmpty())
        return;
    const FileLock lock(Module1::fGameCourse);
    if (!lock.ok())
        throw std::runtime_error(lock.error().toStdString());
    QDomDocument onDisk;
    QString error;
    if (!CourseDocument::parseFile(Module1::fGameCourse, onDisk, &error))
        throw std::runtime_error(error.toStdString());
    if (keepInDocument(onDisk, round)
        && !AtomicFile::write(Module1::fGameCourse, CourseDocument::serialize(onDisk), &error))
        throw std::runtime_error(error.toStdString());
}

QString viewMessage()
{
    if (Module1::PlayingBuiltIn) {
        const QString where = currentSection();
        iniClass &ini = preferences();
        QString value;
        QString message;
        message += ini.GetPreference(where, QStringLiteral("Name"), value) > 0 ? QStringLiteral("Golfer: ") + value + CR
                                                                              : QStringLiteral("Golfer Unknown") + CR;
        message += ini.GetPreference(where, QStringLiteral("Score"), value) > 0
                       ? QStringLiteral("Score: ") + QString::number(Numbers::toInt32(value)) + CR
                       : QStringLiteral("Score Unknown") + CR;
        message += ini.GetPreference(where, QStringLiteral("Date"), value) > 0 ? QStringLiteral("Date: ") + value
                                                                              : QStringLiteral("No Date");
        return message;
    }
    const QDomDocument course = storedCourse();
    if (!hasRecord(course))
        return QStringLiteral("No Score");
    const CourseDocument::BestScore stored = CourseDocument::bestScore(course);
    return QStringLiteral("Golfer: ") + stored.Name + CR + QStringLiteral("Score: ")
           + QString::number(Numbers::toInt32(stored.Score)) + CR + QStringLiteral("Date: ") + stored.Date;
}

}
