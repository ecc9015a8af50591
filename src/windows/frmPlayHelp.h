#pragma once
// "How to play": seven topic buttons on the left, the chosen topic's text on
// the right. A floating window over the other windows.
#include "ui/ViraWindow.h"

#include <QList>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class frmPlayHelp : public ViraWindow, public SingleInstance<frmPlayHelp>
{
    Q_OBJECT
public:
    frmPlayHelp();

    // Creates the window when needed (opening at Module1::helpPlayIndex),
    // shows it and brings it to the front.
    static void Show();

    // The button captions, one per topic, in topic order.
    static QStringList TopicCaptions();
    // The paragraphs of a topic; empty outside 0 to 6.
    static QStringList TopicParagraphs(int index);
    // The paragraphs joined by two carriage returns; empty outside 0 to 6.
    static QString TopicText(int index);

    void Event_Open();
    void SelectHelpText(int index);
    void BevelButton1_Action(int index);
    void PushButton1_Action(); // "Close"
    void EnableMenuItems() override;

    QList<QPushButton *> BevelButton1;
    QPlainTextEdit *EditField1 = nullptr;
    QPushButton *PushButton1 = nullptr;
};
