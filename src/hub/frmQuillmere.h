#pragma once
// The hub: the first window shown and the one every screen returns to. A
// banner picture, "Play Vira" (party set-up) and "Course Manager", the game
// menu bar, and the opening music.
#include "ui/ViraWindow.h"

class QTimer;
class QToolButton;
class QWidget;

class frmQuillmere : public ViraWindow, public SingleInstance<frmQuillmere>
{
    Q_OBJECT
public:
    static constexpr int ContentWidth = 267;
    static constexpr int ContentHeight = 273;

    frmQuillmere();

    void Event_Open();
    void EnableMenuItems() override;

    void BevelButton1_Action();
    void BevelButton2_Action();
    void Timer1_Action();

    bool _mnuAbout_Action();
    bool _mnuPlayHelp_Action();
    bool _mnuSounds_Action();
    bool _mnuMusic_Action();
    bool _mnuPrefs_Action();

    QToolButton *BevelButton1 = nullptr;
    QToolButton *BevelButton2 = nullptr;
    QTimer *Timer1 = nullptr;
    QWidget *Canvas1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void _CreateControls0();
};
