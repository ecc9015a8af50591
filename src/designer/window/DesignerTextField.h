#pragma once
// A single-line text field of the designer with the designer's input rules:
//   - each typed key goes to onKeyDown before the field acts on it; true
//     swallows the key (modifier keys alone are not reported);
//   - text that enters by any road (typing, pasting, dropping, composing) has
//     the refused characters and control characters stripped, and the entry
//     limit cuts what the user adds, never what was already there;
//   - text set from code (setTextFromCode) is taken as it is: a stored name
//     longer than the limit is shown and kept whole; undo and redo bring back
//     earlier texts whole as well.
#include <QLineEdit>
#include <functional>

class QValidator;

class DesignerTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DesignerTextField(QWidget *parent = nullptr);

    // Characters the user may not enter.
    void setRefused(const QString &characters) { m_refused = characters; }
    QString refused() const { return m_refused; }
    // Most characters the user may bring the text to; 0 for no limit.
    void setEntryLimit(int limit) { m_limit = limit; }
    int entryLimit() const { return m_limit; }

    // Replaces the text without any input rule (a value from the course).
    void setTextFromCode(const QString &text);

    // The key's text (one character for a character key, empty for keys such
    // as the arrows); true swallows the key.
    std::function<bool(const QString &key)> onKeyDown;

    // The input rule applied to `input`, the whole text after an edit whose
    // cursor ends at `cursor`, given the text before the edit. Public so the
    // rule can be checked on its own.
    static void applyEntryRules(QString &input, int &cursor, const QString &before, const QString &refused,
                                int limit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class DesignerEntryValidator;
    QString m_refused;
    int m_limit = 0;
    bool m_fromCode = false;  // no rule applies (code, undo and redo)
    QString m_accepted; // the text as it stood after the last change
};
