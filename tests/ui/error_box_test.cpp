// The real error box on the screen the test runs on (its size set by the environment): every
// message, however long, in a box that fits the screen's available area with its OK button
// in reach, and shown whole, as plain text that can be selected and copied. Ordinary
// messages keep the standard box. (Where the focus goes once the box is active, the
// end-to-end test sees on real displays; this platform does not activate it.)

#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>

#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"

namespace {

// What the box showed, read while it was open.
struct BoxSeen {
    bool shown = false;
    bool standard = false;
    QString title;
    QString text;
    bool fits = false;
    bool ok_in_reach = false;
    bool plain_text = false;
    bool selectable = false;
    QString copied;
    QWidget* owner = nullptr;
};

QRect GlobalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Reads the open box and closes it with a mouse click on its OK button.
void Inspect(BoxSeen& seen) {
    const OpenErrorBox open = ReadOpenErrorBox();
    if (open.box == nullptr) {
        return;
    }
    seen.shown = true;
    seen.standard = open.standard();
    seen.title = open.box->windowTitle();
    seen.owner = open.box->parentWidget();
    seen.text = open.text;
    seen.plain_text = open.plain_text;
    const QRect available = open.box->screen()->availableGeometry();
    seen.fits = available.contains(open.box->frameGeometry());
    if (open.ok == nullptr) {
        return;
    }
    seen.ok_in_reach =
        open.ok->isVisible() && available.contains(GlobalRect(open.ok)) &&
        open.box->rect().contains(QRect(open.ok->mapTo(open.box, QPoint(0, 0)), open.ok->size()));
    if (auto* field = open.box->findChild<QPlainTextEdit*>()) {
        seen.selectable = field->isReadOnly() &&
                          field->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                                  Qt::TextSelectableByKeyboard);
        field->selectAll();
        field->copy();
        seen.copied = QGuiApplication::clipboard()->text();
    }
    QTest::mouseClick(open.ok, Qt::LeftButton);
}

// Shows `message` through the application's error display, as a failing handler does, and
// returns what the box showed.
std::shared_ptr<BoxSeen> ShowError(const QString& message) {
    auto seen = std::make_shared<BoxSeen>();
    QTimer::singleShot(0, [seen] { Inspect(*seen); });
    ui::Application()->HandleError(message);
    return seen;
}

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyMessageFitsTheScreenWhole_data();
    void everyMessageFitsTheScreenWhole();
    void ordinaryMessagesKeepTheStandardBox_data();
    void ordinaryMessagesKeepTheStandardBox();
};

void ErrorBoxTest::init() {
    QVERIFY(StartWindows());
}

void ErrorBoxTest::cleanup() {
    ui::Application()->DestroyForms();
}

void ErrorBoxTest::everyMessageFitsTheScreenWhole_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("100000 digits") << QString(100000, u'9');
    // Each ends in a letter or digit, so the box shows it with a closing period.
    QTest::newRow("100000 characters of words")
        << QStringLiteral("12345 abc ").repeated(10000).replace(99999, 1, u'z');
    QStringList lines;
    for (int i = 1; i <= 10000; ++i) {
        lines << QStringLiteral("Zeile %1").arg(i);
    }
    QTest::newRow("10000 lines") << lines.join(u'\n');
    QTest::newRow("markup, long")
        << QStringLiteral(" <b>fett</b> <img src=x> &amp;").repeated(3000) + u'z';
}

void ErrorBoxTest::everyMessageFitsTheScreenWhole() {
    QFETCH(QString, message);
    const std::shared_ptr<BoxSeen> seen = ShowError(message);
    QVERIFY(seen->shown);
    QVERIFY(seen->fits);
    QVERIFY(seen->ok_in_reach);  // and the click on it closed the box
    QCOMPARE(seen->title, ui::Application()->Title());
    QCOMPARE(seen->owner, Form2);
    const QString shown = message + u'.';
    QCOMPARE(seen->text, shown);
    QVERIFY(seen->plain_text);
    if (!seen->standard) {
        QVERIFY(seen->selectable);
        QCOMPARE(seen->copied, shown);
    }
    WAIT_COMPARE(QApplication::activeWindow(), Form2);
}

void ErrorBoxTest::ordinaryMessagesKeepTheStandardBox_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("no integer") << QStringLiteral("'abc' ist kein gültiger Integerwert");
    QTest::newRow("division by zero") << QStringLiteral("Gleitkommadivision durch Null");
    QTest::newRow("a pasted paragraph") << QStringLiteral("'%1' ist kein gültiger Integerwert")
                                               .arg(QStringLiteral("1234 abcd ").repeated(40));
}

void ErrorBoxTest::ordinaryMessagesKeepTheStandardBox() {
    QFETCH(QString, message);
    const std::shared_ptr<BoxSeen> seen = ShowError(message);
    QVERIFY(seen->shown);
    QVERIFY(seen->standard);
    QVERIFY(seen->fits);
    QVERIFY(seen->ok_in_reach);
    QCOMPARE(seen->owner, Form2);
    QCOMPARE(seen->text, message + u'.');
    QVERIFY(seen->plain_text);
}

TARVIMO_TEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
