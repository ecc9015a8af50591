#pragma once
// The global game state: everything that lives for the whole run and that
// every part of the game reads and writes, plus the shared helpers.
#include "app/Records.h"
#include "media/Audio.h"
#include "platform/Picture.h"

#include <QDomDocument>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class iniClass;

// A picture (or other object) the game needs is missing.
class NilObjectException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace Module1 {

inline QString GlobalErrorMSG;
inline QString sep;
inline double pi = 0;
inline std::shared_ptr<iniClass> myINI;
inline std::array<std::shared_ptr<cPlayer>, 5> gPlayers {};
inline std::shared_ptr<cboard> myTeeBox;
inline std::shared_ptr<cBall> myBall;

inline std::array<PicturePtr, 10> pStone {};
inline std::array<PicturePtr, 6> pSand {};
inline std::array<PicturePtr, 9> pHills {};
inline std::array<PicturePtr, 9> pMisc {};
inline std::array<PicturePtr, 17> pClipart {};

// Bounds-checked picture-table lookups: a Shape outside its table gives nullptr.
template <size_t N>
PicturePtr pictureAt(const std::array<PicturePtr, N> &table, int shape)
{
    if (shape < 0 || size_t(shape) >= N)
        return nullptr;
    return table[size_t(shape)];
}

inline bool UseSounds = false;
inline bool UseMusic = false;
inline int SoundVolume = 0;
inline int BackgroundVolume = 0;
inline bool Use3DCubeEffect = false;

inline QDomDocument xmlCourse;     // the course being played (isNull() when none)
inline QString fGameCourse;        // path of the course file being played; empty for none
inline int PlayerCount = 0;
inline int CurrentPlayer = 0;
inline int CurrentHole = 0;
inline int64_t Par4Course = 0; // the sum of the 18 pars, which may pass 32 bits
inline bool PlayingBuiltIn = false;
inline int BuiltInCourseNumber = 0;
inline bool playTestHole = false;
inline bool openedGameForm = false;
inline bool gFinalScoreIsUp = false;
inline bool isNetworkGame = false;
inline bool isNetworkMaster = false;
inline int NetworkPlayerCount = 0;
inline int helpPlayIndex = 0;
inline int LastMusicIndex = 0;
inline SoundPtr mMusic;            // the music track now playing (or stopped last); none at start

// Shared helpers.
// The modal message box with the one button "Close Message". Icon codes: 0
// notices and input problems, 1 errors caught by a handler, 2 a file, course
// or connection that cannot be used.
void ShowMessageBox(const QString &message, int icon);
// Documents/"Quillmere Rira-Vira"/"Courses"; the empty text when "Quillmere
// Rira-Vira" is missing. Creates nothing. Throws std::runtime_error when there
// is no documents folder at all.
QString CoursesFolderItem();
// A new picture: the source turned a quarter turn clockwise,
// result(x, y) = source(y, h - 1 - x). Throws std::invalid_argument for a null source.
PicturePtr Rotate90C(const PicturePtr &source);
// Applies the check mark of "Sounds" to UseSounds and stores it.
void ToggleSoundsUsage();
// Requests music track `index` (0 opening, 1-6 holes, 7 ending, anything else
// silence). Returns at once; the request runs on the main loop after the
// current event, in the order of requests (see cMusicThread).
void PlayMusic(int index);
// Runs the music requests that are waiting, now. Long loops that hold the
// event loop (ball motion, replays, transitions, picture turning) call this
// on each pass so the music keeps up; it costs nothing when none wait.
void YieldToMusic();
// Holds the event loop until the microsecond clock is more than `period`
// past `start`, sleeping most of the time and serving music requests
// meanwhile; with a clock that is not real time it only reads the clock.
void WaitPast(int64_t start, int64_t period);

}
