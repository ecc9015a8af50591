#pragma once
// "Test Hole" of the designer: the course as saved in its file is played at
// once, one golfer on the hole being edited, in the game window over the
// designer's place; the game window hands back to the designer when the ball
// has dropped (frmGame::ShowDesignerAt).
//
// The designer stays in front, with a message, whenever the hole cannot be
// played: the save the author asked for failed, the course file cannot be
// read or is no playable course, or the game window could not set up.
class frmDesign;

namespace TestPlay {

void playnow_Action(frmDesign &designer);

}
