// Linux and other Unix systems: the locale of the environment, and the signals that end a
// session.

#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <utility>

#include "ui/platform.h"

namespace ui::platform {
namespace {

// Logging off, shutting down and an interrupt arrive as signals; their handler only writes
// a byte to this socket pair, and the event loop reads it and passes the notice on.
int g_shutdown_sockets[2] = {-1, -1};
constexpr int kShutdownSignals[] = {SIGTERM, SIGHUP, SIGINT};
QSocketNotifier* g_shutdown_notifier = nullptr;
Notices g_notices;

extern "C" void OnShutdownSignal(int /*signal*/) {
    const char byte = 1;
    if (::write(g_shutdown_sockets[1], &byte, 1) < 0) {
        // Nothing to do: a byte already waiting is enough.
    }
}

void ReadShutdownBytes() {
    char bytes[16];
    while (::read(g_shutdown_sockets[0], bytes, sizeof bytes) > 0) {
    }
    if (g_notices.session_ending) {
        g_notices.session_ending();
    }
}

bool OpenShutdownSockets(QApplication& application) {
    if (g_shutdown_notifier != nullptr) {
        return true;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_shutdown_sockets) !=
        0) {
        return false;  // Without the pair the signals keep their default: ending the process.
    }
    g_shutdown_notifier =
        new QSocketNotifier(g_shutdown_sockets[0], QSocketNotifier::Read, &application);
    QObject::connect(g_shutdown_notifier, &QSocketNotifier::activated, &ReadShutdownBytes);
    return true;
}

}  // namespace

QString DecimalSymbol() {
    return QLocale::system().decimalPoint();
}

QString ClassicStyleName() {
    return {};
}

void WatchNotices(QApplication& application, Notices notices) {
    g_notices = std::move(notices);
    if (!OpenShutdownSockets(application)) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kShutdownSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void StopWatchingNotices() {
    for (const int signal : kShutdownSignals) {
        std::signal(signal, SIG_DFL);
    }
    delete g_shutdown_notifier;
    g_shutdown_notifier = nullptr;
    for (int& socket : g_shutdown_sockets) {
        if (socket >= 0) {
            ::close(socket);
            socket = -1;
        }
    }
    g_notices = {};
}

}  // namespace ui::platform
