// Draws the result labels of the main window as they look with given texts, so that the
// end-to-end test can compare them, pixel for pixel, with what the installed program shows
// on the screen (under Wine no screen reader interface reaches into another program's
// controls, and labels cannot be copied), and tells where each control of the window lies,
// so that the test can click it.
//
//   render_labels.exe <folder> <width text> <height text>
//
// Writes <folder>/Label7.png and <folder>/Label8.png, and for every control of the window a
// line "<name> <x> <y> <width> <height>": where it lies in the window's client area, with
// the two labels showing the given texts. The window is the program's own main window, laid
// out by its own code, never shown on the screen.

#include <QDir>
#include <QPixmap>
#include <QRegularExpression>

#include <cstdio>

#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/controls.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_labels.exe <folder> <width text> <height text>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString width = QString::fromUtf8(argv[2]);
    const QString height = QString::fromUtf8(argv[3]);
    int toolkit_argc = 1;
    ui::TApplication application(toolkit_argc, argv);
    application.CreateForm(Form2);
    application.CreateForm(Form1);
    Form2->setAttribute(Qt::WA_DontShowOnScreen);
    Form2->show();
    Form2->Label7->SetCaption(width);
    Form2->Label8->SetCaption(height);
    for (ui::TLabel* label : {Form2->Label7, Form2->Label8}) {
        if (!label->grab().save(QDir(folder).filePath(label->objectName() + ".png"))) {
            std::fprintf(stderr, "render_labels: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    static const QRegularExpression kControl(
        QStringLiteral("^(Panel|Button|Label|RadioGroup|RadioButton|Edit|Memo)\\d+$"));
    for (const QWidget* control : Form2->findChildren<QWidget*>(kControl)) {
        const QPoint at = control->mapTo(Form2, QPoint(0, 0));
        std::printf("%s %d %d %d %d\n", qPrintable(control->objectName()), at.x(), at.y(),
                    control->width(), control->height());
    }
    std::fflush(stdout);
    return 0;
}
