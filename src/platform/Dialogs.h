#pragma once
// Every modal dialog of the game goes through this service, so that tests can
// record the messages and choose the answers without ever blocking.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

enum class DialogButton { Action, Alternate, Cancel };

struct DialogRequest
{
    int icon = 0;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString alternateCaption; // empty: hidden
    QString cancelCaption;    // empty: hidden
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A modal message dialog with up to three buttons; returns the one chosen.
    virtual DialogButton ask(const DialogRequest &request) = 0;
    // The one-line message box.
    virtual void msgBox(const QString &text) = 0;
    // A save-file dialog; empty when cancelled.
    virtual QString saveFile(const QString &title, const QString &suggestedPath, const QString &filter) = 0;
    // A choice from a list (used for e.g. the movie compression); -1 when cancelled.
    virtual int choose(const QString &title, const QString &label, const QStringList &items, int current) = 0;

    static Dialogs &instance();
    // Replaces the service; nullptr restores the real dialogs. Not owned.
    static void setInstance(Dialogs *dialogs);
};

// The real dialogs, over QMessageBox and QFileDialog.
class WidgetDialogs : public Dialogs
{
public:
    DialogButton ask(const DialogRequest &request) override;
    void msgBox(const QString &text) override;
    QString saveFile(const QString &title, const QString &suggestedPath, const QString &filter) override;
    int choose(const QString &title, const QString &label, const QStringList &items, int current) override;
};

// For tests: records every dialog and answers from queues (default: Action,
// an empty file name, row `current`). Installs itself for its lifetime.
class RecordingDialogs : public Dialogs
{
public:
    RecordingDialogs() { Dialogs::setInstance(this); }
    ~RecordingDialogs() override { Dialogs::setInstance(nullptr); }

    DialogButton ask(const DialogRequest &request) override
    {
        requests.push_back(request);
        if (onAsk)
            onAsk(request);
        if (answers.empty())
            return DialogButton::Action;
        DialogButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void msgBox(const QString &text) override { lines.push_back(text); }
    QString saveFile(const QString &, const QString &, const QString &) override
    {
        if (fileNames.empty())
            return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    int choose(const QString &, const QString &, const QStringList &, int current) override
    {
        if (choices.empty())
            return current;
        int c = choices.front();
        choices.pop_front();
        return c;
    }

    QStringList messages() const
    {
        QStringList out;
        for (const auto &r : requests)
            out << r.message;
        return out;
    }
    void clear() { requests.clear(); lines.clear(); }

    std::vector<DialogRequest> requests;
    QStringList lines;
    std::deque<DialogButton> answers;
    std::deque<QString> fileNames;
    std::deque<int> choices;
    std::function<void(const DialogRequest &)> onAsk;
};
