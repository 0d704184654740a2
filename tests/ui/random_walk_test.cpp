// A seeded random walk through both windows, the way a restless user goes: choosing
// resolutions and formats, typing and pasting texts (hostile ones too) into the edits and the
// list, pressing every button, opening and closing the info window, announcing a change of
// the regional settings, ending the program and starting it again. After every step the
// windows are compared with a model of what they must show, written from the rules alone:
// the list's lines, the result labels, the error box's caption and message, the edits, the
// choices, the free-value field and which window is shown.
//
// TARVIMO_WALK_STEPS (default 5000) and TARVIMO_WALK_SEED (default 1) set the walk; the same
// seed walks the same way. A disagreement fails with the seed and step that replay it.

#include <QClipboard>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hardware_extended.h"
#include "hundredths_text.h"
#include "str_to_int_model.h"
#include "test_support.h"
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/controls.h"

namespace {

// The resolution choices, in the order of their names (RadioButton1 to RadioButton10).
constexpr std::int32_t kResolutions[] = {4800, 3600, 2400, 9600, 7200, 1800, 1200, 600, 300, 0};
// An index into kResolutions. The 0 stored there is only a placeholder: PressCompute puts the
// value of Edit1 in its place.
constexpr int kFreeValue = 9;    // "freier Wert"
constexpr int kStartChoice = 2;  // "2400"

// What the windows must show, by the rules.
struct Model {
    // These defaults are the state of a freshly started program. EndAndStartAgain returns to them
    // with Model{}, so a changed start value in the windows has to be changed here as well.
    int choice = kStartChoice;
    // Kept apart from `choice` because a click on the panel's surface switches the field off while
    // "freier Wert" stays selected.
    bool free_field_on = false;
    bool four_to_three = false;
    QString edits[3];  // Edit1, Edit2, Edit3
    QString list;
    QString width = QStringLiteral("noch nicht berechnet");
    QString height = QStringLiteral("noch nicht berechnet");
    bool info_shown = false;
    std::optional<QString> error;  // the message the step must show, if any
};

// The closing period belongs to the expected text, since the whole string is compared with what
// the box showed.
QString ConversionError(const QString& text) {
    return u'\'' + text + QStringLiteral("' ist kein gültiger Integerwert.");
}

// An empty result means that the text does not convert. The callers turn it into the error the
// step must show.
std::optional<std::int32_t> Integer(const QString& text) {
    return calc::oracle::StrToIntModel(text.toStdString());
}

// The primes up to 100: every divisor from 2 to 100 is a product of them.
constexpr std::int64_t kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                    43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

// The lines of the divisor list: the quotients by the numbers from 2 to 100 that divide the
// resolution, the smallest divisor first. Worked out from the resolution's prime factors, not
// by trying each number as the program does: the divisors are the products of its prime
// factors, each taken at most as often as the resolution has it.
QString DivisorLines(std::int32_t resolution) {
    // Zero has to leave here: the factor loop below would never end, as 0 divided by a prime stays
    // 0 with no remainder. The 99 lines stand for the divisors 2 to 100.
    if (resolution == 0) {
        return QStringList(99, QStringLiteral("0")).join(u'\n');  // every number divides 0
    }
    // Widened before the sign is turned, because the positive counterpart of -2147483648 does not
    // fit in 32 bits.
    std::int64_t rest = resolution < 0 ? -std::int64_t{resolution} : std::int64_t{resolution};
    // 1 is the product of no primes, the seed from which the others are multiplied. It is left out
    // again when the lines are written.
    std::vector<std::int64_t> divisors = {1};
    for (const std::int64_t prime : kPrimes) {
        // Only the divisors found before this prime are multiplied by its powers, so none appears
        // twice. For 300, the prime 2 gives 1, 2, 4; the prime 3 adds 3, 6, 12; the prime 5 adds
        // 5, 10, 20, 15, 30, 60 and then, with 25, the divisors 25, 50, 100 and 75.
        const std::size_t without_prime = divisors.size();
        std::int64_t power = 1;
        while (rest % prime == 0) {
            rest /= prime;
            power *= prime;
            for (std::size_t i = 0; i < without_prime; ++i) {
                // A product above 100 can be dropped at once, since further factors only make it
                // larger. For 300, 6 * 25 = 150 goes this way. The product fits in 64 bits: at
                // most 100 times 2147483648.
                if (divisors[i] * power <= 100) {
                    divisors.push_back(divisors[i] * power);
                }
            }
        }
    }
    // The products come out grouped by prime, not by size, while the list runs from the smallest
    // divisor up.
    std::sort(divisors.begin(), divisors.end());
    QStringList lines;
    for (const std::int64_t divisor : divisors) {
        if (divisor > 1) {
            // The signed resolution is divided, so a negative one gives negative lines: -300
            // starts with -150. The division leaves no remainder.
            lines << QString::number(resolution / divisor);
        }
    }
    // A resolution without a divisor from 2 to 100, such as 1 or 101, gives an empty text.
    return lines.join(u'\n');
}

QString Centimetres(double value, const QString& separator) {
    // llround takes halves away from zero, so from here on the value is a whole number of
    // hundredths and the text needs no further rounding.
    const auto hundredths = static_cast<std::int64_t>(std::llround(value * 100.0));
    return QString::fromStdString(
        calc::oracle::HundredthsText(hundredths, separator.toStdString()));
}

// The list is emptied before the free value is converted, so a text that does not convert leaves
// an empty list behind the error. With a fixed resolution Edit1 is not read, and whatever stands
// in it causes no error.
void PressCompute(Model& model) {
    model.list.clear();
    std::int32_t resolution = kResolutions[model.choice];
    if (model.choice == kFreeValue) {
        const std::optional<std::int32_t> value = Integer(model.edits[0]);
        if (!value) {
            model.error = ConversionError(model.edits[0]);
            return;
        }
        resolution = *value;
    }
    model.list = DivisorLines(resolution);
}

// The order of the checks decides which error is expected: with both edits unreadable, only the
// resolution's is reported. Each failure returns before the result labels are touched, so they
// keep their earlier texts.
void PressPrintSize(Model& model, const QString& separator) {
    const std::optional<std::int32_t> resolution = Integer(model.edits[1]);
    if (!resolution) {
        model.error = ConversionError(model.edits[1]);
        return;
    }
    const std::optional<std::int32_t> pixels = Integer(model.edits[2]);
    if (!pixels) {
        model.error = ConversionError(model.edits[2]);
        return;
    }
    // Zero pixels by zero is an invalid operation, any other pixel count by zero a division by
    // zero, and the two have different messages.
    if (*resolution == 0) {
        model.error = *pixels == 0 ? QStringLiteral("Ungültige Gleitkommaoperation.")
                                   : QStringLiteral("Gleitkommadivision durch Null.");
        return;
    }
    const calc::PrintDimensions size = calc::oracle::PrintSize(
        *resolution, *pixels,
        model.four_to_three ? calc::Format::FourToThree : calc::Format::ThreeToTwo);
    model.width = Centimetres(size.width, separator);
    model.height = Centimetres(size.height, separator);
}

// Texts a user might type or paste: numbers of every form the rules know, near misses, and
// hostile texts.
class TextSource {
public:
    explicit TextSource(std::mt19937_64& random) : random_(random) {}

