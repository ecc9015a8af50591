#pragma once
// A playing field ready for tests and benchmarks, without the game's art:
// a temporary resources folder with small pictures of our own for every
// asset the field asks for, the object picture tables filled with plain
// pictures whose colours tell the kind, four players, recording dialogs and
// audio, and a seeded random source. Header-only, so benchmarks can use it.
#include "app/Module1.h"
#include "assets/Assets.h"
#include "media/Audio.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Picture.h"
#include "platform/Services.h"
#include "platform/SpriteSurface.h"
#include "support/RunState.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace FieldTestKit {

// Colour of the top-left cell of an object picture, by family and kind.
inline QRgb kindColour(int family, int kind) { return qRgb(20 + family * 30, 10 + kind * 12, 90); }
// The colour of each ball picture (code 0 to 8).
inline QRgb ballColour(int code) { return qRgb(200, 20 + code * 20, 30); }
// Grass pixels tell their own coordinates.
inline QRgb grassPixel(int x, int y) { return qRgb(x % 251, y % 251, 120); }
inline QRgb golferPixel(int x, int y) { return qRgb(1 + x % 250, 1 + y % 250, 7); }

inline PicturePtr solid(int w, int h, QRgb colour, int transparent = 0)
{
    PicturePtr picture = Picture::create(w, h);
    picture->mutableImage().fill(colour);
    picture->setTransparent(transparent);
    return picture;
}

// A sheet of cells, each filled with its own shade; the first cell has kindColour.
inline PicturePtr sheet(int family, int kind, int cellW, int cellH, int columns, int rows)
{
    PicturePtr picture = Picture::create(cellW * columns, cellH * rows);
    QImage &image = picture->mutableImage();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QRgb colour = (r == 0 && c == 0) ? kindColour(family, kind) : qRgb(30 + 10 * (r * columns + c), 140, 60);
            for (int y = 0; y < cellH; ++y)
                for (int x = 0; x < cellW; ++x)
                    image.setPixel(c * cellW + x, r * cellH + y, colour);
        }
    picture->setTransparent(1);
    return picture;
}

inline QString fileOf(const QString &item)
{
    for (const Assets::CatalogEntry &entry : Assets::catalog())
        if (entry.name == item)
            return entry.fileName;
    return item + QStringLiteral(".bmp");
}

class Kit
{
public:
    explicit Kit(uint32_t seed = 7) : random(seed)
    {
        FolderOverrides overrides;
        overrides.documents = dir.path() + QStringLiteral("/Documents");
        overrides.applicationSupport = dir.path() + QStringLiteral("/AppSupport");
        overrides.preferences = dir.path() + QStringLiteral("/Preferences");
        overrides.program = dir.path() + QStringLiteral("/bin");
        overrides.resources = dir.path() + QStringLiteral("/Resources");
        for (const QString &path : {overrides.documents, overrides.applicationSupport, overrides.preferences,
                                    overrides.program, overrides.resources})
            QDir().mkpath(path);
        Folders::setOverrides(overrides);
        resources = overrides.resources;

        QImage grass(500, 500, QImage::Format_RGB32);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x)
                grass.setPixel(x, y, grassPixel(x, y));
        writePicture(QStringLiteral("Grass"), grass);
        QImage golfers(290, 296, QImage::Format_RGB32);
        QImage masks(290, 296, QImage::Format_RGB32);
        for (int y = 0; y < 296; ++y)
            for (int x = 0; x < 290; ++x) {
                golfers.setPixel(x, y, golferPixel(x, y));
                masks.setPixel(x, y, x % 58 < 29 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)); // left half shows
            }
        writePicture(QStringLiteral("AllDeze"), golfers);
        writePicture(QStringLiteral("AllMask"), masks);
        writeSolid(QStringLiteral("pMat"), 40, 40, qRgb(30, 160, 30));
        writeSolid(QStringLiteral("TextHolder"), 200, 80, qRgb(20, 20, 90));
        writeSolid(QStringLiteral("phole"), 12, 12, qRgb(0, 0, 0));
        writeSolid(QStringLiteral("pOOB"), 480, 93, qRgb(180, 0, 0));
        writeSolid(QStringLiteral("pPbar"), 126, 16, qRgb(60, 60, 60));
        writeSolid(QStringLiteral("turbo"), 60, 20, qRgb(250, 120, 0));
        for (int code = 0; code < BallColors::Count; ++code)
            writeSolid(BallColors::pictureName(code), 10, 10, ballColour(code));
        writeWave(QStringLiteral("OutOfBounds"));
        Assets::resetForTests();

        for (int k = 0; k < 10; ++k)
            Module1::pStone[size_t(k)] = solid(30, 20, kindColour(0, k), 1);
        for (int k = 0; k < 6; ++k)
            Module1::pSand[size_t(k)] = solid(40, 30, kindColour(1, k), 1);
        for (int k = 0; k < 9; ++k)
            Module1::pHills[size_t(k)] = solid(50, 50, kindColour(2, k));
        Module1::pMisc[0] = nullptr;
        Module1::pMisc[1] = sheet(3, 1, 40, 40, 3, 2);
        Module1::pMisc[2] = sheet(3, 2, 100, 100, 2, 2);
        Module1::pMisc[3] = sheet(3, 3, 40, 40, 2, 2);
        Module1::pMisc[4] = sheet(3, 4, 20, 25, 5, 1);
        Module1::pMisc[5] = sheet(3, 5, 30, 30, 1, 1);
        Module1::pMisc[6] = sheet(3, 6, 30, 30, 1, 1);
        Module1::pMisc[7] = sheet(3, 7, 20, 20, 1, 1);
        Module1::pMisc[8] = sheet(3, 8, 20, 20, 1, 1);
        Module1::pClipart[0] = nullptr;
        for (int k = 1; k <= 16; ++k)
            Module1::pClipart[size_t(k)] = solid(30, 30, kindColour(4, k), 1);

        resetGameState();
    }

    ~Kit()
    {
        resetGameState();
        Assets::resetForTests();
        Folders::clearOverrides();
    }

    // The run-wide state as the kit's tests start from it: four golfers
    // named "Player 1" to "Player 4", one of them on hole 1, sounds on.
    static void resetGameState()
    {
        RunState::reset();
        for (int i = 1; i <= 4; ++i)
            Module1::gPlayers[size_t(i)]->Name = QStringLiteral("Player %1").arg(i);
        Module1::UseSounds = true;
        Module1::SoundVolume = 70;
    }

    // Makes the course text the current course; false when it does not parse.
    static bool useCourseText(const QString &text)
    {
        QDomDocument document;
        if (!document.setContent(text))
            return false;
        Module1::xmlCourse = document;
        return true;
    }

    void writePicture(const QString &item, const QImage &image) { image.save(resources + u'/' + fileOf(item), "BMP"); }
    void writeSolid(const QString &item, int w, int h, QRgb colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        writePicture(item, image);
    }
    void writeWave(const QString &item)
    {
        QFile file(resources + u'/' + fileOf(item));
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray bytes("RIFF");
            bytes += QByteArray("\x24\x00\x00\x00", 4);
            bytes += "WAVEfmt ";
            bytes += QByteArray("\x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00", 20);
            bytes += "data";
            bytes += QByteArray(4, '\0');
            file.write(bytes);
        }
    }

    QTemporaryDir dir;
    QString resources;
    RecordingDialogs dialogs;
    RecordingAudio audio;
    SeededRandom random;
};

}
