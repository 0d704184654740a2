// Draws the program's icon, a photo print on a ruler, and writes it as PNG files of the
// sizes the desktop and the web page ask for: draw_icon <desktop icons folder> <web folder>.
// Run by hand when the drawing changes, from the source folder:
//   g++ -std=c++20 -fPIC tools/draw_icon.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw_icon
//   QT_QPA_PLATFORM=offscreen ./draw_icon ui/desktop/icons web

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// All coordinates are on a 256 x 256 canvas.
void DrawPrint(QPainter& p) {
    // Shadow, paper and picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(30, 30, 200, 156), 6, 6);
    p.setBrush(QColor(252, 252, 248));
    p.setPen(QPen(QColor(120, 120, 120), 3));
    p.drawRoundedRect(QRectF(22, 22, 200, 156), 6, 6);
    const QRectF picture(38, 38, 168, 124);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(170, 210, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(picture);
    p.setBrush(QColor(255, 205, 40));
    p.drawEllipse(QPointF(165, 72), 18, 18);
    QPainterPath hills;
    hills.moveTo(38, 162);
    hills.lineTo(38, 128);
    hills.cubicTo(70, 96, 100, 100, 128, 124);
    hills.cubicTo(150, 108, 180, 104, 206, 122);
    hills.lineTo(206, 162);
    hills.closeSubpath();
    p.setBrush(QColor(60, 150, 70));
    p.drawPath(hills);
}

void DrawRuler(QPainter& p) {
    const QRectF ruler(12, 176, 232, 56);
    p.setPen(QPen(QColor(150, 100, 20), 3));
    p.setBrush(QColor(250, 200, 90));
    p.drawRoundedRect(ruler, 5, 5);
    p.setPen(QPen(QColor(90, 60, 10), 4, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= 10; ++i) {
        const double x = ruler.left() + 16 + i * 20;
        const double length = i % 5 == 0 ? 26 : 14;
        p.drawLine(QPointF(x, ruler.top()), QPointF(x, ruler.top() + length));
    }
}

// One PNG file of the icon, `size` pixels square. A maskable icon stands on a full square of
// the window colour, its drawing within the middle 76 %, the part that every mask keeps.
bool Save(const QDir& folder, const QString& name, int size, bool maskable = false) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(maskable ? QColor(0xf0, 0xf0, 0xf0) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    if (maskable) {
        painter.translate(256 * 0.12, 256 * 0.12);
        painter.scale(0.76, 0.76);
    }
    DrawPrint(painter);
    DrawRuler(painter);
    painter.end();
    const QString file = folder.filePath(name);
    if (!image.save(file)) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_icon <desktop icons folder> <web page folder>\n");
        return 2;
    }
    const QDir desktop(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!Save(desktop, QStringLiteral("P_Tarvimo-%1.png").arg(size), size)) {
            return 1;
        }
    }
    const QDir web(QString::fromLocal8Bit(argv[2]));
    const bool saved = Save(web, QStringLiteral("icon-192.png"), 192) &&
                       Save(web, QStringLiteral("icon-512.png"), 512) &&
                       Save(web, QStringLiteral("icon-maskable-512.png"), 512, true);
    return saved ? 0 : 1;
}