    // Two in ten texts are ordinary numbers; the other cases share the rest. The source does not
    // say which texts are valid: the model's Integer decides that when a button is pressed.
    QString Next() {
        switch (Pick(10)) {
            case 0:
            case 1:
                return QString::number(Between(-3000, 12000));
            case 2:
                // The low 32 bits of the draw, read as a signed number, so that the whole integer
                // range comes up, negative values included.
                return QString::number(static_cast<std::int32_t>(random_()));
            case 3:
                return Pick(kBoundaries);
            case 4:
                return Pick(kPrefixes) + QString::number(Between(0, 0x7FFFF), 16);
            case 5:
                return Pick(kNearMisses);
            case 6:
                return Pick(kHostile);
            case 7:
                return QString(Pick(4) * 10, u' ') + QString::number(Between(-99, 999));
            case 8:
                return Garbage(Between(1, 40));
            default:
                // Long garbage has at least 200 characters. One time in twenty its upper limit is
                // 100000 instead of 3000, which keeps very long texts in the walk without slowing
                // every step.
                return Garbage(Between(200, Pick(20) == 0 ? 100000 : 3000));
        }
    }

    // Short plain words, as typed into the list.
    QString Words() {
        QString text;
        for (int i = Between(1, 12); i > 0; --i) {
            text += QChar(u'a' + Pick(26));
        }
        return text;
    }

