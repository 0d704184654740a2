// Start-up: the checks and reports that come before the event loop runs.

#include <QMessageLogContext>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "ui/application.h"

namespace ui {
namespace {

constexpr char kNoDisplay[] =
    "P_Tarvimo: keine grafische Anzeige erreichbar; das Programm braucht eine X11- oder "
    "Wayland-Sitzung.\n";

bool DisplayMayBeReachable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

[[noreturn]] void ExitForMissingDisplay() {
    std::fputs(kNoDisplay, stderr);
    std::fflush(stderr);
    std::_Exit(1);  // nothing is built yet that would need tearing down
}

// Holds back the toolkit's messages while it connects to the display. If it cannot connect,
// the user reads one clear line instead of a stack of warnings followed by an abort; if it
// can, the held messages are printed as they would have been.
class DisplayConnectionGuard {
public:
    DisplayConnectionGuard() : previous_(qInstallMessageHandler(&Hold)) {}
    ~DisplayConnectionGuard() {
        qInstallMessageHandler(previous_);
        for (const QString& message : Held()) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
        Held().clear();
    }
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;

private:
    static QStringList& Held() {
        static QStringList held;
        return held;
    }
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg) {
            ExitForMissingDisplay();
        }
        Held().append(qFormatLogMessage(type, context, message));
    }

    QtMessageHandler previous_;
};

std::unique_ptr<TApplication> ConnectToDisplay(int& argc, char** argv) {
    if (!DisplayMayBeReachable()) {
        ExitForMissingDisplay();
    }
    DisplayConnectionGuard guard;
    return std::make_unique<TApplication>(argc, argv);
}

void ReportStartupFailure(const ErrorReport& error) {
    TApplication::ShowErrorBox(nullptr, QStringLiteral("Anwendungsfehler"),
                               QStringLiteral("Das Programm konnte nicht gestartet werden.\n\n"
                                              "%1: %2")
                                   .arg(error.kind, error.message));
}

}  // namespace

int RunProgram(int& argc, char** argv, const std::function<void(TApplication&)>& start) {
    // The program takes no command line: the toolkit sees the program's name alone, so no
    // option of its own (style, layout direction, platform) can be slipped in either.
    Q_UNUSED(argc);
    static int program_name_only = 1;
    std::unique_ptr<TApplication> application;
    try {
        application = ConnectToDisplay(program_name_only, argv);
    } catch (const std::exception&) {
        // Without an application object there is no box to show it in.
        const ErrorReport error = DescribeCurrentError();
        std::fprintf(stderr, "P_Tarvimo: Anwendungsfehler: %s: %s\n", qPrintable(error.kind),
                     qPrintable(error.message));
        return 1;
    }
    try {
        start(*application);
    } catch (const std::exception&) {
        ReportStartupFailure(DescribeCurrentError());
        return 1;
    }
    return application->Run();
}

}  // namespace ui
