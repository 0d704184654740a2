#include "ui/U_Tarvimo.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "handlers/main_window.h"
#include "handlers/photo.h"
#include "handlers/resolutions.h"
#include "ui/Unit1.h"
#include "ui/controls.h"
#include "ui/photo_intake.h"

TForm2* Form2 = nullptr;

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRect Rect(handlers::DesignRect design) {
    return {design.left, design.top, design.width, design.height};
}

// The members that hold the fixed resolutions' buttons, by the buttons' names, in the order of
// the table of fixed resolutions.
constexpr std::pair<std::string_view, ui::TRadioButton * TForm2::*> kFixedResolutionMembers[] = {
    {"RadioButton1", &TForm2::RadioButton1}, {"RadioButton2", &TForm2::RadioButton2},
    {"RadioButton3", &TForm2::RadioButton3}, {"RadioButton4", &TForm2::RadioButton4},
    {"RadioButton5", &TForm2::RadioButton5}, {"RadioButton6", &TForm2::RadioButton6},
    {"RadioButton7", &TForm2::RadioButton7}, {"RadioButton8", &TForm2::RadioButton8},
    {"RadioButton9", &TForm2::RadioButton9},
};

constexpr bool MembersFollowTheTable() {
    if (std::size(kFixedResolutionMembers) != std::size(handlers::kFixedResolutions)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kFixedResolutionMembers); ++i) {
        if (kFixedResolutionMembers[i].first != handlers::kFixedResolutions[i].control) {
            return false;
        }
    }
    return true;
}
static_assert(MembersFollowTheTable(), "a fixed resolution without its member, or out of order");

// The index of a fixed resolution in its table.
std::size_t IndexOf(const handlers::FixedResolution& fixed) {
    return static_cast<std::size_t>(&fixed - std::begin(handlers::kFixedResolutions));
}

}  // namespace

TForm2::TForm2() : TForm(QStringLiteral("Lindoris V1.0"), QSize(625, 407)) {
    CreateResolutionChoice();
    CreateDivisorList();
    CreatePrintSize();
    CreateWindowButtons();
    SetTabOrder();
    ConnectHandlers();
    FitTextsToFont();
    RadioButton3->setFocus();
    photo_intake_ = new ui::PhotoIntake(this, [this](photo::PixelSize size) { TakePhoto(size); });
}

void TForm2::CreateResolutionChoice() {
    Panel1 = new ui::TPanel(Client(), QStringLiteral("Panel1"), QStringLiteral("Druckerauflösung"));
    Place(Panel1, {8, 8, 201, 361});
    Label1 =
        new ui::TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Freier Wert in DPI:"));
    PlaceLabel(Label1, {16, 196});
    Label1->setEnabled(false);
    RadioGroup1 = new ui::TCaptionedFrame(Panel1, QStringLiteral("RadioGroup1"),
                                          QStringLiteral("Druckerauflösung in DPI"));
    Place(RadioGroup1, {8, 16, 185, 145});

    for (const handlers::FixedResolution& fixed : handlers::kFixedResolutions) {
        FixedButton(fixed) =
            new ui::TRadioButton(Panel1, Text(fixed.control), Text(handlers::Caption(fixed)));
        Place(FixedButton(fixed), Rect(fixed.design));
    }
    RadioButton10 = new ui::TRadioButton(Panel1, Text(handlers::kFreeValueControl),
                                         QStringLiteral("freier Wert"));
    Place(RadioButton10, {104, 136, 81, 17});
    RadioButton3->setChecked(true);

    Edit1 = new ui::TEdit(Panel1, QStringLiteral("Edit1"));
    Place(Edit1, {120, 192, 65, 21});
    Edit1->setAccessibleName(Label1->text());
    Edit1->hide();
}

void TForm2::CreateDivisorList() {
    Panel2 = new ui::TPanel(Client(), QStringLiteral("Panel2"));
    Place(Panel2, {216, 8, 185, 361});
    Label2 = new ui::TLabel(Panel2, QStringLiteral("Label2"),
                            QStringLiteral("Mögliche Drucker-DPI-Werte:"));
    PlaceLabel(Label2, {16, 8});
    Memo1 = new ui::TMemo(Panel2, QStringLiteral("Memo1"));
    Place(Memo1, {16, 24, 89, 289});
    Memo1->setAccessibleName(Label2->text());
    // Belongs to the window, but lies in front of the panel below the list.
    Button1 =
        new ui::TButton(Client(), QStringLiteral("Button1"), QStringLiteral("Werte berechnen"));
    Place(Button1, {232, 336, 113, 25});
}

