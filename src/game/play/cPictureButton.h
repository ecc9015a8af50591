#pragma once
// The game window's two picture push buttons: cBallButton ("Next Golfer" /
// "Next Hole") and cTVButton (the replay television). Each draws its face
// from a strip of three square cells (up, pressed, disabled overlay) scaled
// onto the whole control, with its caption centred on it, tracks the mouse
// like a push button and runs its Click handler on a release inside, or at
// once when pressed from code with Push.
//
// The control keeps its own drawing surface (Graphics()), so a change of
// state shows at once, also inside a long handler that holds the event loop.
#include "platform/Picture.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

class cPictureButton : public QWidget
{
public:
    // Text drawn on the face. After changing it, or Enabled, call Refresh().
    QString Caption;
    // The owning window's handler for the button's Click; none does nothing.
    std::function<void()> Click;

    // 1 up, 2 pressed (any value other than 1 draws the pressed face).
    int myState = 1;

    // The canvas's own events.
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Paint(QPainter &g) { DrawButton(g); }

    // Pressed face, Click, up face; Enabled and Visible are not looked at.
    void Push() { Push(Click); }
    // The same with `action` in place of Click.
    void Push(const std::function<void()> &action);
    // Redraws the face now (the control's Refresh with the background erased).
    void Refresh();

    // Draws the face for the present state into g (its device's size).
    void DrawButton(QPainter &g);
    // The control's drawing surface, as last drawn.
    const QImage &Graphics() const { return m_graphics; }
    // Draws `picture` at (x, y) straight onto the drawing surface, over what
    // is there, and shows it at once. It stays until the face is next drawn.
    void drawOnSurface(const QImage &picture, int x, int y);

    // A point of the control counts as inside up to and including its width
    // and height.
    bool isInside(int x, int y) const { return x >= 0 && x <= width() && y >= 0 && y <= height(); }

protected:
    // cell: the strip's cell size; centreLine: the caption's centre line.
    cPictureButton(int cell, int centreLine, QWidget *parent);

    void State(int n);
    virtual PicturePtr strip() const = 0;
    // Draws a picture in place of the face; true when it did.
    virtual bool drawInstead(QPainter &) { return false; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

    bool doClick = false;

private:
    void redraw();

    int m_cell;
    int m_centreLine;
    bool m_tracking = false;
    QImage m_graphics;
};

class cBallButton : public cPictureButton
{
public:
    explicit cBallButton(QWidget *parent = nullptr);

protected:
    PicturePtr strip() const override;
};

class cTVButton : public cPictureButton
{
public:
    explicit cTVButton(QWidget *parent = nullptr);

    // When set, the button shows this picture at its own size and nothing else.
    PicturePtr pMini;

protected:
    PicturePtr strip() const override;
    bool drawInstead(QPainter &g) override;
};
