#pragma once

#include "OutputLines.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <memory>

// How long work runs before its progress window comes up; tests need not
// wait for it.
inline int ProgressShownAfterMs = 500;

// Runs work, which takes a glyph::Progress and tells it how far it is, with
// a progress window that comes up once the work looks like taking over half
// a second, and whose "Mégse" stops it. Gives back what work gives back.
template <typename Work> auto WithProgress(QWidget* parent, const QString& label, Work work)
{
    constexpr int Steps = 1000;
    QProgressDialog dialog(label, QStringLiteral("Mégse"), 0, Steps, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ProgressShownAfterMs);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setFont(parent->font());
    const glyph::Progress progress = [&dialog](int done, int total) {
        // A modal progress window takes the events waiting, the press of
        // its own button among them.
        dialog.setValue(total > 0 ? static_cast<int>(static_cast<long long>(done) * Steps / total) : 0);
        return !dialog.wasCanceled();
    };
    return work(progress);
}

// A window that says what long work, which cannot be stopped, is doing,
// shown and drawn before the work begins; it goes when dropped.
inline std::unique_ptr<QProgressDialog> ShowBusy(QWidget* parent, const QString& label)
{
    auto dialog = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setFont(parent->font());
    dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dialog;
}
