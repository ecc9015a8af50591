#pragma once
// The generator's parts besides the pictures: sound effects, music tracks,
// built-in courses and the contact sheet of every picture.
#include "Canvas.h"

#include <QString>

namespace Art {

// Writes the sound effects (.wav) into `folder`; false with `error` set on failure.
bool writeSounds(const QString &folder, QString *error);
// Writes the music tracks (.mp3) into `folder`.
bool writeMusic(const QString &folder, QString *error);
// Writes the two built-in course texts into `folder`.
bool writeCourses(const QString &folder, QString *error);
// One labelled picture of every picture, for people to look at.
QImage contactSheet(const Jobs &jobs);

}
