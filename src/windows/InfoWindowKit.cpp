/*
 * Helpers shared by the info windows: colour, fonts, help text areas, default buttons, paragraph
 * splitting and window placement, plus three small widgets. TabPage keeps each control with a
 * rectangle in the content widget's coordinates. Whenever the page moves, resizes or is shown, it
 * subtracts its own offset within content, so each control lands at that spot. LinkLabel accepts
 * the press so it also gets the release, which hands its text to LinkOpener.
 */
#include "windows/InfoWindowKit.h"

#include "ui/DefaultButtons.h"
#include "ui/ViraWindow.h"
#include "windows/LinkOpener.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace InfoKit {

QColor windowColour() { return QColor(7, 186, 0); }

void paintWindowColour(QWidget *content)
{
    ViraWindow::fillBackground(content, windowColour());
}

QFont textFont(int size, bool bold, bool underline)
{
    QFont font = QApplication::font();
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QPlainTextEdit *newHelpTextArea(QWidget *parent, const QRect &geometry, const QString &name)
{
    auto *area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    area->setGeometry(geometry);
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setFont(textFont(12));
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    area->setPalette(palette);
    return area;
}

void makeDefaultAndCancel(QPushButton *button, QWidget *window)
{
    button->setDefault(true);
    DefaultButtons::install(window, button, button);
}

QString joinParagraphs(const QStringList &paragraphs) { return paragraphs.join(QStringLiteral("\r\r")); }

// Turns CRLF, lone CR and the Unicode paragraph separator into LF before splitting. Text built by
// joinParagraphs ("\r\r") therefore splits back into the same list when the paragraphs hold no
// empty lines of their own. An empty text gives no paragraphs rather than one empty paragraph.
QStringList paragraphsOf(const QString &shownText)
{
    QString text = shownText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("\n\n"));
}

void placeOverActiveWindow(QWidget *window, const QSize &contentSize)
{
    // The window itself being active does not count, so placing an already active window falls
    // back to the screen.
    QWidget *opener = QApplication::activeWindow();
    QRect over;
    if (opener && opener != window)
        over = opener->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    else
        return;
    // Centres by halving the spare room; a window larger than the area gets a negative offset.
    // Example: a 403-wide window over an 800-wide frame at x 100 lands at 100 + 397/2 = 298.
    const QPoint topLeft(over.left() + (over.width() - contentSize.width()) / 2,
                         over.top() + (over.height() - contentSize.height()) / 2);
    window->move(topLeft);
}

}

void PictureArea::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    update();
}

void PictureArea::paintEvent(QPaintEvent *)
{
    if (!m_picture || m_picture->isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture->drawable());
}

void TabPage::place(QWidget *control, const QRect &windowGeometry)
{
    control->setParent(this);
    m_controls.append({control, windowGeometry});
    arrange();
}

void TabPage::arrange()
{
    // Does nothing until the page sits under the content widget, which is why it runs again on
    // show, move and resize.
    if (!m_content || !m_content->isAncestorOf(this))
        return;
    // Example: a page whose top-left is at (21, 40) in content puts a control given at (67, 52) at
    // (46, 12) inside the page.
    const QPoint origin = mapTo(m_content, QPoint(0, 0));
    for (const auto &[control, geometry] : m_controls)
        control->setGeometry(geometry.translated(-origin));
}

void TabPage::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    arrange();
}

void TabPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TabPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrange();
}

LinkLabel::LinkLabel(const QString &address, QWidget *parent)
    : QLabel(address, parent)
{
    setFont(InfoKit::textFont(12, false, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Take the press so that the release comes here too.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    LinkOpener::open(text());
}
