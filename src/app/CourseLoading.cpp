#include "app/CourseLoading.h"

#include "app/Module1.h"
#include "assets/Assets.h"
#include "course/CourseDocument.h"

#include <QFileInfo>

namespace {

// A document that parses but is no course to play is refused with the
// message of where it came from and the warning icon. A hole that cannot be
// built is not looked for here: the round reports it when it comes to that
// hole.
bool acceptForPlay(const QDomDocument &doc, const QString &refusal, const QString &fileName)
{
    QString why;
    if (CourseDocument::checkCourse(doc, &why))
        return true;
    Module1::ShowMessageBox(withReason(refusal, why, fileName), 2);
    return false;
}

QString courseFileRefusal()
{
    return QStringLiteral("Error loading course.");
}

} // namespace

bool acceptCourseFileForPlay(const QDomDocument &doc, const QString &path)
{
    return acceptForPlay(doc, courseFileRefusal(), QFileInfo(path).fileName());
}

BuiltInCourseTexts builtInCourseTexts()
{
    return {[] { return Assets::democourse(); }, [] { return Assets::democoursepro(); }};
}

QString withReason(const QString &message, QString why, const QString &fileName)
{
    why = why.trimmed();
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    if (!fileName.isEmpty())
        why = why.isEmpty() ? fileName : fileName + QStringLiteral(": ") + why;
    if (why.isEmpty())
        return message;
    return message + u'\n' + why;
}

bool LoadCourse(int row, int rowCount, const QStringList &files, const BuiltInCourseTexts &texts)
{
    const QString raised = QStringLiteral("Error in frmPlayers.LoadCourse");
    const bool standard = row >= 0 && row == rowCount - 1;
    const bool pro = row >= 0 && row == rowCount - 2;

    QDomDocument doc;
    bool parsed = false;
    QString path;
    QString fileName; // of a file row: the reason names it
    QString noCourse;
    QString why;
    if (standard || pro) {
        const auto &source = standard ? texts.standard : texts.pro;
        noCourse = standard ? QStringLiteral("Error using built in course.")
                            : QStringLiteral("Error using built in pro course.");
        parsed = source && CourseDocument::parse(source(), doc, &why);
    } else {
        if (row < 0 || row >= files.size()) {
            Module1::ShowMessageBox(raised, 1);
            return false;
        }
        path = files.at(row);
        fileName = QFileInfo(path).fileName();
        noCourse = courseFileRefusal();
        parsed = CourseDocument::parseFile(path, doc, &why);
    }
    if (!parsed) {
        Module1::ShowMessageBox(withReason(raised, why, fileName), 1);
        return false;
    }
    if (!acceptForPlay(doc, noCourse, fileName))
        return false;
    Module1::xmlCourse = doc;
    if (standard || pro) {
        Module1::PlayingBuiltIn = true;
        Module1::BuiltInCourseNumber = standard ? 1 : 2;
    } else {
        Module1::fGameCourse = path;
        Module1::PlayingBuiltIn = false;
        Module1::BuiltInCourseNumber = 0;
    }
    return true;
}