    // Gives 0 to count - 1, so `count` must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

private:
    // The table's length is deduced from the array, so an entry added to a table is drawn without
    // a change here.
    template <std::size_t N>
    QString Pick(const char16_t* const (&texts)[N]) {
        return QString::fromUtf16(texts[Pick(static_cast<int>(N))]);
    }

    // Any characters but line breaks (a single-line edit turns those into spaces).
    QString Garbage(int length) {
        static const char16_t kAlphabet[] =
            u"0123456789 +-$xXabcfABCF.,eE\t\x01\x1b\x7f<>&;'\"/\\\u00e4\u00f6\u00df\u20ac"
            u"\u202e\u200f\u0301\u00a0\ufeff";
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i) {
            // The 1 taken off keeps the literal's terminating null out of the draw.
            const int at = Pick(static_cast<int>(std::size(kAlphabet)) - 1);
            // A null character cannot be drawn from the alphabet, so one in fifty draws of its
            // first character, the digit 0, becomes one.
            text += at == 0 && Pick(50) == 0 ? QChar(u'\0') : QChar(kAlphabet[at]);
        }
        return text;
    }

    // The tables hold inputs only, with no expected outcome beside them. An entry must not contain
    // a line break, because the edit would change it while the model stores it as given.
    static constexpr const char16_t* kBoundaries[] = {
        u"2147483647", u"-2147483648", u"2147483648", u"-2147483649", u"0",
        u"-0",         u"$80000000",   u"-$FFFFFFFF", u"$100000000",  u"0000000000000300"};
    static constexpr const char16_t* kPrefixes[] = {u"$", u"x", u"X", u"0x", u"0X", u"-$", u"+0x"};
    static constexpr const char16_t* kNearMisses[] = {
        u"",    u" ",     u"300 ",  u"- 7", u"+-7", u"1.200", u"1,5",
        u"1e3", u"12abc", u"\t300", u"0x",  u"$",   u"-",     u"\u0663\u0660\u0660"};
    static constexpr const char16_t* kHostile[] = {
        u"<b>300</b>", u"<img src=x>", u"&amp;",    u"<a href=\"x\">1</a>",
        u"%s%n%x",     u"\U0001F4F7",  u"\u202E003"};

    std::mt19937_64& random_;
};

// Each step acts on the real windows through events and applies the matching rule to model_, then
// Compare holds the two against each other. An action that changes one side must account for it on
// the other, or the walk stops at that step. The choices are all drawn through texts_, so the seed
// alone sets them.
class Walk {
public:
    Walk(std::uint64_t seed, ErrorBoxRecorder& errors)
        : seed_(seed), random_(seed), texts_(random_), errors_(errors) {
        separator_ = QLocale::system().decimalPoint();
    }

    // Takes `steps` steps; the first disagreement with the model, or nothing.
    std::optional<QString> Run(int steps) {
        for (step_ = 1; step_ <= steps; ++step_) {
            // An expected error holds for one step only, while the rest of the model carries over
            // to the next.
            model_.error.reset();
            const std::size_t errors_before = errors_.shown.size();
            TakeStep();
            if (std::optional<QString> difference = Compare(errors_before)) {
                // The walk ends at the first difference, since later ones might only follow from
                // it. The last three texts go into one arg() call, so percent signs in a pasted
                // text such as "%s%n%x" are not taken for places to fill. history_.back() relies
                // on every action having called Note.
                return QStringLiteral("seed %1, step %2 (%3): %4\nthe steps before: %5")
                    .arg(seed_)
                    .arg(step_)
                    .arg(history_.back(), *difference,
                         QStringList(history_.begin(), history_.end()).join(QStringLiteral("; ")));
            }
        }
        return std::nullopt;
    }

private:
    void Note(const QString& action) {
        history_.push_back(action);
        // The last twelve actions are kept, the current one included.
        if (history_.size() > 12) {
            history_.pop_front();
        }
    }

