#include "ui/application.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

#include "calc/error_message.h"
#include "calc/number_text.h"
#include "handlers/error_report.h"
#include "ui/error_box.h"
#include "ui/form.h"
#include "ui/main_icon_pixels.h"
#include "ui/platform.h"

namespace ui {
namespace {

TApplication* g_application = nullptr;

TApplication::ErrorBox& CurrentErrorBox() {
    static TApplication::ErrorBox box = ShowErrorBoxModal;
    return box;
}

QString WithClosingPeriod(const QString& message) {
    return QString::fromStdString(calc::WithClosingPeriod(message.toStdString()));
}

// The program's icon, "MAINICON", in the sizes a window icon is shown at: the pixels of its
// PNG files, taken from them when the program was built. (The desktop takes larger ones from
// the installed icon theme.) Decoding the files here would slow the start, all the more as
// the toolkit loads every image format plugin it has to recognise a file.
QIcon MainIcon() {
    QIcon icon;
    for (const main_icon_pixels::Image& image : main_icon_pixels::kImages) {
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.width,
                                      image.height, QImage::Format_ARGB32)));
    }
    return icon;
}

void ReadDecimalSeparator() {
    calc::SetDecimalSeparator(platform::DecimalSymbol().toStdString());
}

// Carries one event handler to TApplication::notify, which runs it.
class HandlerEvent : public QEvent {
public:
    HandlerEvent(std::function<void()> handler, QWidget* error_owner)
        : QEvent(Type()), handler_(std::move(handler)), error_owner_(error_owner) {}

    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Run() const { handler_(); }
    QWidget* ErrorOwner() const { return error_owner_; }

private:
    std::function<void()> handler_;
    QWidget* error_owner_;
};

// The window an error of `event` is shown over.
QWidget* ErrorOwnerOf(const QEvent* event) {
    QWidget* owner = event->type() == HandlerEvent::Type()
                         ? static_cast<const HandlerEvent*>(event)->ErrorOwner()
                         : nullptr;
    return owner != nullptr ? owner : QApplication::activeWindow();
}

}  // namespace

void RunHandler(QObject* receiver, std::function<void()> handler, QWidget* error_owner) {
    HandlerEvent event(std::move(handler), error_owner);
    QCoreApplication::sendEvent(receiver, &event);
}

QString TitleForProgramFile(const QString& path) {
#ifdef Q_OS_WIN
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    const qsizetype separator = path.lastIndexOf(u'/');
#endif
    QString title = path.mid(separator + 1);
    if (const qsizetype dot = title.indexOf(u'.'); dot >= 0) {
        title.truncate(dot);
    }
    if (title.size() > 1) {
        title = title.left(1) + title.mid(1).toLower();
    }
    return title;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    g_application = this;
    title_ = TitleForProgramFile(applicationFilePath());
    // The desktop names and groups the program by these; the windows keep their own
    // captions, so no display name is set (it would be appended to every caption).
    setApplicationName(title_);
    if (const QString style = platform::ClassicStyleName(); !style.isEmpty()) {
        setStyle(style);
    }
    setDesktopFileName(QStringLiteral("P_Tarvimo"));
    // The toolkit's own texts in German too: the fields' context menus, the file dialog, the
    // names of keys in shortcuts.
    if (auto* translator = new QTranslator(this); platform::LoadToolkitTranslation(*translator)) {
        installTranslator(translator);
    }
    setWindowIcon(MainIcon());
    setQuitOnLastWindowClosed(false);  // only closing the main window ends the program
    ReadDecimalSeparator();
    WatchSystemNotices();
}

TApplication::~TApplication() {
    DestroyForms();
    platform::StopWatchingNotices();
    g_application = nullptr;
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back().window.reset();
        forms_.back().forget();
        forms_.pop_back();
    }
    main_form_ = nullptr;
}

void TApplication::Adopt(std::unique_ptr<QWidget> window, std::function<void()> forget) {
    if (main_form_ == nullptr) {
        main_form_ = window.get();
    }
    forms_.push_back({std::move(window), std::move(forget)});
}

int TApplication::Run() {
    if (main_form_ != nullptr) {
        main_form_->show();
        if (file_to_open_) {
            // Once the window shows: a failure is an error of the running program.
            auto* main_form = static_cast<TForm*>(main_form_);
            QMetaObject::invokeMethod(
                main_form,
                [main_form, file = *file_to_open_] {
                    RunHandler(
                        main_form, [main_form, &file] { main_form->OpenFile(file); }, main_form);
                },
                Qt::QueuedConnection);
        }
    }
    return exec();
}

void TApplication::Terminate() {
    // exit() rather than quit(): quit() would first ask every window to close, and the main
    // window answers a close request by terminating again.
    QMetaObject::invokeMethod(
        this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::CloseWindow(QWidget* window) {
    if (window == main_form_) {
        Terminate();
        return;
    }
    const bool was_active = window->isActiveWindow();
    window->hide();
    if (was_active && main_form_ != nullptr) {
        main_form_->activateWindow();
    }
}

void TApplication::HandleError(const QString& message, QWidget* owner) {
    ShowErrorBox(owner, title_, WithClosingPeriod(message));
    if (owner != nullptr) {
        owner->activateWindow();
    }
}

void TApplication::SetErrorBox(ErrorBox box) {
    CurrentErrorBox() = box ? std::move(box) : ShowErrorBoxModal;
}

void TApplication::ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    CurrentErrorBox()(owner, caption, text);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The one place where errors are caught: an event handler that fails is abandoned, the
    // error is shown, and the event loop goes on.
    try {
        if (event->type() == HandlerEvent::Type()) {
            static_cast<HandlerEvent*>(event)->Run();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        HandleError(Text(handlers::DescribeCurrentError().message), ErrorOwnerOf(event));
    }
    return true;
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        ReadDecimalSeparator();
    }
    return QApplication::event(event);
}

void TApplication::WatchSystemNotices() {
    // The end of the session leaves every event loop, an error box's too; the windows are
    // destroyed with the application object once the main loop has returned.
    platform::WatchNotices(*this, {.regional_settings_changed = &ReadDecimalSeparator,
                                   .session_ending = [] { QCoreApplication::exit(0); }});
}

TApplication* Application() {
    return g_application;
}

}  // namespace ui
