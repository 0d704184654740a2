// The main window under hostile input and after failures: whatever text is pasted, the error
// box shows it literally and the window stays as it was; after any failure the next
// calculation gives exactly what it gives without one.

#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "calc/number_text.h"
#include "test_support.h"
#include "tests/cases/cases.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

// Puts the text in directly, with no focus, key or clipboard involved, for steps where only the
// field's content matters.
void Set(QLineEdit* edit, const QString& text) {
    edit->setText(text);
}

// Goes through the clipboard as a user's paste does. Selecting everything first makes the pasted
// text replace the old content instead of joining it.
void Paste(QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    edit->paste();
}

// What every print size of the shared cases shows, ordinary ones and the rounding edge
// cases, and then the divisor list.
QStringList Results() {
    // Leaves the fields and the format as the last row set them. The list at the end is for
    // whichever resolution is selected at the time, so two calls compare equal only if the same
    // one is selected for both.
    QStringList results;
    for (const cases::PrintSize& c : cases::kPrintSizes) {
        Set(Form2->Edit2, FromUtf8(c.dpi));
        Set(Form2->Edit3, FromUtf8(c.pixels));
        (cases::FourToThree(c) ? Form2->RadioButton11 : Form2->RadioButton12)->click();
        Form2->Button2->click();
        results << Form2->Label7->text() + u' ' + Form2->Label8->text();
    }
    Form2->Button1->click();
    results << Form2->Memo1->toPlainText();
    return results;
}

}  // namespace

// Qt Test calls init before and cleanup after each data row, so every row works on newly started
// windows. A slot ending in _data supplies the rows for the slot of the same name. The class is
// declared in a source file, which is why its .moc is included at the end.
class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nextCalculationIsUntouchedByAFailure_data();
    void nextCalculationIsUntouchedByAFailure();
    void pastedTextIsShownLiterallyAndNothingChanges_data();
    void pastedTextIsShownLiterallyAndNothingChanges();
    void sharedHostileTextsInEveryField_data();
    void sharedHostileTextsInEveryField();
};

void HostileInputTest::init() {
    // The shared print sizes are written with a decimal comma.
    calc::SetDecimalSeparator(",");
    QVERIFY(StartWindows());
}

void HostileInputTest::cleanup() {
    ui::Application()->DestroyForms();
    calc::SetDecimalSeparator(".");
    // An empty error box is set so that one installed during a test does not carry over into the
    // next.
    ui::TApplication::SetErrorBox({});
}

void HostileInputTest::nextCalculationIsUntouchedByAFailure_data() {
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("freeValue");
    QTest::addColumn<QString>("error");
    for (const cases::PrintSizeFailure& row : cases::kPrintSizeFailures) {
        // The name is copied into a std::string because a string_view promises no terminating NUL,
        // which %s needs. The temporary lives until the row is added.
        QTest::addRow("%s", std::string(row.name).c_str())
            << FromUtf8(row.dpi) << FromUtf8(row.pixels) << "300" << FromUtf8(row.shown);
    }
    // Only one of the two calculations may fail in a row: here the print inputs are valid and the
    // free value is not, while the rows above pair failing print inputs with the valid free value
    // "300".
    QTest::newRow("free value") << "300"
                                << "3000"
                                << "x"
                                << "'x' ist kein gültiger Integerwert.";
}

void HostileInputTest::nextCalculationIsUntouchedByAFailure() {
    QFETCH(QString, dpi);
    QFETCH(QString, pixels);
    QFETCH(QString, freeValue);
    QFETCH(QString, error);
    // The reference is taken in the same window before anything has failed.
    const QStringList without_failure = Results();

    ErrorBoxRecorder box;
    Form2->RadioButton10->click();
    Set(Form2->Edit1, freeValue);
    Form2->Button1->click();
    Set(Form2->Edit2, dpi);
    Set(Form2->Edit3, pixels);
    Form2->Button2->click();
    // Both buttons were pressed, and exactly one box shows that the other calculation went
    // through.
    QCOMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].text, error);

    // Back to the resolution selected at the start, under which the reference list was made. With
    // the free value still chosen, the lists would differ for a reason other than the failure.
    Form2->RadioButton3->click();
    QCOMPARE(Results(), without_failure);
}

