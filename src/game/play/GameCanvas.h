#pragma once
// A canvas control of the game window: an optional backdrop picture, a paint
// handler drawing over it, and a mouse-down handler.
#include "platform/Picture.h"

#include <QWidget>
#include <functional>

class QPainter;

class GameCanvas : public QWidget
{
public:
    explicit GameCanvas(QWidget *parent = nullptr) : QWidget(parent) {}

    PicturePtr Backdrop;
    // Draws the canvas's content over the backdrop (its Paint event).
    std::function<void(QPainter *)> Paint;
    // The MouseDown event; the result tells whether the press is taken.
    std::function<bool(int x, int y)> MouseDown;

    // The canvas as it is drawn now: backdrop, then the paint handler.
    QImage render();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void drawInto(QPainter &painter);
};
