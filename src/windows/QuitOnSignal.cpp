// QuitOnSignal: the handler only writes a byte to a pipe; the event loop does the rest.
#include "windows/QuitOnSignal.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Global so that OnSignal, which takes no context, can reach the pipe. The handler writes to the
// write end and the notifier reads the read end.
int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // Only write() is called, because it is async-signal-safe and Qt calls are not. With
    // O_NONBLOCK, a full pipe makes the write fail instead of blocking the handler, and the bytes
    // already queued still wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

QuitOnSignal::QuitOnSignal(QObject* Parent) : QObject(Parent)
{
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        // Empties the non-blocking pipe, so bytes already handled do not fire the notifier again.
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    // Restores the default actions, so a later signal ends the process the usual way.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}
