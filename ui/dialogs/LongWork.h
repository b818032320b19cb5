#pragma once

#include "text/OutputLines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <algorithm>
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
    // Each value set lets the window take the events waiting, which costs
    // as much as some thousand characters of work: a few dozen a second are
    // enough for the bar and for "Mégse".
    const int tellEveryMs = std::min(ProgressShownAfterMs, 40);
    QElapsedTimer sinceTold;
    sinceTold.start();
    const glyph::Progress progress = [&dialog, &sinceTold, tellEveryMs](int done, int total) {
        if (sinceTold.elapsed() < tellEveryMs)
            return !dialog.wasCanceled();
        sinceTold.restart();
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
