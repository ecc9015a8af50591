/*
 * Lets the player change the two volumes and the cube effect. The constructor builds a Sound tab
 * with two sliders running 0 to 100 and a Video tab with the check box, and Event_Open loads them
 * from the live settings in Module1. Only PushButton1_Action writes anything: it stores the values
 * under the "Options" section through Module1::myINI, copies them into Module1 and asks for the
 * music again.
 */
#include "windows/frmPrefs.h"

#include "app/Module1.h"
#include "app/iniClass.h"
#include "windows/InfoWindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace {
QSlider *newVolumeSlider(const QString &name)
{
    // The slider is made without a parent; the tab page's place call in the constructor receives
    // it.
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    // Page Up, Page Down or a click on the track moves 20, so five pages span the whole range.
    slider->setPageStep(20);
    return slider;
}

QLabel *newLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(InfoKit::textFont(12));
    return label;
}
}

frmPrefs::frmPrefs()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title-bar buttons, leaving only the title and the
    // close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quillmere Rira-Vira Preferences"));
    setContentSize(381, 230);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    TabPanel1 = new QTabWidget(content);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 14, 341, 162);
    TabPanel1->setFont(InfoKit::textFont(12));
    // An explicit palette keeps the tab widget from inheriting its parent's palette.
    TabPanel1->setPalette(QApplication::palette());

    auto *sound = new TabPage(content);
    Slider1 = newVolumeSlider(QStringLiteral("Slider1"));
    Slider2 = newVolumeSlider(QStringLiteral("Slider2"));
    sound->place(newLabel(QStringLiteral("StaticText1"), QStringLiteral("Sound Effects Volume:")), {33, 50, 136, 20});
    sound->place(Slider1, {33, 73, 306, 28});
    sound->place(newLabel(QStringLiteral("StaticText2"), QStringLiteral("Background Music Volume:")), {33, 107, 174, 20});
    sound->place(Slider2, {33, 126, 306, 28});
    TabPanel1->addTab(sound, QStringLiteral("Sound"));

    auto *video = new TabPage(content);
    CheckBox1 = new QCheckBox(QStringLiteral("Use 3D Cube Effect"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(InfoKit::textFont(12));
    video->place(CheckBox1, {33, 50, 242, 20});
    TabPanel1->addTab(video, QStringLiteral("Video"));
    TabPanel1->setCurrentIndex(0);

    PushButton1 = new QPushButton(QStringLiteral("Save"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(20, 193, 69, 22);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    PushButton2 = new QPushButton(QStringLiteral("Close"), content);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(292, 193, 69, 22);
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // Close, not Save, is the default and cancel button, so Return and Escape close the window
    // without storing anything.
    InfoKit::makeDefaultAndCancel(PushButton2, this);
}

void frmPrefs::Show()
{
    frmPrefs *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmPrefs::Event_Open()
{
    centreOnScreen();
    // Each opening shows the settings in force, not values left unsaved on the controls.
    Slider1->setValue(Module1::SoundVolume);
    Slider2->setValue(Module1::BackgroundVolume);
    CheckBox1->setChecked(Module1::Use3DCubeEffect);
}

void frmPrefs::PushButton1_Action()
{
    const QString options = QStringLiteral("Options");
    iniClass *ini = Module1::myINI.get();
    // Without an ini object nothing is stored, but the new values below still take effect for the
    // running game.
    if (ini) {
        ini->SetPreference(options, QStringLiteral("SoundVolume"), QString::number(Slider1->value()));
        ini->SetPreference(options, QStringLiteral("BackgroundVolume"), QString::number(Slider2->value()));
    }
    const bool cube = CheckBox1->isChecked();
    if (ini)
        ini->SetPreference(options, QStringLiteral("Use3DCube"), cube ? QStringLiteral("1") : QStringLiteral("0"));
    // These assignments come before the PlayMusic call so that the restarted track picks up the
    // new volume.
    Module1::Use3DCubeEffect = cube;
    Module1::SoundVolume = Slider1->value();
    Module1::BackgroundVolume = Slider2->value();
    // Ask again for the track asked for last: it restarts at the new volume
    // (or stays silent when music is off or was stopped).
    Module1::PlayMusic(Module1::LastMusicIndex);
}

void frmPrefs::PushButton2_Action() { close(); }

void frmPrefs::EnableMenuItems() { update(); }
