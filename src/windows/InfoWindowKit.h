#pragma once
// Small pieces shared by the preferences, help and about windows: the green
// window colour, the text sizes, picture areas, tab pages whose controls are
// placed in window coordinates, the Close button that Return and Escape press,
// and the link labels.
#include "platform/Picture.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace InfoKit {
// The colour every one of these windows fills its background with.
QColor windowColour();
// Fills `content` with the window colour.
void paintWindowColour(QWidget *content);
// The game's text font at `size` pixels; 0 keeps the standard size.
QFont textFont(int size, bool bold = false, bool underline = false);
// A read-only help text area: black plain text on white, a vertical scroll
// bar always shown, lines wrapped at the area's width.
QPlainTextEdit *newHelpTextArea(QWidget *parent, const QRect &geometry, const QString &name);
// Return and Escape press `button` while `window` is active, and not while
// a drop-down list of the window is open (ui/DefaultButtons.h).
void makeDefaultAndCancel(QPushButton *button, QWidget *window);
// Paragraphs joined by two carriage returns: an empty line between them.
QString joinParagraphs(const QStringList &paragraphs);
// The paragraphs shown in a text area (split at the empty lines).
QStringList paragraphsOf(const QString &shownText);
// Centres `window` over the active window, or on the main screen when there
// is none; call before showing it.
void placeOverActiveWindow(QWidget *window, const QSize &contentSize);
}

// A picture drawn unscaled at the top left corner, clipped to the area (its
// white left out when the picture says so). Draws nothing without a picture.
class PictureArea : public QWidget
{
public:
    explicit PictureArea(QWidget *parent = nullptr) : QWidget(parent) {}
    void setPicture(PicturePtr picture);
    PicturePtr picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PicturePtr m_picture;
};

// A tab page whose controls are given in coordinates of the window's content
// area; they are moved into place whenever the page itself moves.
class TabPage : public QWidget
{
public:
    explicit TabPage(QWidget *content) : m_content(content) {}
    void place(QWidget *control, const QRect &windowGeometry);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void arrange();
    QWidget *m_content;
    QList<QPair<QWidget *, QRect>> m_controls;
};

// A label that shows a web address: blue, underlined, with the pointing-hand
// cursor; a click (press, then release) opens its own text in the browser.
class LinkLabel : public QLabel
{
public:
    explicit LinkLabel(const QString &address, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
