/*
 * Runs the course code on arbitrary bytes and reports where its parts disagree. It compares the
 * quick XML reader with Qt's parser and runs the document readers with their errors swallowed.
 * Each hole goes through the designer's read, write-back and re-read. Finally the bytes are loaded
 * for play and the result is checked against the course check. For the whole run SilentDialogs
 * stands in for the dialogs, so no window opens and each message lands in report.messages, whose
 * growth the hole loop reads as a refusal. The globals that loading for play touches are saved
 * first and restored at the end.
 */
#include "designer/rules/CourseExercise.h"

#include "app/Module1.h"
#include "course/CourseDocument.h"
#include "app/CourseLoading.h"
#include "designer/rules/DesignState.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"

#include <exception>

using namespace CourseDocument;

namespace {

// Records the messages, answers every question with its action button.
class SilentDialogs : public Dialogs
{
public:
    // Installs itself as the dialog instance when constructed and puts the previous one back when
    // destroyed, so it covers exactly its own lifetime.
    explicit SilentDialogs(QStringList &messages) : m_messages(messages), m_previous(&Dialogs::instance())
    {
        Dialogs::setInstance(this);
    }
    ~SilentDialogs() override { Dialogs::setInstance(m_previous); }
    DialogButton ask(const DialogRequest &request) override
    {
        // Requests with icon 3 are not recorded, so they do not count as refusals in the hole
        // loop.
        if (request.icon != 3)
            m_messages << request.message;
        return DialogButton::Action;
    }
    void msgBox(const QString &text) override { m_messages << text; }
    // A save request gets an empty name, and a choice keeps the current entry.
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    int choose(const QString &, const QString &, const QStringList &, int current) override { return current; }

private:
    QStringList &m_messages;
    Dialogs *m_previous;
};

// What a hole of the designer's state reads back as once written.
HoleContent expectedAfterWriteBack(const DesignState &s)
{
    // Only complete boards become walls; each item list keeps its order, with the shape read back
    // from the text of its number.
    HoleContent h;
    h.par = cleanText(s.EditField1Text);
    h.cup = {s.myHole.StartX, s.myHole.StartY};
    h.tee = {s.myTeeBox.StartX, s.myTeeBox.StartY};
    for (const auto &b : s.myBoards) {
        if (b->Complete)
            h.walls.push_back({{b->StartX, b->StartY}, {b->EndX, b->EndY}});
    }
    auto items = [](const DesignState::BoardList &list) {
        std::vector<Item> out;
        for (const auto &b : list)
            out.push_back({readShape(QString::number(b->Shape)), {b->StartX, b->StartY}});
        return out;
    };
    h.rocks = items(s.myRocks);
    h.sands = items(s.mySand);
    h.hills = items(s.myHills);
    h.misc = items(s.myMisc);
    h.clipart = items(s.myClipart);
    // Text of blanks only is whitespace between elements once written.
    const QString text = cleanText(s.EditField3Text);
    h.text = text.trimmed().isEmpty() ? QString() : text;
    return h;
}

void readEverything(const QDomDocument &doc)
{
    // Each read is tried on its own, so a CourseError in one does not stop the rest; the results
    // are thrown away, and any other exception passes out.
    auto attempt = [](auto &&f) {
        try {
            f();
        } catch (const CourseError &) {
        }
    };
    attempt([&] { courseName(doc); });
    attempt([&] { versionValue(doc); });
    attempt([&] { bestScore(doc); });
    for (int i = 0; i < HoleCount; ++i) {
        attempt([&] { par(doc, i); });
        attempt([&] { readHole(hole(doc, i), HoleLayout::Version1); });
        attempt([&] { readHole(hole(doc, i), HoleLayout::Version2); });
        attempt([&] { holeText(hole(doc, i)); });
    }
}

void exerciseDesigner(const QDomDocument &doc, CourseExerciseReport &report)
{
    readEverything(doc);

    // The designer: read every hole, write it back, read it again.
    DesignState designer;
    designer.XMLCourseDoc = doc;
    for (int i = 0; i < HoleCount; ++i) {
        designer.pmHoleNumberIndex = i;
        // A hole counts as read only if ExtractHole added no message and left LastListIndex at i.
        const qsizetype shown = report.messages.size();
        designer.ExtractHole();
        if (report.messages.size() != shown || designer.LastListIndex != i)
            continue;
        ++report.holesRead;
        const HoleContent expected = expectedAfterWriteBack(designer);
        // The hole is marked dirty before DoUpdate and cleared after the checks, so each hole
        // starts clean.
        designer.isHoleDirty = true;
        const qsizetype before = report.messages.size();
        designer.DoUpdate();
        if (report.messages.size() != before)
            continue; // the write-back refused; the document stayed as it was
        QDomDocument again;
        // The course is serialized and parsed again, so the checks see the written text rather
        // than the tree held in memory.
        if (!parse(serialize(designer.XMLCourseDoc), again)) {
            report.faults << QStringLiteral("hole %1: the written course does not parse").arg(i + 1);
            continue;
        }
        try {
            HoleContent back = readHole(hole(again, i), HoleLayout::Version2);
            // The write-back clamps the par field into 1..98 and stores it as it then reads.
            HoleContent want = expected;
            want.par = designer.EditField1Text;
            const double parValue = Numbers::val(back.par);
            if (parValue < 1 || parValue > 98)
                report.faults << QStringLiteral("hole %1: par %2 is outside 1 to 98").arg(i + 1).arg(back.par);
            if (!(back == want))
                report.faults << QStringLiteral("hole %1 reads back differently").arg(i + 1);
            if (!isVersion2(again))
                report.faults << QStringLiteral("hole %1: the course is not version 2 after a write-back").arg(i + 1);
        } catch (const CourseError &e) {
            report.faults << QStringLiteral("hole %1 does not read back: %2").arg(i + 1).arg(QString::fromUtf8(e.what()));
        }
        designer.isHoleDirty = false;
    }
    // Runs once, after all the holes.
    designer._mnuClearBest_Action();
}

} // namespace