    // The cases are weights out of twenty: typing has four, choosing a resolution three, each
    // compute button two by mouse.
    void TakeStep() {
        switch (texts_.Pick(20)) {
            case 0:
            case 1:
            case 2:
                return ChooseResolution(texts_.Pick(10));
            case 3:
                return ChooseFormat(texts_.Pick(2) == 0);
            case 4:
            case 5:
            case 6:
            case 7:
                return TypeInto(texts_.Pick(3), texts_.Next());
            case 8:
            case 9:
                return Press(Form2->Button1, "Werte berechnen", [this] { PressCompute(model_); });
            case 10:
            case 11:
                return Press(Form2->Button2, "Ausdruckgröße berechnen:", [this] {
                    PressPrintSize(model_, separator_);
                });
            case 12:
                return ClickPanelSurface();
            case 13:
                return TypeIntoList(texts_.Words());
            case 14:
                return Press(Form2->Button4, "Info", [this] { model_.info_shown = true; });
            case 15:
                return CloseInfoWindow();
            case 16:
                return EnterOnFocusedCompute();
            case 17:
                return AnnounceRegionalSettings();
            case 18:
                return EnterInAnEdit();
            default:
                // A restart comes about once in 200 steps. The other draws choose the free value,
                // so that Edit1 is on show often enough to be typed into.
                return texts_.Pick(10) == 0 ? EndAndStartAgain() : ChooseResolution(kFreeValue);
        }
    }

