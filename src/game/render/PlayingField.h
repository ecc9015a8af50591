#pragma once
// The game window's playing field, without the window: the 500 x 400 sprite
// surface, the round's fixed sprites, grass backdrops and golfer poses, the
// hole's object lists, and the set-up that lays a hole of the course being
// played out on the field.
//
// The game window owns one PlayingField, shows `SpriteSurface1` through a
// SpriteView and wires its controls to the hooks below. Members carry the
// game window's own names, so the window's code reads as the rules are told:
//
//   myBoards, myRocks, mySand, myHills, myMisc, myClipart
//       the hole's object lists; entry i of each is the same object as entry
//       i of the sprite lists sBoards, sRocks, sSand, sHills, sMisc, sClipart.
//   myMiscPictIndex   animation frame (from 1) of each animated object;
//                     always one entry per entry of myMisc.
//   sBall, sHole, sScore
//                     the ball, the cup and the score banner.
//   sMat, sText, sLine, sOOB, sPBar, sTurbo
//                     tee mat, hole-text box, aim line, out-of-bounds/water
//                     banner, power bar, turbo indicator.
//   myText            the hole's text as stored.
//   FirstTextLoadBug  skips the hole text once in a test play (set true when
//                     the window opens and by the designer's test play).
//   StaticText2       the par label's text, set by every hole set-up.
//   mGrass, mGrassIndex   the four grass backdrops (1 to 4) and the chosen one.
//   pGolfer           golfer poses [pose 0-4][player slot 0-3], masks applied
//                     as the pictures' alpha.
//   PopupMenu2        the hidden hole selector: its rows and ListIndex;
//                     assigning ListIndex (setPopupMenu2ListIndex) runs
//                     PopupMenu2_Change synchronously, every time.
//   Timer1            removes the out-of-bounds banner 3.5 s after a penalty.
#include "app/Records.h"
#include "course/CourseDocument.h"
#include "platform/Picture.h"
#include "platform/SpriteSurface.h"

#include <QDomElement>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

class PlayingField
{
public:
    PlayingField();
    ~PlayingField();
    PlayingField(const PlayingField &) = delete;
    PlayingField &operator=(const PlayingField &) = delete;

    // ---- The field ---------------------------------------------------------
    SpriteSurface SpriteSurface1 {500, 400};

    // ---- The hole's object lists --------------------------------------------
    std::vector<std::shared_ptr<cboard>> myBoards;
    std::vector<std::shared_ptr<cboard>> myRocks;
    std::vector<std::shared_ptr<cboard>> mySand;
    std::vector<std::shared_ptr<cboard>> myHills;
    std::vector<std::shared_ptr<cboard>> myMisc;
    std::vector<std::shared_ptr<cboard>> myClipart;
    std::vector<int> myMiscPictIndex;

    // ---- The hole's sprites, one per entry of the object lists ---------------
    std::vector<SpritePtr> sBoards;
    std::vector<SpritePtr> sRocks;
    std::vector<SpritePtr> sSand;
    std::vector<SpritePtr> sHills;
    std::vector<SpritePtr> sMisc;
    std::vector<SpritePtr> sClipart;

    // ---- Sprites of the round -----------------------------------------------
    SpritePtr sBall;
    SpritePtr sHole;
    SpritePtr sScore;
    SpritePtr sMat;
    SpritePtr sText;
    SpritePtr sLine;
    SpritePtr sOOB;
    SpritePtr sPBar;
    SpritePtr sTurbo;

    QString myText;
    bool FirstTextLoadBug = true;
    QString StaticText2;

    // ---- Round pictures -----------------------------------------------------
    std::array<PicturePtr, 5> mGrass {};
    int mGrassIndex = 0;
    std::array<std::array<PicturePtr, 5>, 6> pGolfer {};