CourseExerciseReport exerciseCourseText(const QByteArray &bytes)
{
    CourseExerciseReport report;
    SilentDialogs dialogs(report.messages);

    // Both roads of the parser agree wherever the quick one reads a text.
    QDomDocument quick;
    QDomDocument full;
    // The two parsers are compared only when the quick reader accepts the bytes.
    if (Parsers::quick(bytes, quick)) {
        if (!Parsers::qt(bytes, full))
            report.faults << QStringLiteral("the quick reader took a text that Qt's parser refuses");
        else if (!Parsers::sameTree(quick.documentElement(), full.documentElement()))
            report.faults << QStringLiteral("the quick reader built another tree than Qt's parser");
    }

    QDomDocument doc;
    report.parsed = parse(bytes, doc);
    if (report.parsed) {
        report.isCourse = checkCourse(doc);
        exerciseDesigner(doc, report);
    }

    // Loading for play, as the pro course; the round's globals are restored.
    const QDomDocument course = Module1::xmlCourse;
    const QString file = Module1::fGameCourse;
    const bool builtIn = Module1::PlayingBuiltIn;
    const int number = Module1::BuiltInCourseNumber;
    const QString text = QString::fromUtf8(bytes);
    // The first getter returns an empty string and the second returns the bytes as UTF-8 text.
    report.loadedForPlay = LoadCourse(0, 2, {}, {[] { return QString(); }, [&] { return text; }});
    QDomDocument fromText;
    // Loading for play must succeed exactly when the same text parses and passes checkCourse.
    if (report.loadedForPlay != (parse(text, fromText) && checkCourse(fromText)))
        report.faults << QStringLiteral("loading for play disagrees with the course check");
    Module1::xmlCourse = course;
    Module1::fGameCourse = file;
    Module1::PlayingBuiltIn = builtIn;
    Module1::BuiltInCourseNumber = number;
    return report;
}
