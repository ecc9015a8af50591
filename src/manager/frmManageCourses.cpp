/*
 * Runs the course manager window: it lists the course files of the courses folder, keeping each
 * file's CourseFileEntry in fvmg at the same index as its row in ListBox1, and hands the chosen
 * course to the designer, the party window or deletion. The list is filled by Timer1_Action,
 * started from the constructor by a single-shot timer so the scan runs from the event loop once
 * the window is built; Delete restarts the same timer to list the folder again. An action that
 * moves to another window closes this one only when it succeeded. Every row choice goes through
 * selectedRow, which accepts only a selected row that has an entry in fvmg.
 */
#include "manager/frmManageCourses.h"

#include "app/Module1.h"
#include "ui/WindowRegistry.h"
#include "assets/Assets.h"
#include "course/CourseDocument.h"
#include "designer/window/frmDesign.h"
#include "party/frmPlayers.h"
#include "platform/Dialogs.h"
#include "windows/InfoWindowKit.h"
#include "windows/frmAbout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <exception>

namespace {

// The button is a child of parent, which owns and deletes it.
QPushButton *newButton(const QString &name, const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

frmManageCourses::frmManageCourses()
{
    // Deleted when closed; a new window lists the folder again from its own timer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(WindowNames::ManageCourses);
    // Fixed size; no close, minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Course Manager"));
    useMenuBar(Menus::Bar::Game);
    bindMenu(QStringLiteral("mnuQuillmere"), [this] { return _mnuQuillmere_Action(); });
    setContentSize(ContentWidth, ContentHeight);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    Canvas1 = new PictureArea(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(0, 0, 360, 120);
    Canvas1->setPicture(Assets::DezeHoleRender());

    GroupBox1 = new QGroupBox(content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(InfoKit::textFont(12));
    GroupBox1->setGeometry(10, 128, 340, 212);
    // A plain frame that shows on the green (the style's own line would not).
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { border: 1px solid rgba(0, 0, 0, 90);"
                                            " border-radius: 4px; margin-top: 0px; }"));

    ListBox1 = new QListWidget(GroupBox1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(InfoKit::textFont(12));
    ListBox1->setGeometry(10, 12, 222, 158);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No editing, so a double-click never opens an editor over a name and is left to the event
    // filter.
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click anywhere on the list presses "Edit", also off the rows.
    ListBox1->viewport()->installEventFilter(this);

    const QFont buttonFont = InfoKit::textFont(0);
    PushButton2 = newButton(QStringLiteral("PushButton2"), QStringLiteral("Add"), GroupBox1, {244, 12, 86, 22});
    PushButton3 = newButton(QStringLiteral("PushButton3"), QStringLiteral("Edit"), GroupBox1, {244, 42, 86, 22});
    PushButton7 = newButton(QStringLiteral("PushButton7"), QStringLiteral("Play"), GroupBox1, {244, 72, 86, 22});
    Line1 = new QFrame(GroupBox1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(252, 104, 70, 4);
    PushButton4 = newButton(QStringLiteral("PushButton4"), QStringLiteral("Delete"), GroupBox1, {244, 118, 86, 22});
    PushButton5 = newButton(QStringLiteral("PushButton5"), QStringLiteral("Download Courses"), GroupBox1,
                            {10, 180, 140, 22});
    PushButton6 = newButton(QStringLiteral("PushButton6"), QStringLiteral("Upload Course"), GroupBox1,
                            {210, 180, 120, 22});
    PushButton1 = newButton(QStringLiteral("PushButton1"), QStringLiteral("Return to Quillmere"), content,
                            {105, 352, 150, 22});
    for (QPushButton *button : {PushButton2, PushButton3, PushButton7, PushButton4, PushButton5, PushButton6, PushButton1})
        button->setFont(buttonFont);

    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton7, &QPushButton::clicked, this, [this] { PushButton7_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
    connect(PushButton5, &QPushButton::clicked, this, [this] { PushButton5_Action(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] { PushButton6_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    // Escape presses "Return to Quillmere"; Return presses nothing.
    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut: Escape works while any widget of this window has focus, not only the button.
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    // Through click(), so the same clicked handler runs as for a mouse press.
    connect(escape, &QAction::triggered, PushButton1, &QPushButton::click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot: the first scan runs once the event loop is reached, and each later start
    // (Delete) rescans once.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    Timer1->start();
}

frmManageCourses::~frmManageCourses() = default;

void frmManageCourses::Show()
{
    frmManageCourses *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

QString frmManageCourses::UploadNotice()
{
    return QStringLiteral("To submit a course for others to use, please email the course to the contact email found "
                          "in the About Box.");
}

int frmManageCourses::selectedRow() const
{
    const int row = ListBox1->currentRow();
    // A current row must also be selected and lie below fvmg.size(), so fvmg.at(row) in the
    // handlers never throws: with three entries, row 3 gives -1.
    if (row < 0 || size_t(row) >= fvmg.size() || !ListBox1->item(row) || !ListBox1->item(row)->isSelected())
        return -1;
    return row;
}

bool frmManageCourses::eventFilter(QObject *watched, QEvent *event)
{
    // Only double-clicks on the list's viewport are looked at, and the event is still passed on,
    // so the view handles it as usual.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the view has taken the click, so a row under it is selected.
        QTimer::singleShot(0, this, [this] { ListBox1_DoubleClick(); });
    }
    return ViraWindow::eventFilter(watched, event);
}

void frmManageCourses::closeEvent(QCloseEvent *event)
{
    // When refuseCloseFromOutside answers true, the base close handling is skipped.
    if (refuseCloseFromOutside(event))
        return;
    ViraWindow::closeEvent(event);
}

// ---- Opening and the list --------------------------------------------------------

void frmManageCourses::Event_Open()
{
    Module1::GlobalErrorMSG = QStringLiteral("Managing Courses");
    centreOnScreen();
    Module1::PlayMusic(-1);
}

void frmManageCourses::Timer1_Action()
{
    // Both emptied together before refilling, so fvmg and the rows stay index for index.
    fvmg.clear();
    ListBox1->clear();
    // A file that is no course is named once; the files after it are listed.
    const CourseListing listing = CourseFolder::scan();
    for (const CourseFileEntry &course : listing.courses) {
        ListBox1->addItem(course.courseName);
        // Same order as the rows: fvmg[i] is the file behind row i.
        fvmg.push_back(course);
        Module1::YieldToMusic();
    }
    // No row is chosen after a scan, so Edit, Play and Delete first ask for a selection.
    ListBox1->setCurrentRow(-1);
    // Reported after the list is filled, so the readable files already show behind the message.
    CourseFolder::reportUnreadable(listing);
}

// ---- Add, Edit, Play, Delete ------------------------------------------------------

void frmManageCourses::PushButton2_Action()
{
    try {
        frmDesign *designer = frmDesign::Show();
        designer->BuildNewXMLCourse();
        // Cleared so that no file name from an earlier course stays with the new one.
        designer->SaveName.clear();
        designer->SelectHole(0);
        // This window closes only when every step above succeeded; after an exception it stays
        // open with its list.
        close();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in frmManage.PB2.Action"), 1);
    }
}

void frmManageCourses::PushButton3_Action()
{
    const int row = selectedRow();
    if (row < 0) {
        Module1::ShowMessageBox(QStringLiteral("Please select a course to edit."), 0);
        return;
    }
    // Taken before the designer opens; the row text is only used to name the file in the error
    // message.
    const CourseFileEntry course = fvmg.at(size_t(row));
    const QString rowText = ListBox1->item(row)->text();
    frmDesign *designer = nullptr;
    try {
        designer = frmDesign::Show();
        QDomDocument doc;
        // A file that fails to parse closes the designer again and leaves this window open.
        if (!CourseDocument::parseFile(course.path, doc)) {
            Module1::ShowMessageBox(QStringLiteral("Error opening ") + rowText, 2);
            designer->close();
            return;
        }
        designer->XMLCourseDoc = doc;
        designer->SaveName = course.fileName;
        designer->SetCourseNameText(CourseDocument::courseName(doc));
        designer->SelectHole(0);
        close();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in frmManageCourses.PushButton3.Action"), 1);
        // The designer never got a course it could show.
        if (designer && !designer->isClosedForGood())
            designer->close();
    }
}

void frmManageCourses::ListBox1_DoubleClick() { PushButton3_Action(); }

void frmManageCourses::PushButton7_Action()
{
    const int row = selectedRow();
    if (row < 0) {
        Module1::ShowMessageBox(QStringLiteral("Please select a course to play."), 0);
        return;
    }
    try {
        // Remembered so that on failure only a party window this handler created is closed again,
        // never one that was already open.
        const bool existed = frmPlayers::existing() != nullptr;
        frmPlayers *players = frmPlayers::instance();
        // The party window lists the folder anew: find this file among its
        // rows rather than trusting the row number.
        if (!players->selectCourseFile(fvmg.at(size_t(row)).path)) {
            Module1::ShowMessageBox(QStringLiteral("Error in frmManageCourses.PushButton7.Action"), 1);
            if (!existed)
                players->close();
            return;
        }
        players->show();
        players->raise();
        players->activateWindow();
        close();
    } catch (const std::exception &) {
        Module1::ShowMessageBox(QStringLiteral("Error in frmManageCourses.PushButton7.Action"), 1);
    }
}

bool frmManageCourses::deleteCourseFile(const QString &folder, const QString &fileName)
{
    // An empty folder, a name that is no course file name, or one that does not lie directly in
    // folder is refused before the disk is touched.
    if (folder.isEmpty() || !CourseFolder::isCourseFileName(fileName) || !CourseFolder::liesDirectlyIn(folder, fileName))
        return false;
    const QString path = QDir(folder).absoluteFilePath(fileName);
    const QFileInfo info(path);
    // A link goes as a link (QFile::remove never follows it); otherwise only
    // a regular file, never a folder or a device.
    if (!info.isSymLink() && !info.isFile())
        return false;
    // False when the file is already gone or cannot be removed; the caller ignores the result and
    // lists the folder again.
    return QFile::remove(path);
}

void frmManageCourses::PushButton4_Action()
{
    const int row = selectedRow();
    if (row < 0) {
        Module1::ShowMessageBox(QStringLiteral("Please select a course to delete."), 0);
        return;
    }
    const CourseFileEntry course = fvmg.at(size_t(row));
    const QString folder = CourseFolder::folder();
    // Only the very file that was listed, still in the courses folder.
    if (!folder.isEmpty()
        && QDir::cleanPath(QFileInfo(course.path).absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath()))
        deleteCourseFile(folder, course.fileName);
    // A file that stayed is listed again.
    ListBox1->clear();
    fvmg.clear();
    // The rescan runs from the event loop; until then both are empty and selectedRow gives -1.
    Timer1->start();
}

// ---- Download, Upload, back to the hub -------------------------------------------

void frmManageCourses::PushButton5_Action()
{
    // Closes only when the download window could be shown; otherwise this window stays.
    if (WindowRegistry::show(WindowNames::Download))
        close();
}

void frmManageCourses::PushButton6_Action()
{
    DialogRequest notice;
    notice.icon = 3;
    notice.message = UploadNotice();
    notice.actionCaption = QStringLiteral("OK");
    notice.alternateCaption.clear();
    // The cancel button is captioned "About...": pressing it, not OK, opens the About box, where
    // the notice says the contact email is found.
    notice.cancelCaption = QStringLiteral("About...");
    if (Dialogs::instance().ask(notice) == DialogButton::Cancel)
        frmAbout::ShowModal();
}

void frmManageCourses::backToHub()
{
    WindowRegistry::show(WindowNames::Hub);
    close();
}

void frmManageCourses::PushButton1_Action() { backToHub(); }

// The menu item and "Return to Quillmere" both go back through backToHub.
bool frmManageCourses::_mnuQuillmere_Action()
{
    backToHub();
    return false;
}

void frmManageCourses::EnableMenuItems()
{
    update();
    // "Exit" has no handler of this window: it is the application's, and
    // quits from here as from every other screen.
    Menus::item(QStringLiteral("FileQuit"))->setEnabled(true);
}
