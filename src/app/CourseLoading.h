#pragma once
// Loading the course chosen in the party window for the next round: a course
// file, or one of the two built-in course texts, becomes Module1::xmlCourse,
// and Module1::fGameCourse, PlayingBuiltIn and BuiltInCourseNumber record
// where it came from. The four change together and only when the course
// loaded: on any failure the current course stays current.
#include <QString>
#include <QStringList>
#include <functional>

class QDomDocument;

struct BuiltInCourseTexts
{
    std::function<QString()> standard; // "Quillmere Rira-Vira Course", number 1
    std::function<QString()> pro;      // "Quillmere Rira-Vira Pro", number 2
};

// A refusal's message with what was wrong on a second line, begun with a
// capital; the message alone when `why` is empty. Every road to a round that
// refuses a course says why this way: the party window, the designer's test
// play and a machine joining a network round. A course file's name, when
// given, opens that line ("bad.vmg: Hole 3: ..."), so the player knows which
// file it is; it stands alone there when nothing more is known.
QString withReason(const QString &message, QString why, const QString &fileName = {});

// Whether the course file at `path`, parsed into `doc`, is a course to play.
// One that is not (without the 18 holes, pars and best score a round reads
// from its start) is refused as the party window refuses it: "Error loading
// course." over the file's name and what is wrong, with the warning icon (2).
// The designer's test play refuses its course file the same way.
bool acceptCourseFileForPlay(const QDomDocument &doc, const QString &path);

// The texts of the asset catalog (Assets::democourse and democoursepro).
BuiltInCourseTexts builtInCourseTexts();

// Loads row `row` of the party window's course pop-up, which has `rowCount`
// rows: one per entry of `files` (course file paths, row i is files[i]),
// then the pro course, then the standard course as the last row. The
// built-in rows are told by their position from the end, never by text.
//
// A text that does not parse, or a row with no course behind it, shows
// "Error in frmPlayers.LoadCourse" (icon 1). A document that parses but is
// no playable course shows the row's own message (icon 2): "Error loading
// course.", "Error using built in pro course." or "Error using built in
// course.". Either message says on a second line what was wrong, when that
// is known, after the name of the course file of a file row. True when the
// course was loaded.
bool LoadCourse(int row, int rowCount, const QStringList &files,
                const BuiltInCourseTexts &texts = builtInCourseTexts());
