#pragma once
// The editing rules of the hole canvas, without widgets: placing with the
// mouse, the wall being drawn, choosing and deleting objects, undo and the
// delete-last buttons, the hole clipboard and clearing, the wall form and the
// built-in frames. They work on the designer's editing state (DesignState)
// and on the few controls the rules read or own, held here as plain values.
//
// The designer window derives from this (see DesignerCanvas) to copy its
// controls in before a command and show the result after it; tests drive it
// directly on a bare DesignState.
//
// The wall being drawn. Its start point is placed, its end point is pending;
// it exists only while it is the unfinished last wall of myBoards and
// DrawState is 1. endPendingWall() is the one way out of that state: it drops
// the unfinished wall (if any), sets DrawState 0 and, when the mode still
// waits for the end point, the mode back to "Wall Start Point". The start
// labels and the wall button's caption follow from that state (startXText,
// cancelWallCaption). Commands that replace or add walls, and the remove
// modes, end a pending wall first; no unfinished wall reaches a course.
#include "assets/ObjectKinds.h"
#include "designer/rules/DesignState.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class DesignEditor
{
public:
    explicit DesignEditor(DesignState &state);
    virtual ~DesignEditor();

    DesignState &s;

    // ---- Controls the rules read (copied in by collect()) -----------------
    int mode = -1;     // the editor mode: -1 none, 0 "Wall Start Point" ... 14
    int category = -1; // the object category: -1 none, 0 "Wall" ... 7 "Clipart"
    bool snapOn = true;
    int RockIndex = ObjectKinds::Hard::HolidayRock;
    int sandindex = ObjectKinds::Soft::Sand2;
    int HillIndex = ObjectKinds::Hills::North;
    int MiscIndex = ObjectKinds::Anima::Spinner;
    int clipartindex = ObjectKinds::Art::Flytrap;

    // ---- Redraws asked for (kept by the plain editor; the window draws) ----------
    int redraws = 0;
    std::optional<QPoint> lastRedrawPoint;

    // ---- Controls the rules own (shown by publish()) --------------------------
    int deleteType = 0;       // the family selector: 0 "Select Object Type...", 1 to 6
    QStringList deleteRows;   // the object list of the remove mode
    int deleteIndex = -1;     // its chosen row, -1 none
    bool deleteListEnabled = false;
    bool deleteButtonEnabled = false;
    QString currentXText = QStringLiteral("-");
    QString currentYText = QStringLiteral("-");

    // ---- What follows from the state --------------------------------------------
    // The unfinished last wall while a wall is being drawn, else nullptr.
    cboard *pendingWall() const;
    QString startXText() const;
    QString startYText() const;
    QString cancelWallCaption() const; // "Cancel Wall" / "Delete Last Wall"
    // Whether Undo has something to do (the menu item's enabling).
    bool canUndo() const { return s.LastAddType >= 0; }
    // Whether a copied hole is held (the paste item's enabling).
    bool holdsClipboard() const;

    static bool isRemoveMode(int mode);
    // The object list of a family by LastAddType number (1 walls ... 6
    // clipart), and the remove mode and row prefix that go with it.
    DesignState::BoardList *listOf(int family) const;
    static int removeModeOf(int family);
    static int familyOfRemoveMode(int mode);

    // ---- The canvas's mouse -------------------------------------------------------
    bool mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void mouseDrag(int x, int y);
    void mouseUp(int x, int y);

    // ---- Selection and deletion ---------------------------------------------------
    void modeChanged();        // every change of the mode
    void deleteTypeChanged();  // the family selector
    void deleteIndexChanged(); // the object list's chosen row
    void deleteChosen();       // "Delete"
    // Numbers the object list afresh for the remove mode in force, keeping the
    // chosen row where it still has an object; empties it in other modes.
    void rebuildDeleteList();

    // ---- Undo and the delete-last buttons -------------------------------------------
    void cancelWall();                 // "Cancel Wall" / "Delete Last Wall"
    void deleteLastObject(int family); // the five page buttons, family 2 to 6
    void undo();

    // ---- The pending wall ----------------------------------------------------------
    // True when there was one to end.
    bool endPendingWall();

    // ---- The hole clipboard and clearing ----------------------------------------------
    void copyHole();
    void pasteHole();
    void clearHole();

    // ---- The built-in frames (frame 1 to 6, see BuiltInFrames) ------------------------
    void appendFrame(int frame);
    // After the dialog: a frame added marks the hole and the course changed
    // and arms Undo for its last wall; "Cancel" changes nothing.
    void framesDialogClosed(bool frameAdded);

    // ---- The wall form --------------------------------------------------------------
    struct WallFields
    {
        QString startX, startY, endX, endY;
    };
    // The four coordinates when every field holds a finite number in range
    // (x 0 to 500, y 0 to 400, rounded to whole pixels); otherwise the
    // message of the first field that does not.
    struct WallCheck
    {
        int values[4] = {0, 0, 0, 0};
        QString refusal; // empty: accepted
    };
    static WallCheck checkWall(const WallFields &fields);
    // Each refusal is shown (icon 0) and changes nothing; false then.
    bool addWall(const WallFields &fields);
    bool editLastWall(const WallFields &fields);
    std::optional<WallFields> lastWall() const;
    bool deleteLastWall();
    // "Wall Form": the mode becomes "Wall Start Point" before the form shows.
    void wallFormOpening();

protected:
    // Sets the mode and runs modeChanged(), also when it does not change.
    virtual void setMode(int newMode);
    // Sets the category as its button does: its mode follows.
    virtual void setCategory(int newCategory);
    // Redraws the canvas; `at` is the preview point when the caller has one
    // (a mouse move), otherwise the pointer's canvas position is used.
    virtual void redraw(std::optional<QPoint> at = std::nullopt);
    // Copy the controls in / show what changed. Run once around each
    // outermost command; nested commands (a mode change inside a release)
    // run inside the outer one.
    virtual void collect() {}
    virtual void publish() {}

    // Put around every command.
    class Command
    {
    public:
        explicit Command(DesignEditor &editor);
        ~Command();
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;
    private:
        DesignEditor &e;
    };
    int m_depth = 0;

private:
    void markEdited();
    void resetAfterHoleReplaced();
};
