#pragma once
// The hole canvas's place in the designer window: a 500 x 400 widget that
// takes no keyboard focus and hands its paint and mouse events on as the
// designer's canvas handlers expect them:
//   - paint: the background is erased (white unless told otherwise), then
//     onPaint runs;
//   - a press runs onMouseDown; only when it returns true do the moves while
//     the button is held go to onMouseDrag and the release to onMouseUp;
//   - only a press that the canvas takes while its window is shown and
//     active counts, and hiding the window forgets a press being followed;
//   - the second press of a double click counts only when the canvas took
//     the first: a double click that began elsewhere (on the menu item that
//     brought this window back, say) places nothing here;
//   - a move with no press being followed and no button held goes to
//     onMouseMove, while the window is shown and active;
//   - the canvas follows the pointer (followsPointer) only from such a move
//     on, until the pointer leaves it or the window hides: a pointer left on
//     the canvas by a click in another window (the one that ended a test
//     play, say) shows no tool there until it moves, and a pointer gone from
//     the canvas leaves no tool behind at its last point there.
// Coordinates are canvas pixels. Each hook is a plain function the owner sets;
// an unset hook does nothing.
#include <QWidget>
#include <functional>
#include <optional>

class DesignerCanvasSlot : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvasSlot(QWidget *parent = nullptr);

    std::function<void(QPainter &)> onPaint;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(int x, int y)> onMouseDrag;

    // Whether each paint starts from a white field (the hole canvas) or from
    // the parent's background (a small icon canvas).
    void setEraseWhite(bool white);

    // True between a press that onMouseDown accepted and its release.
    bool followingPress() const { return m_following; }
    // True from a move that reached onMouseMove until the pointer leaves the
    // canvas or the window is hidden.
    bool followsPointer() const { return m_pointerSeen; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_following = false;
    bool m_pointerSeen = false;
    // The time stamp of the last press taken, while the window stays shown.
    std::optional<quint64> m_lastPressTaken;
    bool m_eraseWhite = true;
};
