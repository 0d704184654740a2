#pragma once

// What the window tests share: a main function that creates the application object, waits
// for what the event loop brings about, the controls found by their names, the shared cases
// (tests/cases) in the toolkit's types, and a stand-in for the modal error box that records
// what it would show.

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string_view>
#include <vector>

#include "tests/cases/cases.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/application.h"

#define TARVIMO_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv) {             \
        ui::TApplication application(argc, argv); \
        TestObject test;                          \
        return QTest::qExec(&test, argc, argv);   \
    }

// Processes events until `condition` holds, for at most five seconds. A function rather than
// the toolkit's QTRY macros: their expansion converts between integer types differently in
// each release of the toolkit, in our own code, where our warnings are errors.
template <typename Condition>
void WaitUntil(Condition condition) {
    static_cast<void>(QTest::qWaitFor(condition));
}

// QCOMPARE and QVERIFY once `actual` has had up to five seconds to become `expected`, or
// `condition` to hold.
#define WAIT_COMPARE(actual, expected)                     \
    do {                                                   \
        WaitUntil([&] { return (actual) == (expected); }); \
        QCOMPARE(actual, expected);                        \
    } while (false)
#define WAIT_VERIFY(condition)                  \
    do {                                        \
        WaitUntil([&] { return (condition); }); \
        QVERIFY(condition);                     \
    } while (false)

// The control named `name` of `window`; the test ends where it has none.
inline QWidget* Control(const QString& name, const QWidget* window = Form2) {
    QWidget* control = window->findChild<QWidget*>(name);
    if (control == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return control;
}

// A text of the shared cases (tests/cases), which are UTF-8.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The lines of a divisor list of the shared cases.
inline QStringList LinesOf(const cases::DivisorList& list) {
    QStringList lines;
    for (const std::string& line : cases::Lines(list)) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

// Creates the two windows as start-up does and shows the main window; true once it is active.
inline bool StartWindows() {
    ui::Application()->CreateForm(Form2);
    ui::Application()->CreateForm(Form1);
    Form2->show();
    return QTest::qWaitForWindowActive(Form2);
}

// The error box that is open now, as a user sees it: the standard message box, or for a
// message too long for it, a box with the message in a scrollable field.
struct OpenErrorBox {
    QWidget* box = nullptr;  // null when none is open
    QString text;
    bool plain_text = false;    // shown literally, never read as markup
    QPushButton* ok = nullptr;  // its one button, "OK"; null if it has another set

    bool standard() const { return qobject_cast<QMessageBox*>(box) != nullptr; }
};

inline OpenErrorBox ReadOpenErrorBox() {
    OpenErrorBox open;
    open.box = QApplication::activeModalWidget();
    if (open.box == nullptr) {
        return open;
    }
    if (auto* standard = qobject_cast<QMessageBox*>(open.box)) {
        open.text = standard->text();
        open.plain_text = standard->textFormat() == Qt::PlainText;
    } else if (auto* field = open.box->findChild<QPlainTextEdit*>()) {
        open.text = field->toPlainText();
        open.plain_text = true;
    }
    const QList<QPushButton*> buttons = open.box->findChildren<QPushButton*>();
    if (buttons.size() == 1 && buttons.first()->text() == QStringLiteral("OK")) {
        open.ok = buttons.first();
    }
    return open;
}

struct ShownError {
    QWidget* owner;
    QString caption;
    QString text;
};

// While it exists, errors are recorded here instead of being shown in a modal box.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() {
        ui::TApplication::SetErrorBox(
            [this](QWidget* owner, const QString& caption, const QString& text) {
                shown.push_back({owner, caption, text});
            });
    }
    ~ErrorBoxRecorder() { ui::TApplication::SetErrorBox({}); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    std::vector<ShownError> shown;
};
