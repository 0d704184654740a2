// The yardsticks for start-up: a bare Qt Widgets window of the main window's size with
// nothing of ours in it, and (with --text) the same window showing one line of text, which
// is what it costs the toolkit to bring up its fonts at all.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lindoris V1.0"));
    window.resize(625, 407);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* text = new QLabel(QStringLiteral("Druckerauflösung"), &window);
        text->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
