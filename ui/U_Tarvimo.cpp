#include "ui/U_Tarvimo.h"

#include <QAction>
#include <QMenu>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/Form2.h"
#include "handlers/main_window.h"
#include "handlers/photo.h"
#include "handlers/resolutions.h"
#include "ui/Unit1.h"
#include "ui/controls.h"
#include "ui/notice.h"
#include "ui/photo_intake.h"

TForm2* Form2 = nullptr;

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The main window's control `name`, as its description holds it.
consteval const forms::Control& Described(std::string_view name) {
    return forms::Find(forms::kForm2, name);
}

// The fixed resolutions' buttons, in the order of the table of fixed resolutions: each with
// its description and the member that holds it.
struct FixedButtonOf {
    const forms::Control* described;
    ui::TRadioButton* TForm2::*member;
};
constexpr FixedButtonOf kFixedButtons[] = {
    {&Described("RadioButton1"), &TForm2::RadioButton1},
    {&Described("RadioButton2"), &TForm2::RadioButton2},
    {&Described("RadioButton3"), &TForm2::RadioButton3},
    {&Described("RadioButton4"), &TForm2::RadioButton4},
    {&Described("RadioButton5"), &TForm2::RadioButton5},
    {&Described("RadioButton6"), &TForm2::RadioButton6},
    {&Described("RadioButton7"), &TForm2::RadioButton7},
    {&Described("RadioButton8"), &TForm2::RadioButton8},
    {&Described("RadioButton9"), &TForm2::RadioButton9},
};

constexpr bool ButtonsFollowTheTable() {
    if (std::size(kFixedButtons) != std::size(handlers::kFixedResolutions)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kFixedButtons); ++i) {
        if (kFixedButtons[i].described->name != handlers::kFixedResolutions[i].control) {
            return false;
        }
    }
    return true;
}
static_assert(ButtonsFollowTheTable(), "a fixed resolution without its button, or out of order");
static_assert(Described(handlers::kFreeValueControl).kind == forms::Kind::Radio);

// The index of a fixed resolution in its table.
std::size_t IndexOf(const handlers::FixedResolution& fixed) {
    // Works by address, so `fixed` must be an element of the table itself. A copy would give a
    // meaningless index, which is why the loops over the table take their rows by reference.
    return static_cast<std::size_t>(&fixed - std::begin(handlers::kFixedResolutions));
}

}  // namespace

TForm2::TForm2() : TForm(forms::kForm2) {
    CreateControls(static_cast<forms::Form2Controls&>(*this));
    ArrangeAsDescribed();
    ConnectHandlers();
    FitTextsToFont();
    RadioButton3->setFocus();
    ConnectPhotoIntake();
}

void TForm2::ConnectHandlers() {
    // Every fixed resolution switches the free-value field off, "3600" included.
    for (const handlers::FixedResolution& fixed : handlers::kFixedResolutions) {
        Bind(FixedButton(fixed), &ui::TRadioButton::Selected, &TForm2::frei_aus);
    }
    Bind(RadioButton10, &ui::TRadioButton::Selected, &TForm2::frei_an);
    // Changes no selection: ChosenResolution answers the same before and after a click on the
    // panel.
    Bind(Panel1, &ui::TPanel::Clicked, &TForm2::frei_aus);
    Bind(Button1, &QPushButton::clicked, &TForm2::Button1Click);
    Bind(Button2, &QPushButton::clicked, &TForm2::Button2Click);
    Bind(Button3, &QPushButton::clicked, &TForm2::Button3Click);
    Bind(Button4, &QPushButton::clicked, &TForm2::Button4Click);
}

void TForm2::ConnectPhotoIntake() {
    photo_intake_ = new ui::PhotoIntake(
        this, [this](photo::PixelSize size, const std::string& name) { TakePhoto(size, name); });
    notice_ = new ui::Notice(this);
    // Its tooltip shows also while the window is not active: right after a drop from a file
    // manager, that program's window is.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    open_photo_ = new QAction(QStringLiteral("Foto öffnen…"), this);
    open_photo_->setShortcut(QKeySequence::Open);
    open_photo_->setShortcutContext(Qt::WindowShortcut);
    addAction(open_photo_);
    // After the menu that it may be chosen from has closed.
    connect(
        open_photo_, &QAction::triggered, this,
        [this] { ui::RunHandler(this, [this] { OpenPhoto(open_photo_); }); }, Qt::QueuedConnection);
    Edit3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit3, &QWidget::customContextMenuRequested, this, &TForm2::ShowPixelFieldMenu);
}

// The field's standard entries, then "Foto öffnen…".
void TForm2::ShowPixelFieldMenu(const QPoint& at) {
    const std::unique_ptr<QMenu> menu(Edit3->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("Edit3-menu"));
    menu->addSeparator();
    menu->addAction(open_photo_);
    menu->exec(Edit3->mapToGlobal(at));
}

ui::TRadioButton*& TForm2::FixedButton(const handlers::FixedResolution& fixed) {
    return this->*kFixedButtons[IndexOf(fixed)].member;
}

handlers::ResolutionChoice TForm2::ChosenResolution() {
    // One button of the group is selected, and it decides.
    if (RadioButton10->isChecked()) {
        return handlers::kFreeValue;
    }
    // Stays 0 if no button is checked.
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
        Memo1->appendPlainText(ui::Text(line));
    }
}

void TForm2::Button2Click(QObject* /*Sender*/) {
    const calc::Format format =
        RadioButton11->isChecked() ? calc::Format::FourToThree : calc::Format::ThreeToTwo;
    const handlers::PrintCaptions captions =
        handlers::MeasurePrint(Utf8(Edit2->text()), Utf8(Edit3->text()), format);
    Label7->SetCaption(ui::Text(captions.width));
    Label8->SetCaption(ui::Text(captions.height));
}

void TForm2::Button3Click(QObject* /*Sender*/) {
    Close();
}

void TForm2::Button4Click(QObject* /*Sender*/) {
    // Form1 must have been set by the time this button can be clicked.
    Form1->Show();
}

void TForm2::frei_an(QObject* /*Sender*/) {
    Label1->setEnabled(true);
    Edit1->show();
}

// Only hides the edit; its text stays and is there again after frei_an.
void TForm2::frei_aus(QObject* /*Sender*/) {
    Label1->setEnabled(false);
    Edit1->hide();
}

void TForm2::TakePhoto(photo::PixelSize size, const std::string& shown_name) {
    const handlers::TakenPhoto taken = handlers::TakePhoto(size, shown_name);
    // Replaced as a user replaces it, so that it can be undone.
    Edit3->selectAll();
    Edit3->insert(ui::Text(taken.pixels));
    if (taken.format) {
        (*taken.format == calc::Format::FourToThree ? RadioButton11 : RadioButton12)
            ->setChecked(true);
    }
    if (Edit3->isVisible()) {
        notice_->Show(ui::Text(taken.notice), Edit3);
    }
}

void TForm2::OpenFile(const ui::platform::NativePath& file) {
    photo_intake_->ReadFile(file);
}

void TForm2::OpenPhoto(QObject* /*Sender*/) {
    photo_intake_->ChooseFile();
}
