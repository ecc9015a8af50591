/*
 * Helpers shared across the game. Several of them work with cMusicThread: PlayMusic queues a
 * request, and YieldToMusic drains the queue. Rotate90C and WaitPast call YieldToMusic inside
 * their loops, so music keeps up while they hold the event loop.
 */
#include "app/Module1.h"

#include "ui/Menus.h"
#include "app/cMusicThread.h"
#include "app/iniClass.h"
#include "media/Audio.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace Module1 {

void ShowMessageBox(const QString &message, int icon)
{
    DialogRequest request;
    request.icon = icon;
    request.message = message;
    request.actionCaption = QStringLiteral("Close Message");
    request.alternateCaption.clear();
    request.cancelCaption.clear();
    Dialogs::instance().ask(request);
}

QString CoursesFolderItem()
{
    const QString documents = Folders::documents();
    if (documents.isEmpty())
        throw std::runtime_error("there is no documents folder");
    const QString game = documents + QStringLiteral("/Quillmere Rira-Vira");
    // A missing game folder gives the empty text rather than a path that does not exist, and
    // nothing is created.
    if (!QFileInfo(game).isDir())
        return {};
    return game + QStringLiteral("/Courses");
}

PicturePtr Rotate90C(const PicturePtr &source)
{
    if (!source || source->isNull())
        throw std::invalid_argument("Rotate90C: no picture to turn");
    const int w = source->width();
    const int h = source->height();
    // The result swaps width and height: a 30 x 20 source gives a 20 x 30 picture.
    PicturePtr result = Picture::create(h, w);
    // Read every pixel as 32-bit colour from a working copy of the source.
    PicturePtr working = Picture::create(w, h);
    working->drawPicture(*source, 0, 0);
    const QImage &in = working->image();
    QImage &out = result->mutableImage();
    uchar *outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();

    // 8 x 8 blocks; result(Y + dy, X + dx) = source(X + dx, h - 1 - (Y + dy)).
    for (int Y = 0; Y <= h - 1; Y += 8) {
        const int rows = std::min(8, h - Y);
        for (int X = 0; X <= w - 1; X += 8) {
            const int cols = std::min(8, w - X);
            for (int dy = 0; dy < rows; ++dy) {
                // Output column Y + dy takes its pixels from source row h - 1 - (Y + dy); for h =
                // 20, result column 0 reads source row 19.
                const auto *src = reinterpret_cast<const QRgb *>(in.constScanLine(h - 1 - (Y + dy)));
                const int column = Y + dy;
                for (int dx = 0; dx < cols; ++dx)
                    reinterpret_cast<QRgb *>(outBits + (X + dx) * outStride)[column] = src[X + dx];
            }
            // Music requests are served after each 8 x 8 block and after each band of eight rows,
            // so a large picture does not stall the music.
            YieldToMusic();
        }
        YieldToMusic();
    }
    return result;
}

void ToggleSoundsUsage()
{
    QAction *item = Menus::item(QStringLiteral("mnuSounds"));
    // A missing menu item counts as unchecked, so sounds are turned off and stored as "0".
    const bool on = item && item->isChecked();
    if (myINI)
        myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("UseSounds"),
                             on ? QStringLiteral("1") : QStringLiteral("0"));
    UseSounds = on;
    AudioOutput::instance().setEffectsOn(on);
}

void PlayMusic(int index)
{
    cMusicThread run;
    run.index = index;
    run.Run();
}

void YieldToMusic()
{
    if (cMusicThread::hasPending())
        cMusicThread::runPending();
}

void WaitPast(int64_t start, int64_t period)
{
    Clock &clock = Clock::instance();
    const int64_t early = Clock::wakeEarly(period);
    // The clock is read again after each sleep, and the loop ends only when more than period
    // microseconds have passed. For example, start 1000 and period 500 end at 1501 or later.
    while (clock.microseconds() - start <= period) {
        clock.sleepUntil(start + period + 1, early);
        YieldToMusic();
    }
}

}
