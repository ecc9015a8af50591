/*
 * Builds the about window: a green content area, a two-tab panel (credits over a picture, and
 * contact details) and a Close button that Return and Escape also press. Every control is
 * positioned through TabPage::place in content coordinates, so its rectangle is fixed within the
 * window even though it sits on a tab page. The window is reached through instance(), Show and
 * ShowModal. Event_Open centres it and fills in what is set at opening time: the version text and
 * one picture.
 */
#include "windows/frmAbout.h"

#include "app/Version.h"
#include "assets/Assets.h"
#include "windows/InfoWindowKit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Creates a label without a parent; TabPage::place gives it one. Vertical centring is always added
// to the alignment passed in.
QLabel *newLabel(const QString &name, const QString &text, int size, bool bold, bool underline, Qt::Alignment align)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(InfoKit::textFont(size, bold, underline));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

PictureArea *newPictureArea(const QString &name, const PicturePtr &picture)
{
    // Also created without a parent, for TabPage::place to adopt.
    auto *area = new PictureArea;
    area->setObjectName(name);
    area->setPicture(picture);
    return area;
}
}

QString frmAbout::WebAddress() { return QStringLiteral("www.quillmere.example"); }
QString frmAbout::SupportEmail() { return QStringLiteral("help@quillmere.example"); }
QString frmAbout::LegalNotice()
{
    return QStringLiteral("Quillmere Rira-Vira \u00A9 Quillmere Workshop. All rights reserved.");
}

QString frmAbout::ShortVersion() { return QString::fromLatin1(ViraVersion); }

frmAbout::frmAbout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint with only the title hint leaves the title bar without a close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("About Quillmere Rira-Vira"));
    setContentSize(403, 314);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 14, 363, 246);
    TabPanel1->setFont(InfoKit::textFont(12));
    // Gives the tab panel the application palette instead of the one it would inherit from the
    // content widget.
    TabPanel1->setPalette(QApplication::palette());

    const Qt::Alignment centre = Qt::AlignHCenter;
    auto *about = new TabPage(content);
    Canvas1 = newPictureArea(QStringLiteral("Canvas1"), Assets::SPORTS18Dim());
    about->place(Canvas1, {67, 52, 268, 160});
    // The credits lie over the picture.
    about->place(newLabel(QStringLiteral("StaticText1"), QStringLiteral("Quillmere Rira-Vira"), 14, true, false, centre),
                 {69, 52, 261, 20});
    Canvas2 = newPictureArea(QStringLiteral("Canvas2"), Assets::VMKLogo2x1());
    about->place(Canvas2, {190, 84, 140, 37});
    about->place(newLabel(QStringLiteral("StaticText2"), QStringLiteral("Programming/Graphics"), 12, true, true, centre),
                 {69, 139, 162, 20});
    about->place(newLabel(QStringLiteral("StaticText3"), QStringLiteral("Orla Venning"), 12, true, false, centre),
                 {69, 156, 162, 20});
    about->place(newLabel(QStringLiteral("StaticText10"), QStringLiteral("Tamsin Quarrell"), 12, true, false, centre),
                 {69, 172, 162, 20});
    about->place(newLabel(QStringLiteral("StaticText14"), QStringLiteral("Idris Mallowby"), 12, true, false, centre),
                 {69, 189, 162, 20});
    about->place(newLabel(QStringLiteral("StaticText7"), QStringLiteral("Course Design"), 12, true, true, centre),
                 {230, 139, 100, 20});
    about->place(newLabel(QStringLiteral("StaticText8"), QStringLiteral("Wren Tolley"), 12, true, false, centre),
                 {230, 156, 100, 20});
    about->place(newLabel(QStringLiteral("StaticText9"), QStringLiteral("Ivo Sprake"), 12, true, false, centre),
                 {230, 172, 100, 20});
    // Shows a placeholder until Event_Open puts in the version.
    StaticText6 = newLabel(QStringLiteral("StaticText6"), QStringLiteral("version"), 12, false, false, Qt::AlignRight);
    about->place(StaticText6, {230, 189, 100, 20});
    about->place(newLabel(QStringLiteral("StaticText4"), LegalNotice(), 10, false, false, centre), {32, 216, 339, 18});
    // A click on this label opens the web address through LinkOpener.
    StaticText5 = new LinkLabel(WebAddress());
    StaticText5->setObjectName(QStringLiteral("StaticText5"));
    about->place(StaticText5, {30, 232, 341, 19});
    TabPanel1->addTab(about, QStringLiteral("About"));

    auto *contact = new TabPage(content);
    Canvas3 = newPictureArea(QStringLiteral("Canvas3"), Assets::VMKLogo2x1());
    contact->place(Canvas3, {130, 55, 140, 35});
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    auto *email = newLabel(QStringLiteral("StaticText12"), QStringLiteral("E-Mail:\n\n") + SupportEmail(), 12, false,
                           false, Qt::AlignLeft);
    // Replaces the vertically centred alignment that newLabel set, so the heading stays at the top
    // of the multi-line text.
    email->setAlignment(topLeft);
    contact->place(email, {30, 100, 166, 51});
    auto *web = newLabel(QStringLiteral("StaticText13"), QStringLiteral("Web:\n\n") + WebAddress(), 12, false, false,
                         Qt::AlignLeft);
    web->setAlignment(topLeft);
    contact->place(web, {208, 100, 163, 51});
    // Starts without a picture; Event_Open supplies it.
    Canvas4 = newPictureArea(QStringLiteral("Canvas4"), nullptr);
    contact->place(Canvas4, {163, 153, 75, 75});
    StaticText11 = new LinkLabel(WebAddress());
    StaticText11->setObjectName(QStringLiteral("StaticText11"));
    // Uses the same rectangle as StaticText5 on the About tab, so the link sits in the same spot
    // on both tabs.
    contact->place(StaticText11, {30, 232, 341, 19});
    TabPanel1->addTab(contact, QStringLiteral("Contact"));
    TabPanel1->setCurrentIndex(0);

    PushButton1 = new QPushButton(QStringLiteral("Close"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(166, 278, 69, 22);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Lets Return and Escape press Close, which matters because the title bar has no close box.
    InfoKit::makeDefaultAndCancel(PushButton1, this);
}

void frmAbout::Show()
{
    // Reuses the window from instance(), so repeated calls bring the same window to the front.
    frmAbout *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmAbout::ShowModal()
{
    frmAbout *window = instance();
    // Modality is set only while the window is hidden, because Qt applies a modality change at the
    // next show. A window that is already visible keeps its current modality.
    if (!window->isVisible())
        window->setWindowModality(Qt::ApplicationModal);
    Show();
}

// Runs when the window opens: it centres the window, then sets Canvas4's picture and the version
// text.
void frmAbout::Event_Open()
{
    centreOnScreen();
    Canvas4->setPicture(Assets::turbo());
    StaticText6->setText(ShortVersion());
}

void frmAbout::PushButton1_Action() { close(); }

// When refuseCloseFromOutside reports that it handled the event, the base closeEvent is skipped.
void frmAbout::closeEvent(QCloseEvent *event)
{
    // No close box: "Close" (Return or Escape) is the way out.
    if (refuseCloseFromOutside(event))
        return;
    ViraWindow::closeEvent(event);
}

// Only schedules a repaint.
void frmAbout::EnableMenuItems() { update(); }
