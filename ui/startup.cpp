// Start-up: the checks and reports that come before the event loop runs.

#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QMessageLogContext>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "handlers/error_report.h"
#include "ui/application.h"
#include "ui/display_route.h"
#include "ui/form.h"
#include "ui/platform.h"

namespace ui {
namespace {

constexpr char kNoDisplay[] =
    "P_Tarvimo: keine grafische Anzeige erreichbar; das Programm braucht eine X11- oder "
    "Wayland-Sitzung.\n";
constexpr char kNoWaylandSupport[] =
    "P_Tarvimo: die Wayland-Sitzung ist nicht erreichbar, weil die Wayland-Unterstützung von Qt "
    "fehlt; bitte das Paket qt6-wayland installieren.\n";

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Whether a Wayland platform plugin lies where the toolkit looks for platform plugins. (Names
// are compared directly: a wildcard filter would compile a regular expression for it.)
bool WaylandSupportInstalled() {
    QStringList platform_folders;
    if (const QString folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        !folder.isEmpty()) {
        platform_folders << folder;
    }
    const QStringList plugin_folders =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts) +
        QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    for (const QString& folder : plugin_folders) {
        platform_folders << folder + QStringLiteral("/platforms");
    }
    for (const QString& folder : platform_folders) {
        for (QDirIterator files(folder, QDir::Files); files.hasNext();) {
            if (files.nextFileInfo().fileName().contains(QStringLiteral("wayland"))) {
                return true;
            }
        }
    }
    return false;
}
#endif

// The displays the session names, without looking for the Wayland support.
DisplaySession NamedDisplays() {
    DisplaySession session;
    session.requested_platform = qEnvironmentVariable("QT_QPA_PLATFORM");
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    session.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    session.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    session.x11 = true;  // elsewhere the toolkit always has its one platform
#endif
    return session;
}

// The route for this session. Whether the Wayland support is installed is looked up only
// where the route depends on it, which it never does where an X11 display is named.
DisplayRoute ChooseCurrentDisplayRoute() {
    DisplaySession session = NamedDisplays();
    session.wayland_support = true;
    const DisplayRoute with_support = ChooseDisplayRoute(session);
    session.wayland_support = false;
    if (ChooseDisplayRoute(session) == with_support) {
        return with_support;
    }
    return ChooseDisplayRoute(CurrentDisplaySession());
}

[[noreturn]] void ExitWith(const char* line) {
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(1);  // nothing is built yet that would need tearing down
}

[[noreturn]] void ExitForMissingDisplay() {
    ExitWith(kNoDisplay);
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

// The toolkit's command line: the program's name alone, so that no option of the toolkit's
// own (style, layout direction, platform) can be slipped in, and the platform where the
// program chooses it. The program's own argument, a file, is not the toolkit's.
class ToolkitArguments {
public:
    ToolkitArguments(char* program, DisplayRoute route) {
        values_[count_++] = program;
        if (route == DisplayRoute::Wayland) {
            values_[count_++] = platform_option_;
            values_[count_++] = wayland_;
        }
        values_[count_] = nullptr;
    }
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& count() { return count_; }
    char** values() { return values_; }

private:
    char platform_option_[10] = "-platform";
    char wayland_[8] = "wayland";
    char* values_[4] = {};
    int count_ = 0;
};

std::unique_ptr<TApplication> ConnectToDisplay(ToolkitArguments& arguments) {
    DisplayConnectionGuard guard;
    return std::make_unique<TApplication>(arguments.count(), arguments.values());
}

void ReportStartupFailure(const handlers::ErrorReport& error) {
    TApplication::ShowErrorBox(nullptr, QStringLiteral("Anwendungsfehler"),
                               QStringLiteral("Das Programm konnte nicht gestartet werden.\n\n"
                                              "%1: %2")
                                   .arg(Text(error.kind), Text(error.message)));
}

}  // namespace

DisplayRoute ChooseDisplayRoute(const DisplaySession& session) {
    if (!session.requested_platform.isEmpty()) {
        const bool wayland = session.requested_platform.startsWith(QStringLiteral("wayland"));
        return wayland && !session.wayland_support ? DisplayRoute::WaylandSupportMissing
                                                   : DisplayRoute::Toolkit;
    }
    if (session.x11) {
        return DisplayRoute::Toolkit;
    }
    if (session.wayland) {
        return session.wayland_support ? DisplayRoute::Wayland
                                       : DisplayRoute::WaylandSupportMissing;
    }
    return DisplayRoute::NoDisplay;
}

DisplaySession CurrentDisplaySession() {
    DisplaySession session = NamedDisplays();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    session.wayland_support = WaylandSupportInstalled();
#endif
    return session;
}

int RunProgram(int& argc, char** argv, const std::function<void(TApplication&)>& start) {
    const DisplayRoute route = ChooseCurrentDisplayRoute();
    if (route == DisplayRoute::NoDisplay) {
        ExitForMissingDisplay();
    }
    if (route == DisplayRoute::WaylandSupportMissing) {
        ExitWith(kNoWaylandSupport);
    }
    ToolkitArguments arguments(argv[0], route);  // outlives the application, which keeps it
    std::unique_ptr<TApplication> application;
    try {
        application = ConnectToDisplay(arguments);
    } catch (const std::exception&) {
        // Without an application object there is no box to show it in.
        const handlers::ErrorReport error = handlers::DescribeCurrentError();
        std::fprintf(stderr, "P_Tarvimo: Anwendungsfehler: %s: %s\n", error.kind.c_str(),
                     error.message.c_str());
        return 1;
    }
    try {
        start(*application);
    } catch (const std::exception&) {
        ReportStartupFailure(handlers::DescribeCurrentError());
        return 1;
    }
    // Its one argument: a photo to open (a desktop's "open with", a drop on its icon).
    if (std::optional<platform::NativePath> file = platform::FirstArgument(argc, argv)) {
        application->OpenOnceShown(std::move(*file));
    }
    return application->Run();
}

}  // namespace ui
