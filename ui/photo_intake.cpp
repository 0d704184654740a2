#include "ui/photo_intake.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <span>
#include <thread>
#include <utility>

#include "photo/refusal.h"
#include "ui/application.h"

namespace ui {
namespace {

// How often a file's answer is looked for while it is read.
constexpr std::chrono::milliseconds kLookEvery{2};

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
    const QStringList formats = data.formats();
    for (const QString& type : kRead) {
        if (formats.contains(type)) {
            return type;
        }
    }
    for (const QString& format : formats) {
        if (format.startsWith(u"image/")) {
            return format;
        }
    }
    return std::nullopt;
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

}  // namespace

void PhotoIntake::SetFileReader(FileReader reader) {
    CurrentFileReader() = reader ? std::move(reader) : platform::ReadPhotoFile;
}

Handover WhatIsHandedOver(const QMimeData& data, bool onto_field, bool with_bytes) {
    Handover handover;
    const QList<QUrl> addresses = data.urls();
    for (const QUrl& address : addresses) {
        if (const std::optional<platform::NativePath> path = platform::LocalFile(address)) {
            handover.kind = Handover::Kind::File;
            handover.path = *path;
            return handover;
        }
    }
    const std::optional<QString> type = ImageType(data);
    if (type && !(onto_field && IsText(data))) {
        handover.kind = Handover::Kind::ImageData;
        if (with_bytes) {
            handover.bytes = data.data(*type);
        }
    } else if (IsText(data)) {
        handover.kind = Handover::Kind::Text;
    } else if (!addresses.isEmpty()) {
        handover.kind = Handover::Kind::Address;
        handover.address = addresses.first().toString();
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
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A picture's bytes are taken only when it is dropped, never while it is dragged.
            const bool dropped = event->type() == QEvent::Drop;
            Handover handover = WhatIsHandedOver(*drop->mimeData(), IsTextField(watched), dropped);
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
        case Handover::Kind::ImageData:
            reading_.reset();
            take_(photo::SizeOfBytes(BytesOf(handover.bytes), pasted));
            return;
        case Handover::Kind::Bitmap:
            reading_.reset();
            take_(photo::SizeOfBitmapInfo(BytesOf(handover.bytes), pasted));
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
                       std::move(shown_name)};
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
            take_(reading.size.get());
        },
        window_);
}

}  // namespace ui
