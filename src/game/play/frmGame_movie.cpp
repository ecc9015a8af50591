// "Save Replay as Movie": the golfer's shots on the hole as a 500 x 400 movie
// at 40 frames per second, one frame per recorded ball position, each frame
// the whole hole with the ball on it. The movie is held by the hidden frmQT
// while it is written; it is written to a work file that becomes the chosen
// file only when the movie is complete, so a cancelled or failed export
// leaves nothing behind and harms no file it was to replace.
#include "game/play/frmGame.h"

#include "app/FileTypes.h"
#include "app/Module1.h"
#include "assets/Assets.h"
#include "game/play/Replay.h"
#include "game/play/cPictureButton.h"
#include "game/play/frmQT.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "media/MovieWriter.h"

#include <QDir>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int BannerAsideX = 600;

QString currentGolferName()
{
    const int n = Module1::CurrentPlayer;
    if (n < 1 || size_t(n) >= Module1::gPlayers.size() || !Module1::gPlayers[size_t(n)])
        return {};
    return Module1::gPlayers[size_t(n)]->Name;
}

// The white ball, white left out.
QImage movieBall()
{
    const PicturePtr pball = Assets::pball();
    if (!pball || pball->isNull())
        return {};
    PicturePtr ball = Picture::create(pball->width(), pball->height());
    ball->drawPicture(*pball, 0, 0);
    ball->setTransparent(1);
    return ball->drawable();
}

}

bool frmGame::_mnuSaveMovie_Action()
{
    doingReplay = true;
    const int bannerX = field.sScore ? field.sScore->X : 0;
    if (field.sScore)
        field.sScore->X = BannerAsideX;
    // The export only shows the path: the ball goes back where it stands.
    ReplayBall replayBall(*this, BallAfterReplay::WhereItStood);
    QImage frame(ReplayMovie::Width, ReplayMovie::Height, QImage::Format_RGB32);

    // The movie, its track and its compression; any stop skips the frames.
    frmQT *holder = nullptr;
    bool ready = false;
    // The menu offered the item on the movie library's presence alone; the
    // full check is made now, and a failed one keeps the item disabled.
    if (!MovieWriter::isAvailable()) {
        Dialogs::instance().msgBox(QStringLiteral("Unable to create movie."));
    } else {
        const FileTypes::FileType &type = FileTypes::MOV();
        const QString suggested = ReplayMovie::suggestedFileName(Module1::CurrentHole, currentGolferName());
        const QString path = Dialogs::instance().saveFile(QStringLiteral("Save Replay as Movie"),
                                                          QDir(Folders::documents()).filePath(suggested),
                                                          type.filter());
        if (!path.isEmpty()) {
            holder = frmQT::instance();
            holder->m = std::make_unique<MovieWriter>();
            if (!holder->m->create(path)) {
                Dialogs::instance().msgBox(QStringLiteral("Unable to create movie."));
            } else if (!holder->m->addVideoTrack(ReplayMovie::Width, ReplayMovie::Height,
                                                 ReplayMovie::FramesPerSecond)) {
                Dialogs::instance().msgBox(QStringLiteral("Unable to create video track."));
            } else {
                holder->vt = holder->m.get();
                if (holder->vt->chooseCompression())
                    ready = true;
                else if (!holder->vt->errorString().isEmpty()) // failed rather than cancelled
                    Dialogs::instance().msgBox(QStringLiteral("Unable to create video track."));
            }
        }
    }

    const QImage ball = movieBall();

    if (ready) {
        cTVButton1->setEnabled(false);
        cTVButton1->Refresh();
        cBallButton1->setEnabled(false);
        cBallButton1->Refresh();
        repaint();

        // A copy: nothing during the export may change the path it walks.
        const std::vector<int> list = mHoleHistory;
        bool written = true;
        int c = 0;
        for (size_t i = 0; written && i + 1 < list.size(); i += 2) {
            if (c >= ReplayMovie::FramesPerObjectStep) {
                AnimateMiscObjects();
                c = 0;
            }
            ++c;
            replayBall.moveTo(list[i], list[i + 1]);
            field.SpriteSurface1.Update();
            // A hole without its grass picture must not show the last frame through.
            frame.fill(Qt::white);
            {
                QPainter g(&frame);
                DrawMiniScreen(&g, true);
                if (!ball.isNull())
                    g.drawImage(list[i], list[i + 1], ball);
            }
            written = holder->vt->appendFrame(frame);
            Module1::YieldToMusic();
        }
        replayBall.end();
        field.SpriteSurface1.Present();
        // The movie becomes the chosen file only now; a movie without frames
        // is a movie too.
        if (!written || !holder->m->finish())
            Dialogs::instance().msgBox(QStringLiteral("Unable to create movie."));

        cTVButton1->setEnabled(true);
        cTVButton1->Refresh();
        cBallButton1->setEnabled(true);
        cBallButton1->Refresh();
        repaint();
    }

    doingReplay = false;
    if (field.sScore)
        field.sScore->X = bannerX;
    Timer5->setSingleShot(true);
    Timer5->start();
    CloseMovieHolder();
    return false;
}

void frmGame::CloseMovieHolder()
{
    // Closing drops an unfinished movie with its work file.
    if (frmQT *holder = frmQT::existing()) {
        holder->release();
        holder->close();
    }
}
