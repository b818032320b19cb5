#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGHUP and SIGINT close the window as its close button does:
// with work to lose the question comes, and the program stays until it is
// answered. A signal handler may safely do next to nothing, so it only
// writes the signal's number into a pipe that the event loop watches.
// One at a time; the signals' former handlers come back with its end.
class CloseOnSignals : public QObject {
    Q_OBJECT

public:
    explicit CloseOnSignals(QWidget& window);
    ~CloseOnSignals() override;
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

private:
    void Arrived();
    // Reads whatever the pipe holds; whether it held anything.
    bool Drain();

    QWidget& m_window;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
