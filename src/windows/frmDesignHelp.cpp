/*
 * Serves the course designer's help from a fixed table of topics, each a title with one or more
 * paragraphs, which feeds both the pop-up menu and the text area. The constructor lays out the
 * banner, menu, text area and Close button. Event_Open fills the menu from TopicTitles, wires its
 * change signal and shows the first topic. PopupMenu1_Change passes the menu's current row
 * straight to TopicText as a table row, so the menu must list the titles in table order with
 * nothing before them.
 */
#include "windows/frmDesignHelp.h"

#include "assets/Assets.h"
#include "windows/InfoWindowKit.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// One help topic: its menu title and its paragraphs in display order, which are joined into one
// text when shown.
struct Topic
{
    const char *title;
    std::initializer_list<const char *> paragraphs;
};

// Every caption named here is the designer's own, as it reads on screen.
const Topic kTopics[] = {
    {"Adding a wall",
     {"Press the \"Walls\" button in the \"Add Object\" group, then the \"Draw Wall\" tool. Click on the grass where "
      "the wall starts, then click where it ends."}},
    {"Removing a wall",
     {"In the \"Delete Object\" group, choose \"Wall\" in the object type pop-up menu, then the wall's number in the "
      "pop-up menu below it. The selected wall turns red; press \"Delete\" to delete it."}},
    {"Placing the hole",
     {"Press the \"Hole\" button in the \"Add Object\" group and click on the grass where the hole should go."}},
    {"Placing the tee box",
     {"The tee box is drawn as a blue square with a white ball in the middle. In play, each ball starts at a random "
      "point inside it, so no two shots are quite alike and the hole plays a little differently every time.",
      "To place it, press the \"Tee\" button in the \"Add Object\" group and click on the grass where the tee box "
      "should go."}},
    {"Opening a course",
     {"Go to the \"Course Manager\" (choose \"Manage Courses\" from the Course menu), choose the course in the list "
      "and press \"Edit\"."}},
    {"Saving a course", {"Choose \"Save Vira Course\" from the Course menu."}},
    {"Deleting a course", {"In the \"Course Manager\", choose the course in the list and press \"Delete\"."}},
    {"Naming the course", {"Type the course's name into the field next to \"Course Name:\"."}},
    {"Setting par", {"Type the hole's par into the field next to \"Par:\"."}},
    {"Choosing which hole to edit", {"Choose the hole in the hole pop-up menu next to \"Hole Number:\"."}},
    {"Clearing the best score", {"Choose \"Clear Best Score\" from the Course menu."}},
    {"Copy / Paste",
     {"To duplicate a hole, choose the hole to copy in the hole pop-up menu and choose \"Copy Hole Data\" from the "
      "Edit menu. Then choose the hole to copy it to and choose \"Paste Hole Data\" from the Edit menu."}},
    {"Add Wall Form",
     {"Walls can also be entered by their X,Y coordinates in the \"Add a Wall\" form, which the \"Wall Form\" button "
      "opens."}},
    {"Use Grid", {"Tick the \"Snap To Layout Grid\" check box to make the cursor snap to a 10 × 10 grid."}},
    {"Adding a hard obstacle",
     {"Press the \"Hard\" button in the \"Add Object\" group and click on the grass. Hard obstacles are rocks, stumps "
      "or logs. Most of them bounce the ball back the way it came, plus or minus a random angle; the "
      "straighter-looking ones bounce it more predictably.",
      "Press the Shift key to switch to the next hard obstacle shape."}},
    {"Adding a soft obstacle",
     {"Press the \"Soft\" button in the \"Add Object\" group and click on the grass. Soft obstacles are sand, grass "
      "or plants.",
      "Press the Shift key to switch to the next soft obstacle shape."}},
    {"Working with animated objects",
     {"Animated objects (the \"Anima\" button) are placed and removed like hard obstacles, but they move and each has "
      "its own effect on the ball: the water hazard, for one, costs a stroke."}},
    {"Working with clipart",
     {"Clipart (the \"Art\" button) is added and removed like the other objects. It is there for looks only and does "
      "not affect the ball."}},
    {"Working with text",
     {"Up to about 4 lines of text typed into the \"Text:\" field appear at the bottom right-hand corner of the "
      "screen. The text board does not affect the ball."}},
    {"Working with hills",
     {"Hills (the \"Hills\" button) change the ball's direction: it rolls the way the arrows point."}},
    {"Working with bridges",
     {"Objects under a bridge still act on the ball: water under a bridge counts as hit when the ball crosses the "
      "bridge. So delete any hazard that lies under a bridge."}},
};
// Used for the range check in TopicParagraphs and as the menu's visible row count, so both follow
// the table when a topic is added or removed.
constexpr int kTopicCount = int(std::size(kTopics));
}

