#pragma once
// The course designer's editing state and the operations that move a hole
// between that state and the course document: reading a hole
// (ExtractHole), writing it back (DoUpdate), saving the course (mSave),
// a new course (BuildNewXMLCourse) and clearing the best score. No widgets:
// the designer window owns one of these (it derives from it) and shows it.
//
// Window controls mirrored here as plain members:
//   EditField1Text     the par field
//   EditField2Text     the course-name field
//   EditField3Text     the hole-text field
//   pmHoleNumberIndex  the hole selector's selected row (-1: none)
// The operations read these and change them where the designer's fields
// change. A window keeps them in step through three hooks:
//   CollectFields()  runs first in every operation: copy the controls in.
//   FieldsChanged()  an operation changed a mirrored text: show it again.
//   HoleShown()      a hole was read completely: redraw the canvas and
//                    enable "Hole Options" and "Add Object".
//
// Failures are caught here and reported through Module1::ShowMessageBox;
// none reaches the caller.
#include "app/Records.h"

#include <QDomDocument>
#include <QString>
#include <memory>
#include <vector>

class DesignState
{
public:
    using BoardList = std::vector<std::shared_ptr<cboard>>;

    DesignState();
    virtual ~DesignState();

    // ---- The course ---------------------------------------------------------
    QDomDocument XMLCourseDoc; // the course being edited (isNull(): none)
    QString SaveName;          // the file's name in the courses folder; empty: never saved
    bool isDirty = false;      // changed since it was last saved
    bool isHoleDirty = false;  // the hole shown has changes not yet written back
    int LastListIndex = 0;     // the hole shown (0 to 17): where DoUpdate writes

    // ---- The hole shown -----------------------------------------------------
    BoardList myBoards;  // walls; an unfinished one (Complete false) stands last
    BoardList myRocks;   // hard hazards: StartX, StartY, Shape
    BoardList mySand;    // soft hazards
    BoardList myHills;   // hills
    BoardList myMisc;    // animated objects
    BoardList myClipart; // clipart
    cboard myHole;       // the cup: StartX, StartY; Complete once placed
    cboard myTeeBox;     // the tee, likewise (not Module1::myTeeBox)
    int LastAddType = -1; // what Undo removes: -1 nothing, 1 wall ... 6 clipart
    int DrawState = 0;    // 1 while the last wall's end point is pending

    // ---- Window controls mirrored (see above) ----------------------------------
    QString EditField1Text;
    QString EditField2Text = QStringLiteral("New Course");
    QString EditField3Text;
    int pmHoleNumberIndex = -1;

    // ---- Operations -------------------------------------------------------
    // Replaces XMLCourseDoc by a new course and sets the course-name field to
    // "New Course". The caller then sets SaveName empty and selects hole 1.
    void BuildNewXMLCourse();

    // Writes the hole shown into child LastListIndex of Holes, all ten
    // children, and marks the document version 2. The par field is first
    // clamped to 1..98. The new hole is built whole and swapped in at once:
    // a failure ("Error in DoUpdate") leaves the document as it was. Walls
    // whose end point is pending are left out. Nothing is written while the
    // state holds no hole read from this document. Flags stay as they are.
    void DoUpdate();

    // Saves the course into its file in the courses folder: the hole shown
    // is written back first when it changed, a copied hole is dropped, a
    // blank course name is stored as "New Course". The first save names the
    // file from the date, time and course name and never replaces a file.
    // Every write is atomic and holds the file's lock (platform/FileLock); a
    // lock held elsewhere past its wait fails the save. Over a file saved
    // before, the best-score record the file holds at that moment is kept,
    // in the file and in XMLCourseDoc, so a best score another copy of the
    // game stored meanwhile is not undone; the designer's own record is
    // written instead when "Clear Best Score" was chosen since the course
    // was opened or last saved, or when the file does not read or holds no
    // whole record. True when the file was written (isDirty false).
    bool mSave();

    // The menu items "Save Vira Course" and "Clear Best Score"; both return false.
    bool _mnuSave_Action();
    bool _mnuClearBest_Action();

    // Reads the hole selected in pmHoleNumberIndex, writing the hole shown
    // back first when it changed; the reader follows the document's version.
    // The hole is read into a local copy and becomes the state only when the
    // whole hole was read: a failure leaves the state as it was.
    void ExtractHole();
    void ExtractHolev2();
    void ExtractHoleV1();
    // The row of the hole the state holds, read completely from this
    // document; -1 while there is none.
    int shownHole() const;

    // Puts `name` (control characters removed) into the document's
    // CourseName, giving it a text when it has none, and into EditField2Text.
    // False when there is no document or it has no CourseName element.
    bool setCourseName(const QString &name);

protected:
    virtual void CollectFields() {}
    virtual void FieldsChanged() {}
    virtual void HoleShown() {}

private:
    void readHole(bool version2);
    // Writes the course to `path` under the file's lock. `overStoredFile`:
    // the file is the course's own, saved before; its best-score record as
    // the file holds it now goes into the course first (see mSave).
    bool writeCourse(const QString &path, bool overStoredFile = false);
    bool clearPending() const;
    void takeStoredBestScore(const QString &path);

    // The document the state's hole was last read from completely; the
    // write-back stores the state only into that document.
    QDomDocument m_readFrom;
    bool m_holeRead = false;
    // The document whose best score "Clear Best Score" cleared, until the
    // next save; a course opened since is another document.
    QDomDocument m_clearedIn;
};
