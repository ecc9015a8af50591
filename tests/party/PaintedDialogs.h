#pragma once
// The game's real message boxes, answered only once they can be read: each
// box is shown by the real dialog service and its event loop, and this
// service presses its default button as soon as the box's window has been
// exposed and the box has painted itself. A box that has not painted by the
// deadline is closed unread and noted, so a test never hangs on it.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>

class PaintedDialogs : public Dialogs, public QObject
{
public:
    struct Shown
    {
        QString text;
        bool painted = false; // exposed and painted before it was answered
    };

    explicit PaintedDialogs(int deadlineMs = 5000) : m_deadlineMs(deadlineMs)
    {
        Dialogs::setInstance(this);
        qApp->installEventFilter(this);
    }
    ~PaintedDialogs() override
    {
        qApp->removeEventFilter(this);
        Dialogs::setInstance(nullptr);
    }

    DialogButton ask(const DialogRequest &request) override
    {
        if (onAsk)
            onAsk(request);
        QDeadlineTimer deadline(m_deadlineMs);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this, &deadline] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box == m_paintedBox) {
                shown.push_back({box->text(), true});
                box->defaultButton() ? box->defaultButton()->click() : box->done(0);
            } else if (deadline.hasExpired()) {
                shown.push_back({box->text(), false});
                box->done(0);
            }
        });
        answer.start(10);
        m_paintedBox = nullptr;
        return m_real.ask(request);
    }
    void msgBox(const QString &text) override { m_real.msgBox(text); }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    int choose(const QString &, const QString &, const QStringList &, int current) override { return current; }

    std::vector<Shown> shown;
    // Called as each box is asked for, before it shows.
    std::function<void(const DialogRequest &)> onAsk;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *box = qobject_cast<QMessageBox *>(watched);
            if (box && box->windowHandle() && box->windowHandle()->isExposed())
                m_paintedBox = box;
        }
        return false;
    }

private:
    WidgetDialogs m_real;
    QPointer<QMessageBox> m_paintedBox;
    int m_deadlineMs;
};
