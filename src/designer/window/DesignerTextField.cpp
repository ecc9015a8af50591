/*
 * A line edit whose validator filters what the user types. It strips refused characters and
 * control characters, and stops the text from growing past m_limit. The validator compares each
 * edit with m_accepted, the text the field held before it, which the textChanged connection keeps
 * current. While m_fromCode is set, the validator passes text through untouched; setTextFromCode,
 * undo and redo set it, whether from the keyboard or the context menu. onKeyDown may consume a key
 * before the field sees it.
 */
#include "designer/window/DesignerTextField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QValidator>

class DesignerEntryValidator : public QValidator
{
public:
    explicit DesignerEntryValidator(DesignerTextField *field)
        : QValidator(field), m_field(field)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        // Text set by code, and text restored by undo or redo, is taken whole.
        if (m_field->m_fromCode)
            return Acceptable;
        DesignerTextField::applyEntryRules(input, pos, m_field->m_accepted, m_field->m_refused, m_field->m_limit);
        // The input has already been edited into allowed form, so Qt never rejects a keystroke
        // outright.
        return Acceptable;
    }

private:
    DesignerTextField *m_field;
};

namespace {
bool isControl(QChar c)
{
    const ushort u = c.unicode();
    // The C0 controls, DEL and the C1 range 0x80 to 0x9F.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}
}

DesignerTextField::DesignerTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new DesignerEntryValidator(this));
    // Keeping m_accepted current on every change makes it the text as it was before the next edit.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
}

void DesignerTextField::setTextFromCode(const QString &text)
{
    m_fromCode = true;
    setText(text);
    m_fromCode = false;
    // Records the field's text as it stands after setText.
    m_accepted = this->text();
}

void DesignerTextField::applyEntryRules(QString &input, int &cursor, const QString &before, const QString &refused,
                                        int limit)
{
    // Strip what may not be entered, keeping the cursor on the same character.
    QString kept;
    kept.reserve(input.size());
    int newCursor = cursor;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (refused.contains(c) || isControl(c)) {
            // Each removed character before the cursor moves it left by one. Example: "ab", a tab,
            // then "c" with the cursor at 4 becomes "abc" with the cursor at 3.
            if (i < cursor)
                --newCursor;
            continue;
        }
        kept.append(c);
    }
    input = kept;
    cursor = qBound(0, newCursor, int(input.size()));

    // The limit holds for what the user adds: a longer text already there
    // stays, but grows no further.
    if (limit > 0 && input.size() > limit && input.size() > before.size()) {
        // Example: with limit 10 and 12 characters already there, an input of 14 characters gives
        // allowed 12 and excess 2; with 8 characters before and an input of 13, allowed is 10 and
        // excess 3.
        const int allowed = qMax(limit, int(before.size()));
        const int excess = int(input.size()) - allowed;
        // Assumes the addition ends at the cursor and removes the excess characters just before
        // it; the truncate below covers inputs where that is not so.
        int start = qMax(0, cursor - excess);
        // Never leave half of a surrogate pair behind.
        if (start > 0 && start < input.size() && input.at(start).isLowSurrogate())
            --start;
        input.remove(start, cursor - start);
        cursor = start;
        if (input.size() > allowed) // the addition did not end at the cursor
            input.truncate(allowed);
        cursor = qMin(cursor, int(input.size()));
    }
}

void DesignerTextField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        // Modifier keys go straight to QLineEdit and never reach onKeyDown.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // The hook gets the first character of the key's text (empty for keys such as the arrows);
    // true means it consumed the key.
    if (onKeyDown && onKeyDown(event->text().left(1))) {
        event->accept();
        return;
    }
    // Undo and redo bring back texts the field held before: as they were.
    const bool history = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    // Undo and redo run with m_fromCode set, so the validator takes the restored text whole; the
    // rollback restores the previous value afterwards.
    QScopedValueRollback<bool> takeWhole(m_fromCode, m_fromCode || history);
    QLineEdit::keyPressEvent(event);
}

void DesignerTextField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // Qt's menu of an editable field starts with Undo and Redo.
    const QList<QAction *> actions = menu->actions();
    if (!isReadOnly() && actions.size() >= 2) {
        for (int i = 0; i < 2; ++i) {
            QAction *action = actions.at(i);
            // Qt's own connections are replaced with ones that set m_fromCode around undo() and
            // redo(), as the keyboard path does.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, i] {
                QScopedValueRollback<bool> takeWhole(m_fromCode, true);
                if (i == 0)
                    undo();
                else
                    redo();
            });
        }
    }
    // popup() does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
