#pragma once
// The texts of a list box's rows, in order.
#include <QListWidget>
#include <QStringList>

inline QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
