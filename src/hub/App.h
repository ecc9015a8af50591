#pragma once
// The application object and the game's start-up.
//
// Start-up: FileTypes::_Initialize(), then the App object (which builds the
// game menu bar), then the event loop delivers the Open event, which prepares
// the settings and course folders, fills the global state and shows the hub.
//
// No exception may cross Qt's event loop: App::notify() catches whatever an
// event handler, timer, socket or queued call lets through, shows the
// unexpected-error messages and ends the program.
#include "app/Module1.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QString>
#include <stdexcept>

namespace modINICheck {
// Copies preferences folder/folderName to application-support folder/folderName
// when only the former exists. Silent on every failure.
void CheckINILocation(const QString &folderName);
}

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // Queues the Open event and runs the event loop; returns the exit code.
    int run();

    // ---- Start-up steps (static, so tests drive them on any QApplication) ----
    // The Open event: the steps below in order, then the hub is shown.
    static void Event_Open();
    // Makes the settings folder and moves an old "Vira.ini" from beside the
    // program into it (never over newer settings). Silent on failure.
    static void CheckINILocation();
    // On the first run (no "Quillmere Rira-Vira" in the documents folder)
    // copies the "Courses" folder beside the program there. A failure shows
    // "Error moving courses." and start-up goes on.
    static void MoveCourses();
    // Makes documents/"Quillmere Rira-Vira"/"Courses" when missing; throws
    // std::runtime_error when it cannot be made.
    static void EnsureCoursesFolder();
    // Fills the global state (separator, preferences, records, picture tables,
    // options). Throws NilObjectException when a picture it needs is missing.
    static void Initialize();
    // The hard-hazard picture of the day: a holiday cell of EasterEggs on
    // 2/14, 3/17, 7/4, 10/31 and 12/25 (Clock::instance().today()), rock3 otherwise.
    static PicturePtr GetRockEgg();

    // The last-chance handler: the two one-line messages (the activity text,
    // then `stackEntry`). Returns false: the error counts as not handled.
    static bool Event_UnhandledException(const QString &stackEntry);
    // What the first message says, for the current activity text.
    static QString unexpectedErrorText();

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void reportUncaught(const QString &stackEntry);
};
