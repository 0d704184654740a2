#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/platform.h"

class QWidget;

namespace ui {

// The application title for a program file: the name after the last path separator, cut at
// its first ".", every character after the first in lower case.
//   "/usr/bin/P_Tarvimo" -> "P_tarvimo"   "ABC.DEF.exe" -> "Abc"   "/opt/x.y/x.exe" -> "x"
QString TitleForProgramFile(const QString& path);

// Runs `handler` as an event handler of `receiver`. It goes through the application's event
// dispatch, so an error it raises reaches the error display right where the handler was
// called, never unwinding through the toolkit's own code. The error box belongs to the window
// that is active then, or to `error_owner` where one is named (a handler that runs for a
// window after something else was active, such as the program a photo was dropped from).
void RunHandler(QObject* receiver, std::function<void()> handler, QWidget* error_owner = nullptr);

// The one application object: it owns the windows, runs the event loop and shows every error
// that escapes an event handler. Windows are created through CreateForm; the first one
// created is the main window, and closing it ends the program.
class TApplication : public QApplication {
    Q_OBJECT

public:
    // Shows an error to the user: the owning window (or none), the caption and the text.
    // Tests replace it to see what would be shown without a modal box.
    using ErrorBox =
        std::function<void(QWidget* owner, const QString& caption, const QString& text)>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Creates a window of class Form, owned by the application, into `reference`; it is
    // reset to null when the window is destroyed at shutdown.
    template <typename Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Adopt(std::move(form), [&reference] { reference = nullptr; });
    }

    // Shows the main window and runs the event loop until the program is to end.
    int Run();
    // Asks the event loop to stop; the running handler completes first.
    void Terminate();
    // Destroys the windows, newest first, and forgets the main window. Runs when the
    // application object is destroyed.
    void DestroyForms();
    // The common end of every way of closing a window: the main window ends the program,
    // any other window is hidden.
    void CloseWindow(QWidget* window);
    // Shows `message` in the error box, owned by `owner` (by default the active window): a
    // period is appended unless it ends in "." or in a character below it.
    void HandleError(const QString& message, QWidget* owner = activeWindow());

    // The file the program was given to open: the main window is asked to open it once it
    // shows (TForm::OpenFile).
    void OpenOnceShown(platform::NativePath file) { file_to_open_ = std::move(file); }

    const QString& Title() const { return title_; }
    QWidget* MainForm() const { return main_form_; }

    // Passes on what the system announces: a change of the regional settings reads the
    // decimal separator again; the end of the session (log-off, shut-down, or on Unix systems
    // SIGTERM, SIGHUP and SIGINT) ends the program with exit code 0. Set up at construction;
    // calling it again puts the signal handlers back where something else replaced them.
    void WatchSystemNotices();

    // Replaces the error box; an empty one restores the real box.
    static void SetErrorBox(ErrorBox box);
    static void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    struct OwnedForm {
        std::unique_ptr<QWidget> window;
        std::function<void()> forget;
    };

    void Adopt(std::unique_ptr<QWidget> window, std::function<void()> forget);

    QString title_;
    QWidget* main_form_ = nullptr;
    std::vector<OwnedForm> forms_;
    std::optional<platform::NativePath> file_to_open_;
};

// The application object; null outside its lifetime.
TApplication* Application();

// Runs the whole program: checks that a display can be reached, creates the application
// object, lets `start` create the windows, and runs the event loop. Returns the exit code:
// 0 after a normal end, 1 when the program could not start.
int RunProgram(int& argc, char** argv, const std::function<void(TApplication&)>& start);

}  // namespace ui
