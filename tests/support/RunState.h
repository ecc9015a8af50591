#pragma once
// Module1's run-wide state put back to how a run starts, for tests: no course,
// four fresh golfers, a fresh ball and tee, one golfer on hole 1, no network
// game or test play, sounds and music off, no error text. The picture tables
// and the settings file are left alone (the kits fill those themselves), and
// so are the marks of windows that outlive a test (openedGameForm,
// gFinalScoreIsUp). Kits call it before they set what their tests need.
// Header-only, so benchmarks can use it.
#include "app/Module1.h"

#include <QChar>

namespace RunState {

inline void reset()
{
    using namespace Module1;
    GlobalErrorMSG.clear();
    sep = QString(QChar(187));
    pi = 3.141592653589793;
    for (size_t i = 1; i < gPlayers.size(); ++i)
        gPlayers[i] = std::make_shared<cPlayer>();
    myTeeBox = std::make_shared<cboard>();
    myBall = std::make_shared<cBall>();

    UseSounds = false;
    UseMusic = false;
    SoundVolume = 0;
    BackgroundVolume = 0;
    Use3DCubeEffect = false;

    xmlCourse = QDomDocument();
    fGameCourse.clear();
    PlayerCount = 1;
    CurrentPlayer = 1;
    CurrentHole = 1;
    Par4Course = 0;
    PlayingBuiltIn = false;
    BuiltInCourseNumber = 0;
    playTestHole = false;
    isNetworkGame = false;
    isNetworkMaster = false;
    NetworkPlayerCount = 0;
    helpPlayIndex = 0;
    LastMusicIndex = 0;
}

}
