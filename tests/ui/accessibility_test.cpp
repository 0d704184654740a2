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

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "test_support.h"
#include "tests/cases/cases.h"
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

QWidget* Window(std::string_view name) {
    return name == "Form1" ? static_cast<QWidget*>(Form1) : Form2;
}

// A kind of control of the table, in the toolkit's terms.
QAccessible::Role Role(std::string_view kind) {
    if (kind == "group") {
        return QAccessible::Grouping;
    }
    if (kind == "radio button") {
        return QAccessible::RadioButton;
    }
    if (kind == "push button") {
        return QAccessible::Button;
    }
    if (kind == "label") {
        return QAccessible::StaticText;
    }
    return QAccessible::EditableText;  // the one kind left, "text field"
}

// The name the table gives the control `control` of `window`.
QString SpokenName(std::string_view window, std::string_view control) {
    const auto row = std::find_if(
        std::begin(cases::kControls), std::end(cases::kControls),
        [&](const cases::Control& c) { return c.window == window && c.control == control; });
    if (row == std::end(cases::kControls)) {
        qFatal("no control %s in the table", std::string(control).c_str());
    }
    return FromUtf8(row->name);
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
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    // At start every control is enabled and none checked, but for these.
    const QStringList checked = {"Form2 RadioButton3", "Form2 RadioButton12"};
    const QStringList greyed = {"Form2 Label1"};
    for (const cases::Control& row : cases::kControls) {
        const QString tag = FromUtf8(row.window) + u' ' + FromUtf8(row.control);
        QTest::newRow(qPrintable(tag))
            << FromUtf8(row.window) << FromUtf8(row.control) << Role(row.kind) << FromUtf8(row.name)
            << !greyed.contains(tag) << checked.contains(tag);
    }
}

void AccessibilityTest::controlsHaveTheirRolesNamesAndStates() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QAccessibleInterface* accessible = Accessible(Control(control, Window(window.toStdString())));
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
    QCOMPARE(Accessible(Form2->Edit1)->text(QAccessible::Name), SpokenName("Form2", "Edit1"));
}

void AccessibilityTest::pressingWerteBerechnenListsTheQuotients() {
    QVERIFY(Invoke(Form2->RadioButton9, QAccessibleActionInterface::toggleAction()));  // 300
    QVERIFY(Invoke(Form2->Button1, QAccessibleActionInterface::pressAction()));
    WAIT_COMPARE(AllText(Form2->Memo1).split(u'\n', Qt::SkipEmptyParts),
                 LinesOf(cases::DivisorListOf(300)));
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
    QCOMPARE(Accessible(Control("Label1", Form1))->text(QAccessible::Name),
             SpokenName("Form1", "Label1"));
    QVERIFY(Invoke(Control("Button1", Form1), QAccessibleActionInterface::pressAction()));
    WAIT_VERIFY(!Form1->isVisible());
}

TARVIMO_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