    // ---- Hole selector ------------------------------------------------------
    static constexpr int HoleCount = 18;
    // "Hole #1" to "Hole #18".
    static QStringList PopupMenu2Rows();
    int PopupMenu2ListIndex() const { return m_listIndex; }
    // Whether a hole that cannot be built is reported by this build.
    enum class BrokenHole { Reported, Quiet };
    // Assigns the selector's ListIndex (-1 to 17; other values are ignored)
    // and builds the hole, also when the value does not change. A Quiet
    // build is one of a hole already built, and reported, for this turn.
    void setPopupMenu2ListIndex(int index, BrokenHole broken = BrokenHole::Reported);

    // ---- Operations ---------------------------------------------------------
    // The hole set-up: builds hole ListIndex + 1 of Module1::xmlCourse.
    // Reports its own failures ("Error changing hole") and never throws.
    void PopupMenu2_Change();
    // Once per round, before the first hole: the fixed sprites, backdrops and
    // golfer poses. Reports its own failures ("Error loading graphics.").
    void LoadGraphics();
    // A 32-bit copy of pic, white transparent; throws for a missing picture.
    static PicturePtr p2tx(const PicturePtr &pic);
    // The banners share one picture (pOOB): out of bounds in rows 0 to 46,
    // water in rows 47 to 93. One 500 x 47 band of it, white where the
    // picture is missing.
    static constexpr int OutOfBoundsBand = 0;
    static constexpr int WaterBand = 47;
    static PicturePtr bannerBand(int top);
    // The 200 x 80 hole-text box: the text-holder picture (when there is
    // one) with `text` wrapped on it in near-white, first baseline at y 21.
    static PicturePtr textBox(const QString &text);
    // Draws wall myBoards[index] into g relative to (x0, y0); a negative index
    // draws nothing; an index past the list or no context throws.
    void DrawBoard(QPainter *g, int index, int x0, int y0);
    // Puts the ball sprite on a random spot of the tee area, in the current
    // player's colour. Throws when there is no ball sprite or ball picture.
    void PlaceBall();
    // After each move of the ball: out of the field costs a stroke, shows the
    // banner and puts the ball back just inside (onBallClamped may then move
    // it elsewhere, before the field is updated).
    void Check4BallOffBoard();
    void Timer1_Action();
    // Draws the current golfer pose into the golfer panel (through AniGolfer).
    void Canvas2_Paint(QPainter *g);
    // The end of a round: closes the field's sprites and empties the hole's
    // object lists and text.
    void CleanUpAfterGame();
    // Hands the cube view its starting front face (a black 500 x 400 picture)
    // through the cubeFrontFace hook; nothing happens until the cube view
    // sets that hook.
    void setUpCubeFrontFace();

    QTimer Timer1;

    // ---- Hooks the game window fills --------------------------------------
    std::function<void()> UpdatePlayerInfo;                // shows strokes and name
    std::function<void(QPainter *)> AniGolfer;             // draws the golfer pose
    std::function<void(const PicturePtr &)> cubeFrontFace; // the cube view's front face
    std::function<void()> onOutOfBoundsStroke;             // after the out-of-bounds penalty stroke
    std::function<void()> onBallClamped;                   // the ball was just put back inside the field
    std::function<void(int)> onPopupMenu2ListIndex;        // the selector's ListIndex was assigned

private:
    // The hole set-up takes the hole from the course document's reader, part
    // by part (HoleBuilder), and builds each part as it arrives.
    class HoleBuilder;
    void buildHole(const QDomElement &hole);
    void buildWall(int i, const CourseDocument::Wall &wall);
    void buildRock(int i, const CourseDocument::ItemRead &item);
    void buildSand(int i, const CourseDocument::ItemRead &item);
    void buildHill(int i, const CourseDocument::ItemRead &item);
    void buildMisc(int i, const CourseDocument::ItemRead &item);
    void startMisc();
    void buildClipart(int i, const CourseDocument::ItemRead &item);
    void buildHoleText(const QString &text);
    void loadGraphics();

    void buildListedHole(BrokenHole broken);
    int m_listIndex = -1;
};