QStringList frmDesignHelp::TopicTitles()
{
    QStringList titles;
    for (const Topic &topic : kTopics)
        titles << QString::fromUtf8(topic.title);
    return titles;
}

QStringList frmDesignHelp::TopicParagraphs(int row)
{
    // Rows below 0 or past the table give no paragraphs. This includes -1, the index a QComboBox
    // reports when it has no current item.
    if (row < 0 || row >= kTopicCount)
        return {};
    QStringList paragraphs;
    for (const char *paragraph : kTopics[row].paragraphs)
        paragraphs << QString::fromUtf8(paragraph);
    return paragraphs;
}

QString frmDesignHelp::TopicText(int row) { return InfoKit::joinParagraphs(TopicParagraphs(row)); }

frmDesignHelp::frmDesignHelp()
{
    setAttribute(Qt::WA_DeleteOnClose);
    makeFloating();
    setWindowTitle(QStringLiteral("Design Help"));
    // The content is 320 wide. The 280-wide menu and text area at x 20 leave 20 on each side, the
    // 268-wide banner at x 26 leaves 26, and the Close button ends at 231 + 69 = 300, flush with
    // their right edge.
    setContentSize(320, 477);
    QWidget *content = centralWidget();
    InfoKit::paintWindowColour(content);

    Canvas1 = new PictureArea(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(26, 14, 268, 160);
    Canvas1->setPicture(Assets::pOpening());

    PopupMenu1 = new QComboBox(content);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setGeometry(20, 180, 280, 20);
    PopupMenu1->setFont(InfoKit::textFont(12));
    // Asks for all 21 topics to be visible at once when the menu drops down.
    PopupMenu1->setMaxVisibleItems(kTopicCount);

    EditField1 = InfoKit::newHelpTextArea(content, {20, 212, 280, 211}, QStringLiteral("EditField1"));

    PushButton1 = new QPushButton(QStringLiteral("Close"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    // The button's bottom at 435 + 22 = 457 leaves 20 in the 477-high content. It also sits 12
    // below the text area, which ends at 212 + 211 = 423.
    PushButton1->setGeometry(231, 435, 69, 22);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Close is both the default and the cancel button, so Return and Escape close the window as a
    // click does.
    InfoKit::makeDefaultAndCancel(PushButton1, this);
}

void frmDesignHelp::Show()
{
    frmDesignHelp *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

void frmDesignHelp::Event_Open()
{
    InfoKit::placeOverActiveWindow(this, centralWidget()->size());
    PopupMenu1->addItems(TopicTitles());
    // The signal is connected only after addItems, so the index change caused by filling the empty
    // menu does not run the handler. setCurrentIndex(0) then changes nothing and emits nothing, so
    // the explicit call below is what puts the first topic's text in the field.
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this] { PopupMenu1_Change(); });
    PopupMenu1->setCurrentIndex(0);
    PopupMenu1_Change();
}

// Replaces the whole text with the chosen topic's paragraphs; an index outside the table empties
// the field.
void frmDesignHelp::PopupMenu1_Change() { EditField1->setPlainText(TopicText(PopupMenu1->currentIndex())); }

void frmDesignHelp::PushButton1_Action() { close(); }

void frmDesignHelp::EnableMenuItems() { update(); }
