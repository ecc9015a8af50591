#pragma once
// One music request. Each request is a run of its own: it stops the music that
// plays and loops the requested track, or only stops the music when the
// "Background Music" item is unchecked. Runs happen one at a time, in the order
// of the requests, on the main loop between two events (or at a long loop's
// call of Module1::YieldToMusic), so a run never overlaps an event handler or
// a preferences-file call and nothing needs a lock.
#include <QString>

class cMusicThread
{
public:
    int index = 0;

    // Queues this request after any that still wait.
    void Run();
    // The run itself: reads the music switch now, stores it, plays or stops.
    void Event_Run();

    // The file of a track in the Music folder beside the program ("mOpen.mp3",
    // "Hole1.mp3" ... "Hole6.mp3", "mEnding.mp3"); empty for any other number.
    static QString trackFile(int index);
    // Runs every waiting request now, in order.
    static void runPending();
    static bool hasPending();
};
