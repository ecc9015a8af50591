// Draws every picture, synthesizes every sound effect and music track, and
// writes the two built-in courses of the game.
//   vira_artgen <resources folder> <music folder> <contact sheet .png>
#include "Canvas.h"
#include "Generators.h"

#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <cstdio>

namespace {

// Prints the message prefixed with the tool name to stderr and returns 1, so callers can return it
// straight from main as the exit code.
int fail(const QString &message)
{
    std::fprintf(stderr, "vira_artgen: %s\n", qPrintable(message));
    return 1;
}

}

int main(int argc, char **argv)
{
    // Selects the offscreen platform so the tool can run without a display, unless the caller
    // already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so four entries mean exactly three paths.
    if (args.size() != 4)
        return fail(QStringLiteral("usage: vira_artgen <resources folder> <music folder> <contact sheet>"));
    const QString resources = args[1];
    const QString music = args[2];
    const QString sheet = args[3];
    if (!QDir().mkpath(resources) || !QDir().mkpath(music))
        return fail(QStringLiteral("cannot create the output folders"));

    Art::Jobs jobs;
    Art::addInterfacePictures(jobs);
    Art::addGolferPictures(jobs);
    Art::addFieldPictures(jobs);
    Art::addAnimatedPictures(jobs);
    Art::addClipartPictures(jobs);

    // A duplicate file name is rejected because its second save would silently overwrite the first
    // picture.
    QSet<QString> seen;
    for (const Art::PictureJob &job : jobs) {
        if (seen.contains(job.file))
            return fail(QStringLiteral("picture drawn twice: ") + job.file);
        seen.insert(job.file);
        if (job.image.isNull())
            return fail(QStringLiteral("picture not drawn: ") + job.file);
        // Flattens to RGB32 before saving as BMP, dropping any alpha channel.
        const QImage flat = job.image.convertToFormat(QImage::Format_RGB32);
        if (!flat.save(resources + u'/' + job.file, "BMP"))
            return fail(QStringLiteral("cannot write ") + job.file);
    }

    QString error;
    // Evaluation stops at the first step that fails, so the later outputs are not written and that
    // step's message is reported.
    if (!Art::writeSounds(resources, &error) || !Art::writeCourses(resources, &error)
        || !Art::writeMusic(music, &error))
        return fail(error);

    // The contact sheet is written last, only after every picture, sound, course and track
    // succeeded.
    if (!Art::contactSheet(jobs).save(sheet, "PNG"))
        return fail(QStringLiteral("cannot write the contact sheet"));
    std::printf("vira_artgen: %d pictures written\n", int(jobs.size()));
    return 0;
}
