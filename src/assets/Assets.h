#pragma once
// The asset catalog: every picture, sound effect and built-in course text of
// the game, one accessor per item, named after the item.
//
// Each item is read from the resources folder (Folders::resources()) at its
// first use and then held for the rest of the run; every call returns the one
// held object, never a copy, so a transparency set by one user holds for all.
//   - A picture that could not be read is tried again at its next use.
//   - A sound effect or a course text is tried once per run, whatever it found.
//   - Some pictures are made white-transparent by their accessor, on the call
//     that loads them (and only then).
// Missing or unreadable files give nullptr (pictures, sounds) or an empty text;
// the catalog reports nothing itself.
#include "media/Audio.h"
#include "platform/Picture.h"

#include <QString>
#include <vector>

namespace Assets {

// ---- Interface pictures -------------------------------------------------
PicturePtr Grass();
PicturePtr SPORTS18();
PicturePtr pFinalScore();
PicturePtr phole();
PicturePtr pPbar();
PicturePtr turbo();
PicturePtr pOpening();
PicturePtr AllMask();
PicturePtr AllDeze();
PicturePtr SPORTS18Flip();
PicturePtr pStatsBackdrop();
PicturePtr pMat();
PicturePtr networkteeblock();
PicturePtr pClub();
PicturePtr SPORTS18nosky();
PicturePtr HostGame();
PicturePtr JoinGame();
PicturePtr helppic();
PicturePtr EasterEggs();
PicturePtr DuffShot();
PicturePtr TextHolder();
PicturePtr Numbers();
PicturePtr Strokes();
PicturePtr HoleInOne();
PicturePtr pOOB();
PicturePtr pPar();
PicturePtr pbogey();
PicturePtr pbirdie();
PicturePtr pEagle();
PicturePtr pPlayGame();
PicturePtr pDesignGame();
PicturePtr pBallButton();
PicturePtr tvButton();
PicturePtr TVScreenMask();
PicturePtr helppic2();
PicturePtr DezeHoleRender();
PicturePtr SPORTS18Dim();
PicturePtr VMKLogo2x1();
PicturePtr Castle16();
PicturePtr gopherpop16();
PicturePtr HillSouthWest16();
PicturePtr littlewater16();
PicturePtr brick16();
PicturePtr pMat16();
PicturePtr phole16();
PicturePtr wall16();
PicturePtr pFrameFlipU();
PicturePtr pFrameL();
PicturePtr pFrameSquare();
PicturePtr pFrameRectVert();
PicturePtr pFrameRectHorz();
PicturePtr pFrameDiamond();
PicturePtr pballaqua();
PicturePtr pballBlack();
PicturePtr pballorange();
PicturePtr pballpurple();
PicturePtr pballred();
PicturePtr pballPink();
PicturePtr pballblue();
PicturePtr pballyellow();
PicturePtr pball();

// ---- Hard hazards and their tool icons ----------------------------------
PicturePtr rock3();
PicturePtr Rock2();
PicturePtr brick1();
PicturePtr brick2();
PicturePtr rock5();
PicturePtr hLog();
PicturePtr vLog();
PicturePtr bridge1();
PicturePtr bridge2();
PicturePtr prock3();
PicturePtr pRock2();
PicturePtr pbrick1();
PicturePtr pbrick2();
PicturePtr prock5();
PicturePtr phLog();
PicturePtr pvLog();
PicturePtr tbarbridge1();
PicturePtr tbarbridge2();

// ---- Soft hazards, still water and their tool icons ---------------------
PicturePtr Sand2();
PicturePtr sand3();
PicturePtr sand4();
PicturePtr sand5();
PicturePtr littlewater();
PicturePtr pSand2();
PicturePtr psand3();
PicturePtr psand4();
PicturePtr psand5();

// ---- Hills ----------------------------------------------------------------
PicturePtr HillNorth();
PicturePtr HillSouth();
PicturePtr HillEast();
PicturePtr HillWest();
PicturePtr HillNorthEast();
PicturePtr HillSouthEast();
PicturePtr HillSouthWest();
PicturePtr HillNorthWest();

// ---- Animated objects and their tool icons ------------------------------
PicturePtr RandomPad2();
PicturePtr water();
PicturePtr pkicker();
PicturePtr gopherpop();
PicturePtr PipeIn();
PicturePtr PipeOut();
PicturePtr LaserPost();
PicturePtr LaserBox();
PicturePtr LaserBox2();
PicturePtr LaserPostGrey();
PicturePtr LaserBoxGone();
PicturePtr RandomPad20();
PicturePtr pkicker20();
PicturePtr gopherpop20();
PicturePtr PipeIn20();
PicturePtr PipeOut20();

// ---- Clipart and its tool icons ------------------------------------------
PicturePtr flytrap();
PicturePtr chimp();
PicturePtr CACTUs();
PicturePtr elepahant2();
PicturePtr moose();
PicturePtr bearpaw();
PicturePtr gopher();
PicturePtr cowskull();
PicturePtr TREE1();
PicturePtr TREE2();
PicturePtr LEAF();
PicturePtr HIPPO();
PicturePtr buffalo();
PicturePtr lion();
PicturePtr Castle();
PicturePtr windmill();
PicturePtr flytrap20();
PicturePtr chimp20();

// ---- Sound effects --------------------------------------------------------
SoundPtr InCup();
SoundPtr HitWall();
SoundPtr OverCup();
SoundPtr Putt();
SoundPtr Swing();
SoundPtr HitRock();
SoundPtr Sound1();       // "Sand.wav"
SoundPtr OutOfBounds();
SoundPtr applause();
SoundPtr bird3();
SoundPtr kicker();
SoundPtr drip();
SoundPtr spinner();
SoundPtr gophersnd();
// Hands every sound effect of the catalog to the audio output to decode now,
// so that no play waits for its file; start-up calls it.
void loadSounds();

// ---- Built-in course texts --------------------------------------------------
QString democourse();    // the standard course
QString democoursepro(); // the pro course

// ---- Lookup by item name (exact case), for tables and tests ----------------
// nullptr for a name that is not a picture (or sound) item of the catalog.
PicturePtr pictureByName(const QString &name);
SoundPtr soundByName(const QString &name);

enum class Kind { Picture, Sound, Text };

struct CatalogEntry
{
    QString name;          // the item's (and its accessor's) name
    QString fileName;      // its file in the resources folder, case included
    Kind kind;
    bool transparencyStep; // pictures only: the accessor makes white transparent
};

// Every item of the catalog, in a fixed order.
const std::vector<CatalogEntry> &catalog();

// Forgets every held item and every "tried" mark, as at the start of a run.
void resetForTests();

}
