#pragma once
// The about window: the game's name, version, credits and the maker's notice
// on the "About" tab, the maker's addresses on the "Contact" tab, and two
// labels that open the maker's web site. It has no close box: "Close"
// (Return or Escape) closes it.
#include "ui/ViraWindow.h"

class LinkLabel;
class PictureArea;
class QLabel;
class QPushButton;
class QTabWidget;

class frmAbout : public ViraWindow, public SingleInstance<frmAbout>
{
    Q_OBJECT
public:
    // The maker's own texts.
    static QString WebAddress();
    static QString SupportEmail();
    static QString LegalNotice();
    // The application's short version text: the project version.
    static QString ShortVersion();

    frmAbout();

    // Creates the window when needed, shows it and brings it to the front.
    static void Show();
    // The same, keeping the input until the window closes. Returns at once;
    // callers that showed it this way do nothing further.
    static void ShowModal();

    void Event_Open();
    void PushButton1_Action(); // "Close"
    void EnableMenuItems() override;

    QTabWidget *TabPanel1 = nullptr;
    PictureArea *Canvas1 = nullptr;
    PictureArea *Canvas2 = nullptr;
    PictureArea *Canvas3 = nullptr;
    PictureArea *Canvas4 = nullptr;
    QLabel *StaticText6 = nullptr; // the version
    LinkLabel *StaticText5 = nullptr;
    LinkLabel *StaticText11 = nullptr;
    QPushButton *PushButton1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