void HostileInputTest::pastedTextIsShownLiterallyAndNothingChanges_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("100000 digits") << QString(100000, u'9');
    // Both long rows hold 100000 characters: the next one repeats a text of 10 characters 10000
    // times.
    QTest::newRow("100000 characters in words") << QStringLiteral("12345 abc ").repeated(10000);
    QTest::newRow("control characters") << QStringLiteral("3\x01\x02\x1b[31m00\x7f");
    QTest::newRow("NUL character") << QString::fromUtf16(u"30\u00000", 4);
    QTest::newRow("right-to-left marks") << QString::fromUtf16(u"\u202E003\u200F\u200E");
    QTest::newRow("bold markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("image markup") << QStringLiteral("<img src=x>");
    QTest::newRow("link and entity") << QStringLiteral("<a href=\"x\">&amp;y</a>&OK");
}

void HostileInputTest::pastedTextIsShownLiterallyAndNothingChanges() {
    QFETCH(QString, pasted);
    // A valid calculation and a list come first, so that there are known results for the failure
    // to leave alone.
    Set(Form2->Edit2, QStringLiteral("300"));
    Set(Form2->Edit3, QStringLiteral("3000"));
    Form2->Button2->click();
    Form2->Button1->click();
    const QString list = Form2->Memo1->toPlainText();

    Paste(Form2->Edit2, pasted);
    const QString typed = Form2->Edit2->text();
    QCOMPARE(typed, pasted);  // arrives whole: no length limit, nothing filtered

    // Queued before the click, because the click does not return while the box is open: the timer
    // fires in the box's own event loop, reads it and presses OK. The lambda shares ownership of
    // the result, so it stays valid even if this function has already returned.
    auto seen = std::make_shared<OpenErrorBox>();
    QTimer::singleShot(0, [seen] {
        *seen = ReadOpenErrorBox();
        if (seen->ok != nullptr) {
            seen->ok->click();
        }
    });
    QTest::mouseClick(Form2->Button2, Qt::LeftButton);

    // Stays null if no box was open when the timer fired.
    QVERIFY(seen->box != nullptr);
    QVERIFY(seen->ok != nullptr);
    QVERIFY(seen->plain_text);
    QCOMPARE(seen->text, u'\'' + typed + QStringLiteral("' ist kein gültiger Integerwert."));
    QCOMPARE(Form2->Edit2->text(), typed);
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));
    // Still the results of 300 and 3000: 3000 / 300 * 2.54 = 25.4, and two thirds of that is
    // 16.93.
    QCOMPARE(Form2->Label7->text(), QStringLiteral("25,4"));
    QCOMPARE(Form2->Label8->text(), QStringLiteral("16,93"));
    QCOMPARE(Form2->Memo1->toPlainText(), list);
    QVERIFY(Form2->isVisible());
}

// The hostile texts that the web page runs too, pasted into each text field in turn: the error
// box quotes the text as the field hands it over, and the field keeps what it holds.
void HostileInputTest::sharedHostileTextsInEveryField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("received");
    for (const cases::HostileText& row : cases::kHostileTexts) {
        // The typed text stays in UTF-16, since it may hold lone surrogates, which Utf8Of does not
        // handle. What the calculation receives is written separately in the row and goes through
        // UTF-8.
        const std::u16string typed = cases::Repeated(cases::Utf16Of(row.typed), row.times);
        const QString pasted = QString::fromStdU16String(typed);
        const QString received = FromUtf8(cases::Repeated(cases::Utf8Of(row.received), row.times));
        for (const char* field : {"Edit1", "Edit2", "Edit3"}) {
            QTest::addRow("%s in %s", std::string(row.name).c_str(), field)
                << field << pasted << received;
        }
    }
}

void HostileInputTest::sharedHostileTextsInEveryField() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, received);
    // Edit1 is visible, and its text is what Button1 reads, only once the free value is chosen.
    // The other fields get valid numbers, so the pasted text is the one thing that can fail.
    Form2->RadioButton10->click();
    Set(Form2->Edit1, QStringLiteral("300"));
    Set(Form2->Edit2, QStringLiteral("300"));
    Set(Form2->Edit3, QStringLiteral("3000"));
    auto* edit = qobject_cast<QLineEdit*>(Control(field));
    Paste(edit, pasted);

    // The recorder takes the place of the real box, so no timer is needed here to press OK.
    ErrorBoxRecorder box;
    (field == QStringLiteral("Edit1") ? Form2->Button1 : Form2->Button2)->click();
    QCOMPARE(box.shown.size(), 1u);
    QCOMPARE(box.shown[0].text,
             u'\'' + received + QStringLiteral("' ist kein gültiger Integerwert."));
    // Compared with what was pasted, not with `received`: the field keeps its own characters even
    // where the calculation is handed others.
    QCOMPARE(edit->text(), pasted);
}

TARVIMO_TEST_MAIN(HostileInputTest)
#include "U_Tarvimo_hostile_test.moc"