void TForm2::CreatePrintSize() {
    Panel3 = new ui::TPanel(Client(), QStringLiteral("Panel3"));
    Place(Panel3, {408, 8, 217, 361});
    Label3 = new ui::TLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("DPI-Wert eingeben:"));
    PlaceLabel(Label3, {8, 16});
    Edit2 = new ui::TEdit(Panel3, QStringLiteral("Edit2"));
    Place(Edit2, {108, 15, 69, 21});
    Edit2->setAccessibleName(Label3->text());
    Label4 = new ui::TLabel(Panel3, QStringLiteral("Label4"),
                            QStringLiteral("Pixelzahl der längeren Bildseite:"));
    PlaceLabel(Label4, {8, 64});
    Edit3 = new ui::TEdit(Panel3, QStringLiteral("Edit3"));
    Place(Edit3, {108, 88, 69, 21});
    Edit3->setAccessibleName(Label4->text());
    Edit3->setToolTip(
        QStringLiteral("Foto hierher ziehen oder einfügen (Strg+V): übernimmt die Pixelzahl der "
                       "längeren Seite und das Format"));
    RadioGroup2 = new ui::TCaptionedFrame(Panel3, QStringLiteral("RadioGroup2"),
                                          QStringLiteral("Format / Ratio"));
    Place(RadioGroup2, {16, 128, 177, 73});
    RadioButton11 = new ui::TRadioButton(Panel3, QStringLiteral("RadioButton11"),
                                         QStringLiteral("4 : 3 (Kompakt oder 4/3)"));
    Place(RadioButton11, {24, 152, 153, 17});
    RadioButton12 = new ui::TRadioButton(Panel3, QStringLiteral("RadioButton12"),
                                         QStringLiteral("3 : 2 (DSLR)"));
    Place(RadioButton12, {24, 176, 137, 17});
    RadioButton12->setChecked(true);
    Button2 = new ui::TButton(Panel3, QStringLiteral("Button2"),
                              QStringLiteral("Ausdruckgröße berechnen:"));
    Place(Button2, {24, 232, 145, 25});

    const QString not_yet = QStringLiteral("noch nicht berechnet");
    Label5 = new ui::TLabel(Panel3, QStringLiteral("Label5"), QStringLiteral("Breite (in cm):"));
    PlaceLabel(Label5, {16, 280});
    Label7 = new ui::TLabel(Panel3, QStringLiteral("Label7"), not_yet);
    PlaceLabel(Label7, {96, 280});
    Label6 = new ui::TLabel(Panel3, QStringLiteral("Label6"), QStringLiteral("Höhe (in cm):"));
    PlaceLabel(Label6, {16, 304});
    Label8 = new ui::TLabel(Panel3, QStringLiteral("Label8"), not_yet);
    PlaceLabel(Label8, {96, 304});
}

void TForm2::CreateWindowButtons() {
    Button3 = new ui::TButton(Client(), QStringLiteral("Button3"), QStringLiteral("Ende"));
    Place(Button3, {520, 376, 105, 25});
    Button4 = new ui::TButton(Client(), QStringLiteral("Button4"), QStringLiteral("Info"));
    Place(Button4, {8, 376, 75, 25});
}

void TForm2::SetTabOrder() {
    // Each panel's controls at the panel's place; "Werte berechnen" right after the
    // resolution choice. Of each radio group only the selected button is a stop.
    std::vector<QWidget*> order;
    for (const handlers::FixedResolution& fixed : handlers::kFixedResolutions) {
        order.push_back(FixedButton(fixed));
    }
    order.insert(order.end(), {RadioButton10, Edit1, Button1, Memo1, Edit2, Edit3, RadioButton11,
                               RadioButton12, Button2, Button3, Button4});
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm2::ConnectHandlers() {
    // Every fixed resolution switches the free-value field off, "3600" included.
    for (const handlers::FixedResolution& fixed : handlers::kFixedResolutions) {
        Bind(FixedButton(fixed), &ui::TRadioButton::Selected, &TForm2::frei_aus);
    }
    Bind(RadioButton10, &ui::TRadioButton::Selected, &TForm2::frei_an);
    Bind(Panel1, &ui::TPanel::Clicked, &TForm2::frei_aus);
    Bind(Button1, &QPushButton::clicked, &TForm2::Button1Click);
    Bind(Button2, &QPushButton::clicked, &TForm2::Button2Click);
    Bind(Button3, &QPushButton::clicked, &TForm2::Button3Click);
    Bind(Button4, &QPushButton::clicked, &TForm2::Button4Click);
}

ui::TRadioButton*& TForm2::FixedButton(const handlers::FixedResolution& fixed) {
    return this->*kFixedResolutionMembers[IndexOf(fixed)].second;
}

handlers::ResolutionChoice TForm2::ChosenResolution() {
    // One button of the group is selected, and it decides.
    if (RadioButton10->isChecked()) {
        return handlers::kFreeValue;
    }
    handlers::ResolutionChoice choice = 0;
    for (const handlers::FixedResolution& fixed : handlers::kFixedResolutions) {
        if (FixedButton(fixed)->isChecked()) {
            choice = fixed.dpi;
        }
    }
    return choice;
}

void TForm2::Button1Click(QObject* /*Sender*/) {
    Memo1->clear();
    for (const std::string& line :
         handlers::ListResolutions(ChosenResolution(), Utf8(Edit1->text()))) {
        Memo1->appendPlainText(Text(line));
    }
}

void TForm2::Button2Click(QObject* /*Sender*/) {
    const calc::Format format =
        RadioButton11->isChecked() ? calc::Format::FourToThree : calc::Format::ThreeToTwo;
    const handlers::PrintCaptions captions =
        handlers::MeasurePrint(Utf8(Edit2->text()), Utf8(Edit3->text()), format);
    Label7->SetCaption(Text(captions.width));
    Label8->SetCaption(Text(captions.height));
}

void TForm2::Button3Click(QObject* /*Sender*/) {
    Close();
}

void TForm2::Button4Click(QObject* /*Sender*/) {
    Form1->Show();
}

void TForm2::frei_an(QObject* /*Sender*/) {
    Label1->setEnabled(true);
    Edit1->show();
}

void TForm2::frei_aus(QObject* /*Sender*/) {
    Label1->setEnabled(false);
    Edit1->hide();
}

void TForm2::TakePhoto(photo::PixelSize size) {
    const handlers::TakenPhoto taken = handlers::TakePhoto(size);
    // Replaced as a user replaces it, so that it can be undone.
    Edit3->selectAll();
    Edit3->insert(Text(taken.pixels));
    if (taken.format) {
        (*taken.format == calc::Format::FourToThree ? RadioButton11 : RadioButton12)
            ->setChecked(true);
    }
}

void TForm2::OpenFile(const ui::platform::NativePath& file) {
    photo_intake_->ReadFile(file);
}