    QRadioButton* ResolutionButton(int choice) const {
        // Choices count from 0 and names from 1: choice 2 is RadioButton3. The button is looked up
        // each time because a restart destroys the windows and creates new ones.
        return Form2->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(choice + 1));
    }

    void ChooseResolution(int choice) {
        QRadioButton* button = ResolutionButton(choice);
        Note(QStringLiteral("click \"%1\"").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        // A click on the button already selected changes nothing. After a click on the panel's
        // surface has hidden the free-value field, a second click on "freier Wert" must therefore
        // leave it hidden.
        if (choice != model_.choice) {
            model_.choice = choice;
            model_.free_field_on = choice == kFreeValue;
        }
    }

    void ChooseFormat(bool four_to_three) {
        QRadioButton* button = four_to_three ? Form2->RadioButton11 : Form2->RadioButton12;
        Note(QStringLiteral("click \"%1\"").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        model_.four_to_three = four_to_three;
    }

    void ClickPanelSurface() {
        Note(QStringLiteral("click the empty part of the resolution panel"));
        QTest::mouseClick(Form2->Panel1, Qt::LeftButton, {},
                          QPoint(5, Form2->Panel1->height() - 5));
        // The choice stays as it was, so with "freier Wert" selected the next computation still
        // reads the hidden Edit1.
        model_.free_field_on = false;
    }

    // Types short plain texts key by key, and pastes all others over the whole text.
    void TypeInto(int index, const QString& text) {
        QLineEdit* const edits[] = {Form2->Edit1, Form2->Edit2, Form2->Edit3};
        QLineEdit* edit = edits[index];
        // Edit1 is hidden unless the free-value field is on, and a user cannot type into a hidden
        // edit. The step becomes a click on "freier Wert" and the text is dropped.
        if (!edit->isVisible()) {
            return ChooseResolution(kFreeValue);
        }
        // Printable ASCII without spaces can be sent as single keys. An empty text counts as typed
        // too: the Delete key alone then clears the edit.
        const bool by_keys =
            text.size() <= 12 && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() > u' ' && c.unicode() < 0x7F;
            });
        Note(QStringLiteral("%1 %2 characters into %3: \"%4\"")
                 .arg(by_keys ? "type" : "paste")
                 .arg(text.size())
                 .arg(edit->objectName(), text.left(40)));
        edit->setFocus(Qt::OtherFocusReason);
        // With everything selected, Delete or the paste replaces the old text instead of adding to
        // it.
        edit->selectAll();
        if (by_keys) {
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            edit->paste();
        }
        // Stored exactly as given, so the model expects the edit to keep every character, whatever
        // the length.
        model_.edits[index] = text;
    }

    void TypeIntoList(const QString& text) {
        Note(QStringLiteral("type \"%1\" at the end of the list").arg(text));
        Form2->Memo1->setFocus(Qt::OtherFocusReason);
        // Ctrl+End puts the cursor behind the last line, because the model appends the words.
        // Without it they would land wherever the cursor was.
        QTest::keyClick(Form2->Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form2->Memo1, text);
        model_.list += text;
    }

    template <typename Rule>
    void Press(QAbstractButton* button, const char* caption, Rule rule) {
        // `caption` serves the history only and is not compared with the button's text. The rule
        // runs after the click and changes nothing but the model.
        Note(QStringLiteral("press \"%1\"").arg(QString::fromUtf8(caption)));
        QTest::mouseClick(button, Qt::LeftButton);
        rule();
    }

    void EnterOnFocusedCompute() {
        Note(QStringLiteral("Enter on the focused \"Werte berechnen\""));
        Form2->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form2->Button1, Qt::Key_Return);
        PressCompute(model_);
    }

    // Neither key may do anything here: no rule is applied, so a pressed button, a closed window
    // or a changed text shows up as a difference.
    void EnterInAnEdit() {
        QLineEdit* edit = Form2->Edit2;
        Note(QStringLiteral("Enter and Escape in %1").arg(edit->objectName()));
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Escape);
    }

    void CloseInfoWindow() {
        // With no info window to close, the step opens it instead.
        if (!model_.info_shown) {
            return Press(Form2->Button4, "Info", [this] { model_.info_shown = true; });
        }
        if (texts_.Pick(2) == 0) {
            Press(Form1->Button1, "OK", [] {});
        } else {
            Note(QStringLiteral("close box of the info window"));
            Form1->close();
        }
        model_.info_shown = false;
    }

    // The notice that the regional settings changed: the separator is read again. Texts
    // shown keep theirs until they are computed again.
    void AnnounceRegionalSettings() {
        Note(QStringLiteral("regional settings changed"));
        QEvent change(QEvent::LocaleChange);
        // sendEvent returns only after the event has been delivered. The model's width and height
        // are left alone on purpose, as the labels are not computed again.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        separator_ = QLocale::system().decimalPoint();
    }

    // "Ende" or the main window's close box: the program ends, and is started again.
    void EndAndStartAgain() {
        const bool by_button = texts_.Pick(2) == 0;
        Note(by_button ? QStringLiteral("press \"Ende\", start again")
                       : QStringLiteral("close box of the main window, start again"));
        // Queued before exec(), which blocks until the program ends, so the click or the close has
        // to come from inside the loop.
        QTimer::singleShot(0, [by_button] {
            if (by_button) {
                QTest::mouseClick(Form2->Button3, Qt::LeftButton);
            } else {
                Form2->close();
            }
        });
        // The exit code is kept for Compare, which reports anything but 0.
        ended_with_ = ui::Application()->exec();
        ui::Application()->DestroyForms();
        StartWindows();
        model_ = Model{};
    }

    // The number of boxes is checked before their content, so exactly one new entry is known to
    // exist when the last one is read. The windows come last, and only the first difference is
    // returned.
    std::optional<QString> Compare(std::size_t errors_before) {
        if (ended_with_ != 0) {
            return QStringLiteral("the program ended with code %1").arg(ended_with_);
        }
        const std::size_t new_errors = errors_.shown.size() - errors_before;
        if (new_errors != (model_.error ? 1u : 0u)) {
            return QStringLiteral("%1 error boxes, expected %2")
                .arg(new_errors)
                .arg(model_.error.value_or(QStringLiteral("none")));
        }
        if (model_.error) {
            const ShownError& shown = errors_.shown.back();
            if (shown.caption != ui::Application()->Title() || shown.text != *model_.error) {
                return Differs("error box", shown.caption + QStringLiteral(": ") + shown.text,
                               ui::Application()->Title() + QStringLiteral(": ") + *model_.error);
            }
        }
        return CompareWindows();
    }

    std::optional<QString> CompareWindows() const {
        const struct {
            const char* what;
            QString shown;
            QString expected;
        } texts[] = {
            {"list", Form2->Memo1->toPlainText(), model_.list},
            {"width", Form2->Label7->text(), model_.width},
            {"height", Form2->Label8->text(), model_.height},
            {"Edit1", Form2->Edit1->text(), model_.edits[0]},
            {"Edit2", Form2->Edit2->text(), model_.edits[1]},
            {"Edit3", Form2->Edit3->text(), model_.edits[2]},
        };
        for (const auto& text : texts) {
            if (text.shown != text.expected) {
                return Differs(text.what, text.shown, text.expected);
            }
        }
        const struct {
            const char* what;
            bool shown;
            bool expected;
        } states[] = {
            {"main window shown", Form2->isVisible(), true},
            {"info window shown", Form1->isVisible(), model_.info_shown},
            {"free-value label enabled", Form2->Label1->isEnabled(), model_.free_field_on},
            {"free-value edit shown", Form2->Edit1->isVisible(), model_.free_field_on},
            {"4:3 selected", Form2->RadioButton11->isChecked(), model_.four_to_three},
            {"3:2 selected", Form2->RadioButton12->isChecked(), !model_.four_to_three},
        };
        for (const auto& state : states) {
            if (state.shown != state.expected) {
                return QStringLiteral("%1: %2").arg(state.what).arg(state.shown);
            }
        }
        // All ten buttons are checked, not just the chosen one, so a second selected button is
        // noticed as well.
        for (int choice = 0; choice < 10; ++choice) {
            if (ResolutionButton(choice)->isChecked() != (choice == model_.choice)) {
                return QStringLiteral("\"%1\" selected: %2")
                    .arg(ResolutionButton(choice)->text())
                    .arg(ResolutionButton(choice)->isChecked());
            }
        }
        return std::nullopt;
    }

    static QString Differs(const char* what, const QString& shown, const QString& expected) {
        // Texts can run to 100000 characters, so the report shows the first 200 of each; two that
        // differ only further on look alike in it.
        return QStringLiteral("%1 shows \"%2\", expected \"%3\"")
            .arg(QString::fromUtf8(what), shown.left(200), expected.left(200));
    }

    std::uint64_t seed_;
    // Declared before texts_, which keeps a reference to it. A copied Walk would go on drawing
    // from the original's generator.
    std::mt19937_64 random_;
    TextSource texts_;
    ErrorBoxRecorder& errors_;
    Model model_;
    QString separator_;
    int step_ = 0;
    int ended_with_ = 0;
    std::deque<QString> history_;
};

