#pragma once
// "Course Manager": the user's course files by course name. From here a new
// course or the selected one opens in the designer, the selected course goes
// to the party set-up for play, the selected file is deleted, and the
// download window opens. Each visit is a new window whose list is filled once
// by a one-shot timer just after it is made (and again after a deletion).
//
// The list comes from the shared course-folder listing, the same one the
// party set-up window uses; a file that is no course gets no row and is named
// in one message, and the files after it are still listed.
#include "ui/ViraWindow.h"
#include "app/CourseFolder.h"

#include <vector>

class PictureArea;
class QFrame;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTimer;

class frmManageCourses : public ViraWindow, public SingleInstance<frmManageCourses>
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 360;
    static constexpr int ContentHeight = 384;

    frmManageCourses();
    ~frmManageCourses() override;

    // Creates the window when needed, shows it and brings it to the front.
    static void Show();

    // ---- Controls ------------------------------------------------------------
    PictureArea *Canvas1 = nullptr;     // the banner
    QGroupBox *GroupBox1 = nullptr;     // frames the list and its buttons
    QListWidget *ListBox1 = nullptr;    // one row per course file
    QPushButton *PushButton2 = nullptr; // "Add"
    QPushButton *PushButton3 = nullptr; // "Edit"
    QPushButton *PushButton7 = nullptr; // "Play"
    QFrame *Line1 = nullptr;
    QPushButton *PushButton4 = nullptr; // "Delete"
    QPushButton *PushButton5 = nullptr; // "Download Courses"
    QPushButton *PushButton6 = nullptr; // "Upload Course"
    QPushButton *PushButton1 = nullptr; // "Return to Quillmere" (Escape)
    QTimer *Timer1 = nullptr;           // one-shot: fills the list

    // The file behind each row: files()[i] belongs to row i.
    const std::vector<CourseFileEntry> &files() const { return fvmg; }
    // The selected row, or -1 when none is selected.
    int selectedRow() const;

    // ---- Handlers --------------------------------------------------------------
    void Event_Open();
    void Timer1_Action();        // fills the list
    void PushButton2_Action();   // "Add"
    void PushButton3_Action();   // "Edit"
    void ListBox1_DoubleClick(); // presses "Edit"
    void PushButton7_Action();   // "Play"
    void PushButton4_Action();   // "Delete"
    void PushButton5_Action();   // "Download Courses"
    void PushButton6_Action();   // "Upload Course"
    void PushButton1_Action();   // "Return to Quillmere"
    bool _mnuQuillmere_Action();
    void EnableMenuItems() override;

    // Deletes the course file `fileName` of `folder` when it still is one: a
    // regular file or a link whose name ends in ".vmg", directly in the
    // folder. A link is removed as a link; what it points at stays. False
    // when nothing was deleted.
    static bool deleteCourseFile(const QString &folder, const QString &fileName);

    // The notice of "Upload Course".
    static QString UploadNotice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window has no close box: it leaves only through its buttons and
    // the menu (or when the application quits).
    void closeEvent(QCloseEvent *event) override;

private:
    void backToHub();

    std::vector<CourseFileEntry> fvmg;
};
