/*
 * Fills the game's two file-type records and returns the movie record on request.
 */
#include "app/FileTypes.h"

namespace FileTypes {

void _Initialize()
{
    pSavedDezeCourse = {QStringLiteral("Saved Vira Course"), QStringLiteral(".vmg"), QStringLiteral("TEXT"),
                        QStringLiteral("VMKG")};
    pMOV = {QStringLiteral("MOV"), QStringLiteral(".mov"), QStringLiteral("MooV"), QStringLiteral("TVOD")};
}

const FileType &MOV()
{
    // An empty extension means the records were never filled.
    if (pMOV.extension.isEmpty())
        _Initialize();
    return pMOV;
}

}
