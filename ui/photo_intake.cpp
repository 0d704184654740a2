#include "ui/photo_intake.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <span>
#include <thread>
#include <utility>

#include "photo/file_types.h"
#include "photo/refusal.h"
#include "ui/application.h"

namespace ui {
namespace {

// How often a file's answer is looked for while it is read.
constexpr std::chrono::milliseconds kLookEvery{2};

// A format's own name. On Windows the toolkit lists a format that another program registered
// by name (a browser does, and Wine registers every format of an X11 drop by its name) as
// application/x-qt-windows-mime;value="<name>".
QString PlainFormat(const QString& format) {
    static const QString kRegistered = QStringLiteral("application/x-qt-windows-mime;value=\"");
    if (format.startsWith(kRegistered) && format.endsWith(u'"')) {
        return format.mid(kRegistered.size(), format.size() - kRegistered.size() - 1);
    }
    return format;
}

// The data's format of the name `name`, as the toolkit lists it.
std::optional<QString> FormatNamed(const QMimeData& data, QStringView name) {
    for (const QString& format : data.formats()) {
        if (PlainFormat(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

bool IsText(const QMimeData& data) {
    for (const QString& format : data.formats()) {
        if (format == QStringLiteral("text/plain") || format.startsWith(u"text/plain;")) {
            return true;
        }
    }
    return false;
}

// An encoded picture's type, where the data offers one: of the types the reader reads, the
// first; else any picture's (which the reader may refuse, as it refuses a drawing's).
std::optional<QString> ImageType(const QMimeData& data) {
    static const QStringList kRead = {QStringLiteral("image/png"),  QStringLiteral("image/jpeg"),
                                      QStringLiteral("image/webp"), QStringLiteral("image/avif"),
                                      QStringLiteral("image/heic"), QStringLiteral("image/heif"),
                                      QStringLiteral("image/jxl"),  QStringLiteral("image/gif"),
                                      QStringLiteral("image/tiff"), QStringLiteral("image/bmp")};
    for (const QString& type : kRead) {
        if (const std::optional<QString> format = FormatNamed(data, type)) {
            return format;
        }
    }
    for (const QString& format : data.formats()) {
        if (PlainFormat(format).startsWith(u"image/")) {
            return format;
        }
    }
    return std::nullopt;
}

// A browser's text of a link: UTF-16 (text/x-moz-url, in the machine's byte order where no
// mark says otherwise), else UTF-8.
QString TextOf(const QByteArray& bytes) {
    const bool utf16 =
        bytes.size() >= 2 && bytes.size() % 2 == 0 &&
        (bytes[1] == '\0' || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
    if (utf16) {
        QStringDecoder decode(QStringConverter::Utf16);
        return decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The addresses the data names: those of a URI list; where it has none, the address of a
// browser's link (its first line, before the link's title), as the toolkit lists the formats
// of X11 and as Wine hands them to a Windows program.
QList<QUrl> AddressesOf(const QMimeData& data) {
    QList<QUrl> addresses = data.urls();
    for (const QStringView name : {u"text/uri-list", u"text/x-moz-url", u"_NETSCAPE_URL"}) {
        const std::optional<QString> format = FormatNamed(data, name);
        if (!addresses.isEmpty() || !format) {
            continue;
        }
        for (const QString& line : TextOf(data.data(*format)).split(u'\n')) {
            const QUrl address(line.trimmed(), QUrl::StrictMode);
            if (!line.startsWith(u'#') && address.isValid() && !address.scheme().isEmpty()) {
                addresses << address;
                break;
            }
        }
    }
    return addresses;
}

// The name of the first file that a FILEGROUPDESCRIPTORW describes: its count of files, then
// for each a FILEDESCRIPTORW, whose name (260 UTF-16 units, ended by a 0) lies 72 bytes in.
QString FirstDescribedName(const QByteArray& descriptor) {
    constexpr qsizetype kNameAt = 4 + 72;
    constexpr qsizetype kNameUnits = 260;
    if (descriptor.size() < kNameAt + 2 * kNameUnits || descriptor.left(4) == QByteArray(4, '\0')) {
        return {};
    }
    QStringDecoder decode(QStringConverter::Utf16LE);
    const QString name = decode(descriptor.mid(kNameAt, 2 * kNameUnits));
    return name.left(name.indexOf(u'\0'));
}

// The encoded bytes of a picture that the data offers, and the name it comes with (empty for
// none): image data of a type; bytes of no stated type where an address says where they come
// from (a picture dragged out of a browser); a browser's file contents on Windows.
struct Picture {
    QString format;
    QString name;
};
std::optional<Picture> PictureOf(const QMimeData& data, bool with_address) {
    if (const std::optional<QString> type = ImageType(data)) {
        return Picture{*type, {}};
    }
    if (const std::optional<QString> bytes = FormatNamed(data, u"application/octet-stream");
        bytes && with_address) {
        return Picture{*bytes, {}};
    }
    const std::optional<QString> contents = FormatNamed(data, u"FileContents");
    const std::optional<QString> descriptor = FormatNamed(data, u"FileGroupDescriptorW");
    if (contents && descriptor) {
        return Picture{*contents, FirstDescribedName(data.data(*descriptor))};
    }
    return std::nullopt;
}

// The name a picture is shown by that came from `address`: the last segment of its path,
// decoded (a "/" encoded in it is part of the name); the whole address where that segment is
// empty; none for data that the address holds itself (data:).
QString NameFromAddress(const QUrl& address) {
    if (address.scheme() == QStringLiteral("data")) {
        return {};
    }
    const QString path = address.path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(u'/') + 1).toLatin1());
    return name.isEmpty() ? address.toString() : name;
}

// A control that takes text as the user types it.
bool IsTextField(const QObject* control) {
    const auto* widget = qobject_cast<const QWidget*>(control);
    if (widget != nullptr &&
        qobject_cast<const QPlainTextEdit*>(widget->parentWidget()) != nullptr) {
        return true;  // the list's viewport, which takes its drops
    }
    return qobject_cast<const QLineEdit*>(control) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(control) != nullptr;
}

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

PhotoIntake::FileReader& CurrentFileReader() {
    static PhotoIntake::FileReader reader = platform::ReadPhotoFile;
    return reader;
}

// When its dialog closes, the toolkit records its last folder and its history for every
// program of the toolkit (the user's settings of "QtProject", group "FileDialog"). The program
// keeps nothing between runs: while one of these lives, the dialog may record what it will,
// and what was there before is put back as it was.
class KeptDialogSettings {
public:
    KeptDialogSettings() {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        file_existed_ = QFileInfo::exists(settings.fileName());
        folder_existed_ = QFileInfo::exists(QFileInfo(settings.fileName()).absolutePath());
        settings.beginGroup(kGroup);
        for (const QString& key : settings.allKeys()) {
            before_.insert(key, settings.value(key));
        }
    }
    ~KeptDialogSettings() {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        settings.beginGroup(kGroup);
        settings.remove(QString());
        for (auto value = before_.cbegin(); value != before_.cend(); ++value) {
            settings.setValue(value.key(), value.value());
        }
        settings.endGroup();
        settings.sync();
        // A file of the settings that only the dialog made goes again, and so does the
        // folder made for it (a user's first ~/.config).
        const QFileInfo file(settings.fileName());
        if (!file_existed_ && settings.allKeys().isEmpty() && file.isFile()) {
            QFile::remove(file.filePath());
            if (!folder_existed_) {
                QDir().rmdir(file.absolutePath());
            }
        }
    }
    KeptDialogSettings(const KeptDialogSettings&) = delete;
    KeptDialogSettings& operator=(const KeptDialogSettings&) = delete;

private:
    static inline const QString kGroup = QStringLiteral("FileDialog");
    QVariantMap before_;
    bool file_existed_ = false;
    bool folder_existed_ = false;
};

// The platform's own dialog where it has one (Windows; GTK or the desktop portal where the
// toolkit's platform theme uses one), else the toolkit's.
std::optional<QString> PlatformFileDialog(QWidget* parent, const QString& caption,
                                          const QString& folder, const QString& filters) {
    const KeptDialogSettings kept;
    const QString chosen = QFileDialog::getOpenFileName(parent, caption, folder, filters);
    return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
}

PhotoIntake::FileChooser& CurrentFileChooser() {
    static PhotoIntake::FileChooser chooser = PlatformFileDialog;
    return chooser;
}

}  // namespace

void PhotoIntake::SetFileReader(FileReader reader) {
    CurrentFileReader() = reader ? std::move(reader) : platform::ReadPhotoFile;
}

void PhotoIntake::SetFileChooser(FileChooser chooser) {
    CurrentFileChooser() = chooser ? std::move(chooser) : PlatformFileDialog;
}

QString PhotoIntake::FileFilters() {
    QStringList lower;
    QStringList upper;
    for (const std::string_view extension : photo::kFileExtensions) {
        const QString pattern = u'*' + QString::fromLatin1(extension);
        lower << pattern;
        upper << pattern.toUpper();
    }
    return QStringLiteral("Fotos (%1);;Alle Dateien (*)").arg((lower + upper).join(u' '));
}

Handover WhatIsHandedOver(const QMimeData& data, bool onto_field, bool with_bytes) {
    Handover handover;
    const QList<QUrl> addresses = AddressesOf(data);
    for (const QUrl& address : addresses) {
        if (const std::optional<platform::NativePath> path = platform::LocalFile(address)) {
            handover.kind = Handover::Kind::File;
            handover.path = *path;
            return handover;
        }
    }
    const bool with_address = !addresses.isEmpty();
    const std::optional<Picture> picture = PictureOf(data, with_address);
    if (picture && !(onto_field && !with_address && IsText(data))) {
        handover.kind = Handover::Kind::ImageData;
        handover.name = with_address ? NameFromAddress(addresses.first()) : picture->name;
        if (with_bytes) {
            handover.bytes = data.data(picture->format);
        }
    } else if (with_address) {
        handover.kind = Handover::Kind::Address;
        handover.address = addresses.first().toString();
    } else if (IsText(data)) {
        handover.kind = Handover::Kind::Text;
    }
    return handover;
}

PhotoIntake::PhotoIntake(QWidget* window, Take take)
    : QObject(window), window_(window), take_(std::move(take)), answer_timer_(new QTimer(this)) {
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
    answer_timer_->setTimerType(Qt::PreciseTimer);
    answer_timer_->setInterval(kLookEvery);
    connect(answer_timer_, &QTimer::timeout, this, &PhotoIntake::LookForAnswer);
}

bool PhotoIntake::TakesInput() const {
    return QApplication::activeModalWidget() == nullptr;
}

bool PhotoIntake::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragLeave:
            dragged_.reset();
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A picture's bytes are taken only when it is dropped, never while it is dragged.
            const bool dropped = event->type() == QEvent::Drop;
            Handover handover = Dragged(*drop->mimeData(), IsTextField(watched), dropped);
            const bool photo =
                handover.kind != Handover::Kind::Nothing && handover.kind != Handover::Kind::Text;
            if (!photo) {
                return false;  // text goes where it always went
            }
            // A copy, never a move: the program it comes from keeps its file.
            if (!TakesInput() || !(drop->possibleActions() & Qt::CopyAction)) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (dropped) {
                TakeLater(std::move(handover));
            }
            return true;
        }
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && TakesInput() &&
                   Paste();
        default:
            return false;
    }
}

Handover PhotoIntake::Dragged(const QMimeData& data, bool onto_field, bool dropped) {
    if (dropped) {
        dragged_.reset();
        return WhatIsHandedOver(data, onto_field);
    }
    if (!dragged_ || dragged_->data != &data || dragged_->onto_field != onto_field) {
        dragged_ = DragSeen{&data, onto_field, WhatIsHandedOver(data, onto_field, false)};
    }
    return dragged_->handover;
}

bool PhotoIntake::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool onto_field = IsTextField(QApplication::focusWidget());
    Handover handover = data != nullptr ? WhatIsHandedOver(*data, onto_field) : Handover{};
    if (handover.kind == Handover::Kind::Nothing || handover.kind == Handover::Kind::Text) {
        if (const auto header = platform::ClipboardBitmapHeader();
            header && handover.kind == Handover::Kind::Nothing) {
            handover.kind = Handover::Kind::Bitmap;
            handover.bytes = QByteArray(reinterpret_cast<const char*>(header->data()),
                                        static_cast<qsizetype>(header->size()));
        } else {
            return false;  // a paste as it always was
        }
    }
    TakeLater(std::move(handover));
    return true;
}

void PhotoIntake::TakeLater(Handover handover) {
    QMetaObject::invokeMethod(
        this,
        [this, handover = std::move(handover)] {
            RunHandler(
                window_, [this, &handover] { TakeNow(handover); }, window_);
        },
        Qt::QueuedConnection);
}

void PhotoIntake::TakeNow(const Handover& handover) {
    const std::string pasted(photo::kPastedImageName);
    switch (handover.kind) {
        case Handover::Kind::File:
            ReadFile(handover.path);
            return;
        case Handover::Kind::ImageData: {
            reading_.reset();
            const std::string name =
                handover.name.isEmpty() ? pasted : photo::ShownName(Utf8(handover.name));
            take_(photo::SizeOfBytes(BytesOf(handover.bytes), name), name);
            return;
        }
        case Handover::Kind::Bitmap:
            reading_.reset();
            take_(photo::SizeOfBitmapInfo(BytesOf(handover.bytes), pasted), pasted);
            return;
        case Handover::Kind::Address:
            reading_.reset();
            photo::Refuse(photo::Refusal::NotLocal, photo::ShownName(Utf8(handover.address)));
        case Handover::Kind::Nothing:
        case Handover::Kind::Text:
            return;
    }
}

void PhotoIntake::ReadFile(const platform::NativePath& path) {
    std::string shown_name = photo::ShownName(platform::FileName(path));
    std::packaged_task<photo::PixelSize()> read(
        [path, shown_name, reader = CurrentFileReader()] { return reader(path, shown_name); });
    reading_ = Reading{read.get_future(), std::chrono::steady_clock::now() + kAnswerTime,
                       std::move(shown_name), platform::FolderOf(path)};
    // The thread ends with the read; a read that never answers is left to it.
    std::thread(std::move(read)).detach();
    answer_timer_->start();
}

void PhotoIntake::LookForAnswer() {
    if (!reading_) {
        answer_timer_->stop();
        return;
    }
    if (!TakesInput()) {
        return;  // taken once the modal box has closed
    }
    const bool answered =
        reading_->size.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (!answered && std::chrono::steady_clock::now() < reading_->until) {
        return;
    }
    answer_timer_->stop();
    Reading reading = std::move(*reading_);
    reading_.reset();
    RunHandler(
        window_,
        [this, answered, &reading] {
            if (!answered) {
                photo::Refuse(photo::Refusal::Unreadable, reading.shown_name,
                              "no answer within 5 s");
            }
            const photo::PixelSize size = reading.size.get();
            last_folder_ = reading.folder;
            take_(size, reading.shown_name);
        },
        window_);
}

void PhotoIntake::ChooseFile() {
    if (!TakesInput()) {
        return;
    }
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const std::optional<QString> chosen =
        CurrentFileChooser()(window_, QStringLiteral("Foto öffnen"), FirstFolder(), FileFilters());
    // Where the dialog closing leaves no window active (not every platform gives the
    // activation back), the window takes it again.
    window_->activateWindow();
    if (focused) {
        focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (!chosen) {
        return;
    }
    if (const std::optional<platform::NativePath> path =
            platform::LocalFile(QUrl::fromLocalFile(*chosen))) {
        ReadFile(*path);
    }
}

QString PhotoIntake::FirstFolder() const {
    if (!last_folder_.isEmpty()) {
        return last_folder_;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

}  // namespace ui
