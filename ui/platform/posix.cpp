// Linux and other Unix systems: the locale of the environment, the signals that end a
// session, and the files a user hands over.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <QUrl>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <span>
#include <utility>

#include "photo/refusal.h"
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

// An open file, closed when it goes.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() { ::close(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// The system's error, for diagnostics.
std::string SystemError(int error) {
    return "system error " + std::to_string(error);
}

// Why a path cannot be opened, by the system's error.
photo::Refusal RefusalOfOpening(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return photo::Refusal::NotFound;
        case ENXIO:  // a socket, or a device with nothing behind it
        case ENODEV:
            return photo::Refusal::NotAFile;
        default:
            return photo::Refusal::Unreadable;
    }
}

// Fills `bytes` from `offset`; gives how many there were before the end of the file.
std::size_t ReadAt(int descriptor, std::uint64_t offset, std::span<std::uint8_t> bytes,
                   std::string_view shown_name) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::pread(descriptor, bytes.data() + filled, bytes.size() - filled,
                                      static_cast<off_t>(offset + filled));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            photo::Refuse(photo::Refusal::Unreadable, shown_name, SystemError(errno));
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    return filled;
}

int FromHex(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// The bytes that a percent-encoded text stands for, whatever they are: a file's name need not
// be UTF-8.
std::string PercentDecoded(const QByteArray& encoded) {
    std::string bytes;
    for (qsizetype at = 0; at < encoded.size(); ++at) {
        const int high =
            at + 2 < encoded.size() && encoded[at] == '%' ? FromHex(encoded[at + 1]) : -1;
        const int low = high >= 0 ? FromHex(encoded[at + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            bytes += encoded[at];
        }
    }
    return bytes;
}

}  // namespace

std::optional<NativePath> LocalFile(const QUrl& address) {
    const QString host = address.host();
    if (!address.isLocalFile() || !(host.isEmpty() || host == QStringLiteral("localhost"))) {
        return std::nullopt;
    }
    return PercentDecoded(address.path(QUrl::FullyEncoded).toLatin1());
}

std::string FileName(const NativePath& path) {
    const std::size_t separator = path.rfind('/');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

QString FolderOf(const NativePath& path) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath();
}

// The distribution's translation of the toolkit (Debian's qt6-translations-l10n), beside the
// toolkit's other data.
bool LoadToolkitTranslation(QTranslator& translator) {
    return translator.load(QStringLiteral("qtbase_de"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// A folder or anything but a regular file is refused.
void RefuseAllButRegularFiles(const struct stat& status, std::string_view shown_name) {
    if (S_ISDIR(status.st_mode)) {
        photo::Refuse(photo::Refusal::Folder, shown_name);
    }
    if (!S_ISREG(status.st_mode)) {
        photo::Refuse(photo::Refusal::NotAFile, shown_name);
    }
}

photo::PixelSize ReadPhotoFile(const NativePath& path, std::string_view shown_name) {
    // What the path names is looked at before it is opened, so that no device is opened (a
    // tape rewinds, a line hangs up when it is closed); what was opened is looked at again.
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        photo::Refuse(RefusalOfOpening(error), shown_name, SystemError(error));
    }
    RefuseAllButRegularFiles(status, shown_name);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        const int error = errno;
        photo::Refuse(RefusalOfOpening(error), shown_name, SystemError(error));
    }
    const OpenFile file(descriptor);
    if (::fstat(file.Descriptor(), &status) != 0) {
        photo::Refuse(photo::Refusal::Unreadable, shown_name, SystemError(errno));
    }
    RefuseAllButRegularFiles(status, shown_name);
    return photo::ReadSize(static_cast<std::uint64_t>(status.st_size), shown_name,
                           [&](std::uint64_t offset, std::span<std::uint8_t> bytes) {
                               return ReadAt(file.Descriptor(), offset, bytes, shown_name);
                           });
}

std::optional<std::vector<std::uint8_t>> ClipboardBitmapHeader() {
    return std::nullopt;  // a bitmap here has a type of its own, image/bmp, with its header
}

std::optional<NativePath> FirstArgument(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    return NativePath(argv[1]);
}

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
