#include "game/play/BestScore.h"

#include "app/Module1.h"
#include "app/iniClass.h"
#include "game/play/CourseReading.h"
#include "platform/AtomicFile.h"
#include "platform/Numbers.h"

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
    if (Module1::PlayingBuiltIn) {
        const QString where = currentSection();
        iniClass &ini = preferences();
        QString value;
        texts.name = ini.GetPreference(where, QStringLiteral("Name"), value) > 0 ? value : QStringLiteral("Unknown");
        const int best = ini.GetPreference(where, QStringLiteral("Score"), value) > 0 ? Numbers::toInt32(value) : NoScore;
        texts.date = ini.GetPreference(where, QStringLiteral("Date"), value) > 0 ? value : defaultDate(where);
        return best;
    }
    const QDomElement record = CourseReading::bestScore(Module1::xmlCourse);
    if (record.isNull())
        return NoScore;
    texts.name = CourseReading::textOf(CourseReading::elementChild(record, 0));
    const int best = Numbers::toInt32(CourseReading::textOf(CourseReading::elementChild(record, 1)));
    texts.date = CourseReading::textOf(CourseReading::elementChild(record, 2));
    return best;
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

void store(const Texts &texts)
{
    if (Module1::PlayingBuiltIn) {
        const QString where = currentSection();
        iniClass &ini = preferences();
        ini.SetPreference(where, QStringLiteral("Name"), texts.name);
        ini.SetPreference(where, QStringLiteral("Score"), texts.score);
        ini.SetPreference(where, QStringLiteral("Date"), texts.date);
        return;
    }
    const QDomElement record = CourseReading::bestScore(Module1::xmlCourse);
    if (record.isNull())
        throw std::runtime_error("the course has no best score");
    CourseReading::setTextOf(CourseReading::elementChild(record, 0), texts.name);
    CourseReading::setTextOf(CourseReading::elementChild(record, 1), texts.score);
    CourseReading::setTextOf(CourseReading::elementChild(record, 2), texts.date);
    if (Module1::fGameCourse.isEmpty())
        return;
    QString error;
    if (!AtomicFile::write(Module1::fGameCourse, Module1::xmlCourse.toString(-1).toUtf8(), &error))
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
    const QDomElement record = CourseReading::bestScore(Module1::xmlCourse);
    if (record.isNull())
        return QStringLiteral("No Score");
    return QStringLiteral("Golfer: ") + CourseReading::textOf(CourseReading::elementChild(record, 0)) + CR
           + QStringLiteral("Score: ")
           + QString::number(Numbers::toInt32(CourseReading::textOf(CourseReading::elementChild(record, 1)))) + CR
           + QStringLiteral("Date: ") + CourseReading::textOf(CourseReading::elementChild(record, 2));
}

}
