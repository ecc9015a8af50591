#pragma once
// Where the game keeps and finds its files. Tests point every folder at a
// temporary directory through setOverrides().
#include <QString>

struct FolderOverrides
{
    QString documents;
    QString applicationSupport;
    QString preferences;
    QString program;   // the folder that holds the executable (Music/ and Courses/ beside it)
    QString resources; // the Resources folder, beside bin/
};

namespace Folders {
QString documents();
QString applicationSupport();
QString preferences();
QString program();
QString resources();
QString music();       // program()/Music
QString programCourses(); // program()/Courses
void setOverrides(const FolderOverrides &overrides);
void clearOverrides();
}
