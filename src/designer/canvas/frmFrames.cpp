/*
 * Builds the Built In Frames dialog: one 90 x 90 tool button for each frame of BuiltInFrames,
 * captioned and given an icon from its table entry, plus Cancel. A frame button makes the editor
 * append that frame and accepts the dialog, while Cancel rejects it, so the caller can tell the
 * two apart from the result.
 */
#include "designer/canvas/frmFrames.h"

#include "assets/Assets.h"
#include "designer/rules/BuiltInFrames.h"

#include <QPushButton>
#include <QToolButton>

frmFrames::frmFrames(DesignEditor &editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmFrames"));
    setWindowTitle(QStringLiteral("Built In Frames"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(334, 260);

    // Two rows of three: "Square", "L", "Flipped U" above, "Horz Rect ",
    // "Vert Rect", "Diamond" below.
    const QPoint places[7] = {{}, {20, 14}, {122, 14}, {224, 14}, {122, 116}, {20, 116}, {224, 116}};
    // frame is used without a null check, so n must stay within 1 to 6.
    auto makeFrameButton = [this, &places](int n) {
        const BuiltInFrames::Frame *frame = BuiltInFrames::frame(n);
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("BevelButton%1").arg(n));
        b->setText(QString::fromLatin1(frame->caption));
        const PicturePtr icon = Assets::pictureByName(QString::fromLatin1(frame->icon));
        // A missing or empty picture leaves a button with text only.
        if (icon && !icon->isNull())
            b->setIcon(QIcon(QPixmap::fromImage(icon->drawable())));
        b->setIconSize(QSize(60, 60));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(QRect(places[n], QSize(90, 90)));
        connect(b, &QToolButton::clicked, this, [this, n] { BevelButton_Action(n); });
        BevelButton[size_t(n)] = b;
    };
    // Buttons 1 and 2 are created before Cancel and 3 to 6 after it, which sets their order among
    // the dialog's children.
    makeFrameButton(1);
    makeFrameButton(2);
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(20, 218, 80, 22);
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    for (int n = 3; n <= 6; ++n)
        makeFrameButton(n);
}

void frmFrames::BevelButton_Action(int n)
{
    // The frame is appended before accept, so it is already in the editor when the caller reads
    // the result.
    m_editor.appendFrame(n);
    accept();
}

void frmFrames::PushButton1_Action() { reject(); }
