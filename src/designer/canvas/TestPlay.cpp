/*
 * Runs the designer's Test Hole command. It first makes sure the hole has been saved, then
 * reparses the saved course file, sets the game globals for one player on the edited hole, and
 * shows the game window over the designer's place. The helpers place the game window, reset the
 * current player's score, wait for the game window's first set-up, and give frmGame a way to show
 * the designer again. Failures while finding or reading the file are thrown as runtime_error and
 * end as a single message box.
 */
#include "designer/canvas/TestPlay.h"

#include "app/CourseLoading.h"
#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "app/CourseFolder.h"
#include "designer/window/frmDesign.h"
#include "game/play/frmGame.h"
#include "platform/Dialogs.h"
#include "platform/SpriteSurface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <stdexcept>

namespace TestPlay {

namespace {

void placeOverDesigner(frmGame *game, const frmDesign &designer)
{
    game->show();
    game->setPlaySize(500, 400);
    game->moveContentTo(designer.contentLeft(), designer.contentTop());
    game->raise();
    game->activateWindow();
}

void clearScore()
{
    // at() throws out_of_range when CurrentPlayer is past the list, and the caller's catch turns
    // that into the error message; an empty slot gets a new player so its score can be cleared.
    auto &player = Module1::gPlayers.at(size_t(Module1::CurrentPlayer));
    if (!player)
        player = std::make_shared<cPlayer>();
    player->ClearScore();
}

// The first test play of a run opens the game window, whose one-shot start
// timer sets it up. The wait ends when the set-up is done, or when it ran
// (the timer has fired) and failed, which it has reported itself.
bool waitForSetUp(frmGame *game)
{
    // The timer is started only if it is not already pending, so a set-up that is under way is not
    // restarted.
    if (!Module1::openedGameForm && !game->Timer3->isActive())
        game->Timer3->start();
    while (!Module1::openedGameForm) {
        // An inactive timer while openedGameForm is still false means the set-up has run and
        // failed.
        if (!game->Timer3->isActive())
            return false;
        // Each turn waits up to 50 ms for events so that the timer can fire, and keeps the music
        // going.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        Module1::YieldToMusic();
    }
    return true;
}

void showDesignerAt(int left, int top)
{
    frmDesign *designer = frmDesign::existing();
    if (!designer)
        return;
    designer->moveContentTo(left, top);
    designer->show();
    designer->raise();
    designer->activateWindow();
}

} // namespace

void playnow_Action(frmDesign &d)
{
    Module1::GlobalErrorMSG = QStringLiteral("PlayNow.Action");
    // A changed or never-saved hole must be saved first; any answer other than the action button
    // ends the command.
    if (d.isDirty || d.SaveName.isEmpty()) {
        DialogRequest question;
        question.icon = 3;
        question.message = QStringLiteral("You may only play saved holes. Would you like to save the hole now?");
        question.actionCaption = QStringLiteral("Save Changes and Play");
        question.alternateCaption.clear();
        question.cancelCaption = QStringLiteral("Don't Save");
        if (Dialogs::instance().ask(question) != DialogButton::Action)
            return;
        // A failed save has said why; the old file is not what the author asked to play.
        if (!d.mSave())
            return;
    }

    try {
        const int row = d.pmHoleNumber->currentIndex();
        const QString folder = CourseFolder::folder();
        // currentIndex is -1 when no hole is selected; the save name must lie directly in the
        // course folder.
        if (row < 0 || folder.isEmpty() || !CourseFolder::liesDirectlyIn(folder, d.SaveName))
            throw std::runtime_error("no course file to play");
        const QString path = QDir(folder).absoluteFilePath(d.SaveName);
        QDomDocument course;
        if (!CourseDocument::parseFile(path, course))
            throw std::runtime_error("the course file does not parse");
        // Refused as the party window refuses it: the same words and icon.
        if (!acceptCourseFileForPlay(course, path))
            return;

        Module1::PlayerCount = 1;
        Module1::CurrentPlayer = 1;
        // Holes are numbered from 1, so row 0 plays hole 1.
        Module1::CurrentHole = row + 1;
        Module1::xmlCourse = course;
        Module1::fGameCourse = path;
        Module1::PlayingBuiltIn = false;
        Module1::playTestHole = true;
        frmGame::ShowDesignerAt = showDesignerAt;

        frmGame *game = frmGame::instance();
        // A game window opened earlier is reused by calling WasTimer3 at once; the first time, the
        // window's own Timer3 does the set-up and this code waits for it.
        if (Module1::openedGameForm) {
            placeOverDesigner(game, d);
            game->ShowType = 1;
            clearScore();
            if (game->sText)
                game->sText->Close();
            game->FirstTextLoadBug = true;
            game->WasTimer3();
        } else {
            placeOverDesigner(game, d);
            game->ShowType = 1;
            // The failure has already been reported; the game window is hidden and the designer
            // stays shown.
            if (!waitForSetUp(game)) {
                game->hide();
                return;
            }
            clearScore();
        }

        game->setPopupMenu2ListIndex(row);
        // Holes 1 to 9 show the front nine; e.g. row 9 is hole 10, which shows the back nine.
        frmGame::setFrontNineShown(Module1::CurrentHole < 10);
        game->UpdateScoreCard(1);
        // The designer is hidden only after every step has succeeded.
        d.hide();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error attempting to test hole."), 1);
    }
}

}
