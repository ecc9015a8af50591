#pragma once
// The game's two file types, declared once at start-up.
#include <QString>

namespace FileTypes {

struct FileType
{
    QString name;       // display name
    QString extension;  // with its dot
    QString macType;    // four-character type code
    QString macCreator; // four-character creator code
    // A file-dialog filter such as "MOV (*.mov)".
    QString filter() const { return name + QStringLiteral(" (*") + extension + u')'; }
};

inline FileType pSavedDezeCourse;
inline FileType pMOV;

// Fills the two records; runs before the application object exists.
void _Initialize();
// The movie file type (the replay export passes it to its save dialog).
const FileType &MOV();

}
