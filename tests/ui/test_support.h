#pragma once

// What the window tests share: a main function that creates the application object, and a
// stand-in for the modal error box that records what it would show.

#include <QString>
#include <QTest>
#include <QWidget>

#include <vector>

#include "ui/application.h"

#define TARVIMO_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv) {             \
        ui::TApplication application(argc, argv); \
        TestObject test;                          \
        return QTest::qExec(&test, argc, argv);   \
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
