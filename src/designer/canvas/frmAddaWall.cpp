/*
 * Builds the Add a Wall dialog by hand at fixed pixel positions and connects its buttons to the
 * editing rules. The four line edits hold the start and end coordinates as text. Add and Edit hand
 * them to the editor and put the cursor back in the first field when the editor accepts them. Get
 * Last Wall copies the editor's last wall into the fields, Delete Last Wall asks the editor to
 * remove it, and Close rejects the dialog. A small custom widget paints a sample of a wall's
 * colouring.
 */
#include "designer/canvas/frmAddaWall.h"

#include "designer/window/WindowPlacement.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// Seven lines in the colours of a wall, the eighth pixel row left clear.
class WallSample : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // One colour per pixel row, top to bottom; row 7 is never painted, so the widget's
        // background shows there.
        static const QRgb colours[7] = {0xDECC85, 0xCBB040, 0xBA9500, 0xBA9500, 0xBA9500, 0x836900, 0x2F2500};
        QPainter g(this);
        for (int y = 0; y < 7; ++y) {
            g.setPen(QColor::fromRgb(colours[y]));
            g.drawLine(0, y, width(), y);
        }
    }
};

// A fixed 12-pixel font keeps labels, fields and buttons the same size whatever the system font
// is.
void systemSize12(QWidget *w)
{
    QFont font = w->font();
    font.setPixelSize(12);
    w->setFont(font);
}

}

frmAddaWall::frmAddaWall(DesignEditor &editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmAddaWall"));
    setWindowTitle(QStringLiteral("Add a Wall"));
    // Leaving out the close button hint removes the title bar's close box, so the dialog is closed
    // with Close or Escape, and both reject it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(311, 240);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(7, 186, 0));
    setPalette(palette);
    setAutoFillBackground(true);

    // Gives each child its object name and hands its rectangle, in this dialog's coordinates, to
    // WindowPlacement::place.
    auto place = [this](QWidget *w, const char *name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        WindowPlacement::place(w, this, QRect(left, top, width, height));
    };

    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    place(PushButton1, "PushButton1", 121, 198, 69, 22);
    // None of the buttons is auto-default, so Enter in a field presses Add Wall, the one default
    // button, rather than whichever button last had focus.
    PushButton1->setAutoDefault(false);

    GroupBox1 = new QGroupBox(this);
    place(GroupBox1, "GroupBox1", 20, 14, 271, 172);

    auto label = [&](const char *name, const QString &text, int top, int height) {
        auto *l = new QLabel(text, GroupBox1);
        systemSize12(l);
        place(l, name, 35, top, 81, height);
        return l;
    };
    StaticText1 = label("StaticText1", QStringLiteral("Start X:"), 34, 20);
    StaticText2 = label("StaticText2", QStringLiteral("Start Y:"), 64, 20);
    StaticText3 = label("StaticText3", QStringLiteral("End X:"), 95, 22);
    StaticText4 = label("StaticText4", QStringLiteral("End Y:"), 128, 22);

    Canvas1 = new WallSample(GroupBox1);
    place(Canvas1, "Canvas1", 35, 165, 241, 8);

    auto field = [&](const char *name, int top) {
        auto *f = new QLineEdit(GroupBox1);
        systemSize12(f);
        place(f, name, 92, top, 50, 22);
        return f;
    };
    EditField1 = field("EditField1", 32);
    EditField2 = field("EditField2", 64);
    EditField3 = field("EditField3", 96);
    EditField4 = field("EditField4", 128);

    auto button = [&](const char *name, const QString &caption, int top, int height) {
        auto *b = new QPushButton(caption, GroupBox1);
        systemSize12(b);
        b->setAutoDefault(false);
        place(b, name, 150, top, 126, height);
        return b;
    };
    PushButton2 = button("PushButton2", QStringLiteral("Add Wall"), 32, 23);
    PushButton2->setDefault(true);
    PushButton5 = button("PushButton5", QStringLiteral("Get Last Wall"), 64, 24);
    PushButton4 = button("PushButton4", QStringLiteral("Edit Last Wall"), 95, 24);
    PushButton3 = button("PushButton3", QStringLiteral("Delete Last Wall"), 126, 24);

    // Tab runs through the four fields and then Add, Delete, Edit, Get and Close, which is not the
    // buttons' top-to-bottom order.
    setTabOrder(EditField1, EditField2);
    setTabOrder(EditField2, EditField3);
    setTabOrder(EditField3, EditField4);
    setTabOrder(EditField4, PushButton2);
    setTabOrder(PushButton2, PushButton3);
    setTabOrder(PushButton3, PushButton4);
    setTabOrder(PushButton4, PushButton5);
    setTabOrder(PushButton5, PushButton1);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
    connect(PushButton5, &QPushButton::clicked, this, [this] { PushButton5_Action(); });
    EditField1->setFocus();
}

DesignEditor::WallFields frmAddaWall::fields() const
{
    return {EditField1->text(), EditField2->text(), EditField3->text(), EditField4->text()};
}

// Selecting all the text lets the next value typed replace the old one.
void frmAddaWall::focusFirstField()
{
    EditField1->setFocus();
    EditField1->selectAll();
}

void frmAddaWall::PushButton1_Action() { reject(); }

void frmAddaWall::PushButton2_Action()
{
    if (m_editor.addWall(fields()))
        focusFirstField();
}

void frmAddaWall::PushButton4_Action()
{
    if (m_editor.editLastWall(fields()))
        focusFirstField();
}

void frmAddaWall::PushButton5_Action()
{
    // When there is no last wall, the fields are left as they are.
    const auto wall = m_editor.lastWall();
    if (!wall)
        return;
    EditField1->setText(wall->startX);
    EditField2->setText(wall->startY);
    EditField3->setText(wall->endX);
    EditField4->setText(wall->endY);
}

void frmAddaWall::PushButton3_Action() { m_editor.deleteLastWall(); }
