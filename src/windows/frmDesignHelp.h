#pragma once
// "Design Help": a banner picture, a pop-up menu of the designer's help
// topics and the chosen topic's text. A floating window over the designer,
// which closes it when the designer itself closes.
#include "ui/ViraWindow.h"

#include <QStringList>

class PictureArea;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class frmDesignHelp : public ViraWindow, public SingleInstance<frmDesignHelp>
{
    Q_OBJECT
public:
    frmDesignHelp();

    // Creates the window when needed, shows it and brings it to the front.
    static void Show();

    // The topic titles, in the order of the pop-up menu.
    static QStringList TopicTitles();
    // The paragraphs of a topic; empty outside the menu's rows.
    static QStringList TopicParagraphs(int row);
    // The paragraphs joined by two carriage returns; empty outside the rows.
    static QString TopicText(int row);

    void Event_Open();
    void PopupMenu1_Change();
    void PushButton1_Action(); // "Close"
    void EnableMenuItems() override;

    PictureArea *Canvas1 = nullptr;
    QComboBox *PopupMenu1 = nullptr;
    QPlainTextEdit *EditField1 = nullptr;
    QPushButton *PushButton1 = nullptr;
};
