#pragma once

#include <QFormLayout>
#include <QString>
#include <QWidget>

// What a screen reader calls a field that a label names on screen: the
// label without its mnemonic "&" and its closing colon.
inline QString SpokenName(const QString& label)
{
    QString name = QString(label).remove(u'&');
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

// A row of form, field labelled and named alike.
inline void AddNamedRow(QFormLayout& form, const QString& label, QWidget* field)
{
    form.addRow(label, field);
    field->setAccessibleName(SpokenName(label));
}