int Setting(const char* name, int fallback) {
    // A variable that is unset or not a number leaves `ok` false and gives the fallback.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

}  // namespace

class RandomWalkTest : public QObject {
    Q_OBJECT

private slots:
    void windowsAgreeWithTheModelAtEveryStep();
};

void RandomWalkTest::windowsAgreeWithTheModelAtEveryStep() {
    if (!calc::oracle::kAvailable) {
        QSKIP("the model's print sizes need the hardware's 64-bit-significand format");
    }
    const int steps = Setting("TARVIMO_WALK_STEPS", 5000);
    // Read as text because a seed may use all 64 bits, more than the int that Setting returns.
    const auto seed = static_cast<std::uint64_t>(
        qEnvironmentVariable("TARVIMO_WALK_SEED", QStringLiteral("1")).toULongLong());
    ErrorBoxRecorder errors;
    QVERIFY(StartWindows());
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> difference = Walk(seed, errors).Run(steps);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // Logged before the verdict, so a failed walk reports its seed too. The lower bound on the
    // seconds keeps a very short walk from dividing by zero.
    qInfo(
        "random walk: seed %llu, %d steps in %.1f s (%.0f steps/s), %zu error boxes, "
        "faults: %d",
        static_cast<unsigned long long>(seed), steps, seconds, steps / std::max(seconds, 0.001),
        errors.shown.size(), difference ? 1 : 0);
    // The windows go first, because QVERIFY2 returns from the test when it fails.
    ui::Application()->DestroyForms();
    QVERIFY2(!difference, qPrintable(difference.value_or(QString())));
}

TARVIMO_TEST_MAIN(RandomWalkTest)
#include "random_walk_test.moc"
