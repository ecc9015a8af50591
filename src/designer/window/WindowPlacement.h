#pragma once
// The designer's layout gives every control its place in coordinates of the
// window's content area, also for controls inside group boxes and on palette
// pages. Qt places a child relative to its parent; this is the one place where
// the first is turned into the second.
#include <QRect>

class QWidget;

namespace WindowPlacement {

// Puts `widget` (already a child of its final parent) at `contentRect`, a
// rectangle in coordinates of `content`, the window's content area. Every
// parent between the widget and `content` must already stand in its place.
void place(QWidget *widget, const QWidget *content, const QRect &contentRect);

// The rectangle `widget` covers, in coordinates of `content`.
QRect rectIn(const QWidget *widget, const QWidget *content);

}
