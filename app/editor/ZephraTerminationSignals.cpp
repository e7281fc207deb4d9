/*
 * Turns termination signals into a Qt signal by way of a pipe. The constructor opens the pipe,
 * installs one handler for all three signals and then creates the notifier; the handler writes a
 * byte, the notifier calls readPipe(), and that emits terminationRequested(). The pipe's ends are
 * file-wide because a signal handler is given no object.
 */
#include "editor/ZephraTerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ZEPHRA {

namespace {

    constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

    // The pipe's ends; -1 while nobody watches. Only the handler and the watcher touch them.
    volatile sig_atomic_t g_WriteEnd = -1;
    int g_ReadEnd = -1;

} // namespace

ZephraTerminationSignals::ZephraTerminationSignals(QObject* parent)
    : QObject(parent)
{
    static_assert(sizeof kSignals / sizeof kSignals[0] == kSignalCount, "one saved handler per signal");
    if (g_ReadEnd >= 0) {
        qWarning("ZephraTerminationSignals: the signals are watched already");
        return;
    }
    int ends[2];
    // Non-blocking at both ends: the handler must not stall on a full pipe, and readPipe() reads
    // until nothing is left.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("ZephraTerminationSignals: no pipe for the signals (errno %d)", errno);
        return;
    }
    g_ReadEnd = ends[0];
    // Set before the first sigaction(), so that the handler finds an open descriptor.
    g_WriteEnd = ends[1];

    struct sigaction action = {};
    action.sa_handler = &ZephraTerminationSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals) {
        if (sigaction(signalNumber, &action, &m_Previous[m_Installed]) != 0) {
            qWarning("ZephraTerminationSignals: cannot handle signal %d (errno %d)", signalNumber, errno);
            restoreHandlers();
            closePipe();
            return;
        }
        // Counts the handlers replaced so far: if the third fails, this is 2 and restoreHandlers()
        // puts back entries 1 and 0.
        ++m_Installed;
    }
    m_Notifier = new QSocketNotifier(g_ReadEnd, QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &ZephraTerminationSignals::readPipe);
}

ZephraTerminationSignals::~ZephraTerminationSignals()
{
    // Without a notifier the constructor gave up, and an open pipe would belong to another
    // watcher.
    if (!m_Notifier)
        return;
    // The handlers go back before the pipe closes; otherwise a signal in between would write to a
    // closed descriptor.
    restoreHandlers();
    delete m_Notifier;
    closePipe();
}

void ZephraTerminationSignals::onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request; nothing else may be done here.
    (void)write(g_WriteEnd, &number, 1);
    errno = savedErrno;
}

void ZephraTerminationSignals::readPipe()
{
    unsigned char numbers[16];
    int last = 0;
    for (;;) {
        const ssize_t count = read(g_ReadEnd, numbers, sizeof numbers);
        if (count > 0) {
            last = numbers[count - 1];
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break; // empty (EAGAIN), or the pipe is gone
    }
    // Several signals before the GUI thread got here end the editor once.
    if (last != 0)
        emit terminationRequested(last);
}

void ZephraTerminationSignals::restoreHandlers()
{
    for (int i = m_Installed - 1; i >= 0; --i) {
        if (sigaction(kSignals[i], &m_Previous[i], nullptr) != 0)
            qWarning("ZephraTerminationSignals: cannot put back the handler of signal %d", kSignals[i]);
    }
    m_Installed = 0;
}

void ZephraTerminationSignals::closePipe()
{
    const int writeEnd = g_WriteEnd;
    g_WriteEnd = -1;
    close(writeEnd);
    close(g_ReadEnd);
    g_ReadEnd = -1;
}

} // namespace ZEPHRA
