#include "ui/DefaultButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Watches the window's own key presses. Shortcuts (QShortcut, a button's
// shortcut) are not used for these keys: an open list closes itself while
// the key is still on its way, and the window's shortcut would then take the
// same key as well.
class DefaultAndCancelKeys : public QObject
{
public:
    DefaultAndCancelKeys(QWidget *window, QAbstractButton *defaultButton, QAbstractButton *cancelButton)
        : QObject(window), m_default(defaultButton), m_cancel(cancelButton)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || QApplication::activePopupWidget())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        QAbstractButton *button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = m_default;
        else if (key->key() == Qt::Key_Escape)
            button = m_cancel;
        if (!button)
            return QObject::eventFilter(watched, event);
        if (button->isEnabled() && !button->isHidden())
            button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
};

}

namespace DefaultButtons {

void install(QWidget *window, QAbstractButton *defaultButton, QAbstractButton *cancelButton)
{
    window->installEventFilter(new DefaultAndCancelKeys(window, defaultButton, cancelButton));
}

}
