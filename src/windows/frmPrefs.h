#pragma once
// The preferences window: the sound-effect and music volumes and the cube
// transition between holes. "Save" stores them in "Vira.ini" and applies them
// at once; nothing changes until then. It opens centred on the main screen,
// as the hub and the about window do.
#include "ui/ViraWindow.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QTabWidget;

class frmPrefs : public ViraWindow, public SingleInstance<frmPrefs>
{
    Q_OBJECT
public:
    frmPrefs();

    // Creates the window when needed, shows it and brings it to the front.
    static void Show();

    void Event_Open();
    void PushButton1_Action(); // "Save"
    void PushButton2_Action(); // "Close"
    void EnableMenuItems() override;

    QTabWidget *TabPanel1 = nullptr;
    QSlider *Slider1 = nullptr;
    QSlider *Slider2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;
};
