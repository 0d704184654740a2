#include "ui/application.h"

#include <QApplication>
#include <QWidget>

namespace ui {

int Run(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lindoris V1.0"));
    window.resize(625, 407);
    window.show();
    return QApplication::exec();
}

}  // namespace ui
