/*
 * Dialogs::instance() hands out the service that setInstance() installed, or else a WidgetDialogs
 * made on first use. WidgetDialogs builds each Qt dialog on the stack, blocks in it until the user
 * answers, and turns Qt's result into a DialogButton, a path or a row index.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
Dialogs *g_override = nullptr;
}

Dialogs &Dialogs::instance()
{
    // Lives until the program ends; installing a replacement only hides it, and clearing the
    // replacement brings it back.
    static WidgetDialogs real;
    return g_override ? *g_override : real;
}

void Dialogs::setInstance(Dialogs *dialogs)
{
    g_override = dialogs;
}

DialogButton WidgetDialogs::ask(const DialogRequest &request)
{
    QMessageBox box;
    // Icons 0 to 3 are Information, Critical, Warning and Question; any other value shows no icon.
    switch (request.icon) {
    case 0: box.setIcon(QMessageBox::Information); break;
    case 1: box.setIcon(QMessageBox::Critical); break;
    case 2: box.setIcon(QMessageBox::Warning); break;
    case 3: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(QApplication::applicationName());
    box.setText(request.message);
    if (!request.explanation.isEmpty())
        box.setInformativeText(request.explanation);
    QPushButton *action = box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    QPushButton *alternate = nullptr;
    QPushButton *cancel = nullptr;
    if (!request.alternateCaption.isEmpty())
        alternate = box.addButton(request.alternateCaption, QMessageBox::DestructiveRole);
    if (!request.cancelCaption.isEmpty())
        cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    // Escape presses Cancel when it is shown, or else Action, so a box without a cancel caption
    // answers Action on Escape.
    box.setEscapeButton(cancel ? static_cast<QAbstractButton *>(cancel) : action);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == action)
        return DialogButton::Action;
    if (alternate && clicked == alternate)
        return DialogButton::Alternate;
    // The cancel button, and any other way out, counts as Cancel.
    return DialogButton::Cancel;
}

void WidgetDialogs::msgBox(const QString &text)
{
    QMessageBox box;
    box.setWindowTitle(QApplication::applicationName());
    box.setText(text);
    box.addButton(QMessageBox::Ok);
    box.exec();
}

QString WidgetDialogs::saveFile(const QString &title, const QString &suggestedPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(nullptr, title, suggestedPath, filter);
}

int WidgetDialogs::choose(const QString &title, const QString &label, const QStringList &items, int current)
{
    bool ok = false;
    // The list is not editable, so `item` is one of `items`; indexOf gives its first row, so among
    // duplicate entries the earliest one is returned.
    const QString item = QInputDialog::getItem(nullptr, title, label, items, current, false, &ok);
    if (!ok)
        return -1;
    return items.indexOf(item);
}
