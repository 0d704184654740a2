#pragma once

// What the window tests share: a main function that creates the application object, waits
// for what the event loop brings about, and a stand-in for the modal error box that records
// what it would show.

#include <QString>
#include <QTest>
#include <QWidget>

#include <vector>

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

// Creates the two windows as start-up does and shows the main window; true once it is active.
inline bool StartWindows() {
    ui::Application()->CreateForm(Form2);
    ui::Application()->CreateForm(Form1);
    Form2->show();
    return QTest::qWaitForWindowActive(Form2);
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
