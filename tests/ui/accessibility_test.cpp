// What a screen reader reads and does through the toolkit's accessibility interfaces, asked
// inside the process: whether each control is enabled, the values of the fields and results,
// and buttons and radio buttons invoked by their actions, as AT-SPI does on Linux and UI
// Automation on Windows. (From outside the process, the end-to-end tests read the controls'
// names and roles on both systems; Wine's UI Automation cannot read states, values or
// actions yet, so this test, which also runs in the Windows build, covers them there.)

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>

#include "calc/number_text.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

QAccessibleInterface* Accessible(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr) {
        qFatal("%s has no accessible interface", qPrintable(control->objectName()));
    }
    return accessible;
}

QWidget* Control(QWidget* window, const QString& name) {
    QWidget* control = window->findChild<QWidget*>(name);
    if (control == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return control;
}

// Invokes the action a screen reader names `action` (press, toggle), as AT-SPI's doAction
// and UI Automation's Invoke and Toggle patterns do.
bool Invoke(QWidget* control, const QString& action) {
    QAccessibleActionInterface* actions = Accessible(control)->actionInterface();
    if (actions == nullptr || !actions->actionNames().contains(action)) {
        return false;
    }
    actions->doAction(action);
    return true;
}

QString AllText(QWidget* control) {
    QAccessibleTextInterface* text = Accessible(control)->textInterface();
    return text == nullptr ? QStringLiteral("<no text interface>")
                           : text->text(0, text->characterCount());
}

// Types `text` into a field through the editable-text interface, replacing what it held.
void TypeInto(QWidget* field, const QString& text) {
    QAccessibleInterface* accessible = Accessible(field);
    const int length = accessible->textInterface()->characterCount();
    accessible->editableTextInterface()->replaceText(0, length, text);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsHaveTheirRolesNamesAndStates_data();
    void controlsHaveTheirRolesNamesAndStates();
    void theFreeValueComesWithItsChoice();
    void pressingWerteBerechnenListsTheQuotients();
    void typedValuesGiveThePrintSize();
    void infoOpensAndItsOkCloses();
};

void AccessibilityTest::init() {
    QVERIFY(StartWindows());
}

void AccessibilityTest::cleanup() {
    ui::Application()->DestroyForms();
}

void AccessibilityTest::controlsHaveTheirRolesNamesAndStates_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::newRow("2400, chosen at start")
        << "RadioButton3" << QAccessible::RadioButton << "2400" << true << true;
    QTest::newRow("9600") << "RadioButton4" << QAccessible::RadioButton << "9600" << true << false;
    QTest::newRow("freier Wert")
        << "RadioButton10" << QAccessible::RadioButton << "freier Wert" << true << false;
    QTest::newRow("the free value's label, greyed")
        << "Label1" << QAccessible::StaticText << "Freier Wert in DPI:" << false << false;
    QTest::newRow("Werte berechnen")
        << "Button1" << QAccessible::Button << "Werte berechnen" << true << false;
    QTest::newRow("the result list, named by its label") << "Memo1" << QAccessible::EditableText
                                                         << "Mögliche Drucker-DPI-Werte:" << true
                                                         << false;
    QTest::newRow("the DPI field, named by its label")
        << "Edit2" << QAccessible::EditableText << "DPI-Wert eingeben:" << true << false;
    QTest::newRow("3 : 2, chosen at start")
        << "RadioButton12" << QAccessible::RadioButton << "3 : 2 (DSLR)" << true << true;
    QTest::newRow("a result, not yet computed")
        << "Label7" << QAccessible::StaticText << "noch nicht berechnet" << true << false;
    QTest::newRow("Ende") << "Button3" << QAccessible::Button << "Ende" << true << false;
}

void AccessibilityTest::controlsHaveTheirRolesNamesAndStates() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QAccessibleInterface* accessible = Accessible(Control(Form2, control));
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(!accessible->state().disabled, enabled);
    QCOMPARE(bool(accessible->state().checked), checked);
}

void AccessibilityTest::theFreeValueComesWithItsChoice() {
    QVERIFY(Accessible(Form2->Edit1)->state().invisible);
    QVERIFY(Invoke(Form2->RadioButton10, QAccessibleActionInterface::toggleAction()));
    QVERIFY(Accessible(Form2->RadioButton10)->state().checked);
    QVERIFY(!Accessible(Form2->RadioButton3)->state().checked);
    QVERIFY(!Accessible(Form2->Label1)->state().disabled);
    QVERIFY(!Accessible(Form2->Edit1)->state().invisible);
    QCOMPARE(Accessible(Form2->Edit1)->text(QAccessible::Name),
             QStringLiteral("Freier Wert in DPI:"));
}

void AccessibilityTest::pressingWerteBerechnenListsTheQuotients() {
    QVERIFY(Invoke(Form2->RadioButton9, QAccessibleActionInterface::toggleAction()));  // 300
    QVERIFY(Invoke(Form2->Button1, QAccessibleActionInterface::pressAction()));
    WAIT_COMPARE(AllText(Form2->Memo1).split(u'\n', Qt::SkipEmptyParts),
                 QStringList({"150", "100", "75", "60", "50", "30", "25", "20", "15", "12", "10",
                              "6", "5", "4", "3"}));
}

void AccessibilityTest::typedValuesGiveThePrintSize() {
    TypeInto(Form2->Edit2, QStringLiteral("300"));
    TypeInto(Form2->Edit3, QStringLiteral("3000"));
    QCOMPARE(Accessible(Form2->Edit2)->text(QAccessible::Value), QStringLiteral("300"));
    QCOMPARE(Form2->Edit3->text(), QStringLiteral("3000"));
    QVERIFY(Invoke(Form2->RadioButton11, QAccessibleActionInterface::toggleAction()));  // 4 : 3
    QVERIFY(Invoke(Form2->Button2, QAccessibleActionInterface::pressAction()));
    const QString separator = QString::fromStdString(calc::DecimalSeparator());
    WAIT_COMPARE(Accessible(Form2->Label7)->text(QAccessible::Name), "25" + separator + "4");
    QCOMPARE(Accessible(Form2->Label8)->text(QAccessible::Name), "19" + separator + "05");
}

void AccessibilityTest::infoOpensAndItsOkCloses() {
    QVERIFY(Invoke(Form2->Button4, QAccessibleActionInterface::pressAction()));
    WAIT_VERIFY(Form1->isVisible());
    QAccessibleInterface* info = Accessible(Form1);
    QCOMPARE(info->role(), QAccessible::Window);
    QCOMPARE(info->text(QAccessible::Name), QStringLiteral("Form1"));
    QCOMPARE(Accessible(Control(Form1, "Label1"))->text(QAccessible::Name),
             QStringLiteral("Tarvimo 1.0"));
    QVERIFY(Invoke(Control(Form1, "Button1"), QAccessibleActionInterface::pressAction()));
    WAIT_VERIFY(!Form1->isVisible());
}

TARVIMO_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
