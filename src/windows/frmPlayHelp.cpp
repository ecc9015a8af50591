/*
 * Drives the play help window: seven checkable buttons on the left pick a topic, and the text area
 * on the right shows it. TopicCaptions, the switch in TopicParagraphs and kTopicCount all count
 * topics by the same index, 0 to 6, and the constructor reads one caption per index, so the three
 * must change together. Event_Open opens at the topic in Module1::helpPlayIndex. SelectHelpText,
 * reached from every button, sets the text and lifts every button except the chosen one, so the
 * buttons act as a single choice.
 */
#include "windows/frmPlayHelp.h"

#include "app/Module1.h"
#include "windows/InfoWindowKit.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Must not exceed the number of captions, since the constructor reads captions.at(i) for every i
// below it.
constexpr int kTopicCount = 7;
}

QStringList frmPlayHelp::TopicCaptions()
{
    return {
        QStringLiteral("Setting up a golf party"),
        QStringLiteral("Putting"),
        QStringLiteral("Turbo Shot"),
        QStringLiteral("Out of Bounds"),
        QStringLiteral("Replacing the Ball"),
        QStringLiteral("Network Game"),
        QStringLiteral("Saving Replay Movies"),
    };
}

QStringList frmPlayHelp::TopicParagraphs(int index)
{
    // Each case returns its paragraphs in display order; any other index, -1 included, falls to
    // default and gives no text.
    switch (index) {
    case 0:
        return {
            QStringLiteral("On the Quillmere screen, press \"Play Vira\". This opens the \"Configure Vira Party\" screen, "
                           "where you set up your golf party."),
            QStringLiteral("Choose the course you want to play from the course pop-up menu. Then choose how many golfers "
                           "will play from the player pop-up menu and give each golfer a name."),
            QStringLiteral("When the party is set up, press \"Play\" and tee off."),
        };
    case 1:
        return {
            QStringLiteral("How to Putt the ball:"),
            QStringLiteral("1. Hold the mouse button down on the ball."),
            QStringLiteral("2. Keep the button down and drag away from the ball. A line shows the angle of your putt, "
                           "and a power bar shows how long it will be: the longer the bar, the longer the putt."),
            QStringLiteral("3. Release the mouse button to shoot. Hold down the Shift key to hit the ball above 100%. "
                           "The ball goes further, but the putt is less accurate."),
            QStringLiteral("Press the Esc key while you aim to cancel a putt."),
            QStringLiteral("Also see Turbo Shot."),
        };
    case 2:
        return {
            QStringLiteral("Once per round, each player may use a turbo shot, which triples the power of a putt. To make "
                           "one, hold down the \"T\" key while you choose the angle and the power of your putt."),
        };
    case 3:
        return {
            QStringLiteral("A ball that hits the edge of the screen is out of bounds. It costs one penalty stroke, and "
                           "the ball is placed where it went out."),
        };
    case 4:
        return {
            QStringLiteral("Sometimes a ball jumps outside the walls the course designer laid out. You may then put it "
                           "back on the tee box with \"Replace Ball\" from the Game menu, for one penalty stroke."),
        };
    case 5:
        return {
            QStringLiteral("One player hosts the game with \"Host Game\" and chooses the course and the number of players. "
                           "Every other player chooses \"Join Game\" and enters the host's IP address."),
            QStringLiteral("The network game uses ports 2001, 2002, 2003 and 2004, one for each golfer. More information on "
                           "ports and IP addresses is behind the \"IP\" link that shows when either network option is "
                           "chosen."),
            QStringLiteral("There is no need to hand the course around first: Quillmere Rira-Vira sends the chosen course "
                           "to all players itself."),
        };
    case 6:
        return {
            QStringLiteral("\"Save Replay as Movie\" in the Game menu saves the instant replay as a movie. It is offered "
                           "only after a score such as a birdie or a par, not for a turbo shot alone."),
        };
    default:
        return {};
    }
}

QString frmPlayHelp::TopicText(int index) { return InfoKit::joinParagraphs(TopicParagraphs(index)); }

frmPlayHelp::frmPlayHelp()
{
    setAttribute(Qt::WA_DeleteOnClose);
    makeFloating();
    setWindowTitle(QStringLiteral("How to play"));
    setContentSize(720, 386);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    const QStringList captions = TopicCaptions();
    for (int i = 0; i < kTopicCount; ++i) {
        auto *button = new QPushButton(captions.at(i), content);
        button->setObjectName(QStringLiteral("BevelButton1_%1").arg(i));
        // Buttons are 40 high and placed every 52, leaving 12 between them. Button 6 runs from 14
        // + 312 = 326 to 366, which is 20 above the bottom of the 386-high content.
        button->setGeometry(20, 14 + 52 * i, 239, 40);
        button->setCheckable(true);
        button->setChecked(i == 0);
        // A button is reached by Tab but takes no focus from a click, so clicking a topic leaves
        // the keyboard focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        // i is captured by value, so each button reports its own topic index.
        connect(button, &QPushButton::clicked, this, [this, i] { BevelButton1_Action(i); });
        BevelButton1.append(button);
    }

    // The text area starts at x 277, 18 right of the buttons' edge at 20 + 239 = 259, and ends at
    // 700, 20 short of the 720-wide content. Close also ends at 631 + 69 = 700, with its bottom
    // level with button 6's at 366.
    EditField1 = InfoKit::newHelpTextArea(content, {277, 14, 423, 311}, QStringLiteral("EditField1"));

    PushButton1 = new QPushButton(QStringLiteral("Close"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(631, 344, 69, 22);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    InfoKit::makeDefaultAndCancel(PushButton1, this);
}

void frmPlayHelp::Show()
{
    frmPlayHelp *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmPlayHelp::Event_Open()
{
    InfoKit::placeOverActiveWindow(this, centralWidget()->size());
    // -1 stands for no topic requested and opens at the first topic.
    const int topic = Module1::helpPlayIndex == -1 ? 0 : Module1::helpPlayIndex;
    // Show the starting topic with its own button pressed, so that a window
    // opened at the network topic does not leave every button up.
    if (topic >= 0 && topic < kTopicCount)
        BevelButton1.at(topic)->setChecked(true);
    // When the window opens at another topic, this also lifts button 0, which the constructor
    // pressed.
    SelectHelpText(topic);
}

void frmPlayHelp::SelectHelpText(int index)
{
    EditField1->setPlainText(TopicText(index));
    // The clicked button is not touched here: Qt has already toggled it on the click, and only the
    // other buttons are cleared.
    for (int j = 0; j < kTopicCount; ++j) {
        if (j != index)
            BevelButton1.at(j)->setChecked(false);
    }
}

void frmPlayHelp::BevelButton1_Action(int index) { SelectHelpText(index); }

void frmPlayHelp::PushButton1_Action() { close(); }

void frmPlayHelp::EnableMenuItems() { update(); }
