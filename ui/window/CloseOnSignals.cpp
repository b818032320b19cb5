#include "window/CloseOnSignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read by the handler, which may run between any two instructions: a
// lock-free atomic is all it may touch besides write().
volatile std::sig_atomic_t writeEnd = -1;
std::array<struct sigaction, std::size(CloseOnSignals::Signals)> formerActions{};

extern "C" void WriteSignal(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a close to come; nothing is lost.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

CloseOnSignals::CloseOnSignals(QWidget& window)
    : m_window(window)
{
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("pontmatrix: signals cannot close the window: no pipe (%s)", strerror(errno));
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignals::Arrived);
    struct sigaction action { };
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < std::size(Signals); ++k)
        sigaction(Signals[k], &action, &formerActions[k]);
}

CloseOnSignals::~CloseOnSignals()
{
    if (m_notifier == nullptr)
        return;
    for (std::size_t k = 0; k < std::size(Signals); ++k)
        sigaction(Signals[k], &formerActions[k], nullptr);
    writeEnd = -1;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

bool CloseOnSignals::Drain()
{
    std::array<char, 64> bytes{};
    bool any = false;
    while (read(m_pipe[0], bytes.data(), bytes.size()) > 0)
        any = true;
    return any;
}

void CloseOnSignals::Arrived()
{
    if (!Drain())
        return;
    // The question may run an event loop of its own; the signals that come
    // while it is open are answered by it.
    m_notifier->setEnabled(false);
    m_window.close();
    Drain();
    m_notifier->setEnabled(true);
}
