#pragma once

#include <string>

#include "handlers/main_window.h"
#include "photo/photo_size.h"
#include "ui/form.h"

class QAction;
class QPoint;

namespace handlers {
struct FixedResolution;
}

namespace ui {
class TButton;
class TCaptionedFrame;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TRadioButton;
class Notice;
class PhotoIntake;
}  // namespace ui

// The main window: the printer resolution and its divisor list on the left, the print size
// calculator on the right. It computes nothing itself: its handlers read the controls, call
// the calculations and write the results back. Closing it ends the program.
class TForm2 : public ui::TForm {
    Q_OBJECT

public:
    TForm2();

    // Resolution choice.
    ui::TPanel* Panel1;
    ui::TLabel* Label1;
    ui::TCaptionedFrame* RadioGroup1;
    ui::TRadioButton* RadioButton1;
    ui::TRadioButton* RadioButton2;
    ui::TRadioButton* RadioButton3;
    ui::TRadioButton* RadioButton4;
    ui::TRadioButton* RadioButton5;
    ui::TRadioButton* RadioButton6;
    ui::TRadioButton* RadioButton7;
    ui::TRadioButton* RadioButton8;
    ui::TRadioButton* RadioButton9;
    ui::TRadioButton* RadioButton10;
    ui::TEdit* Edit1;
    // Divisor list.
    ui::TPanel* Panel2;
    ui::TLabel* Label2;
    ui::TMemo* Memo1;
    ui::TButton* Button1;
    // Print size.
    ui::TPanel* Panel3;
    ui::TLabel* Label3;
    ui::TEdit* Edit2;
    ui::TLabel* Label4;
    ui::TEdit* Edit3;
    ui::TCaptionedFrame* RadioGroup2;
    ui::TRadioButton* RadioButton11;
    ui::TRadioButton* RadioButton12;
    ui::TButton* Button2;
    ui::TLabel* Label5;
    ui::TLabel* Label7;
    ui::TLabel* Label6;
    ui::TLabel* Label8;
    // Window buttons.
    ui::TButton* Button3;
    ui::TButton* Button4;

    // The handlers: each takes the control that raised its event, and ignores it.

    // "Werte berechnen": lists the image resolutions that divide the chosen resolution.
    void Button1Click(QObject* Sender);
    // "Ausdruckgröße berechnen:": shows the print width and height.
    void Button2Click(QObject* Sender);
    // "Ende": closes the main window, which ends the program.
    void Button3Click(QObject* Sender);
    // "Info": shows the info window.
    void Button4Click(QObject* Sender);
    // Switches the free-value field on: label enabled, edit shown.
    void frei_an(QObject* Sender);
    // Switches the free-value field off: label disabled, edit hidden.
    void frei_aus(QObject* Sender);

    // A photo handed over (dropped, pasted, opened, or the file of the command line): its
    // longer side replaces the pixel field's text, and where its sides are in a ratio of the
    // format group's, that format is selected. Nothing else changes, the focus included; a
    // notice at the pixel field says what was taken, the photo named by `shown_name`.
    void TakePhoto(photo::PixelSize size, const std::string& shown_name);
    // Reads the photo in `file`, as a file dropped on the window.
    void OpenFile(const ui::platform::NativePath& file) override;
    // "Foto öffnen…" (Strg+O anywhere in the window, and in the pixel field's context menu):
    // reads the photo of a file chosen in the file dialog.
    void OpenPhoto(QObject* Sender);

private:
    void CreateResolutionChoice();
    void CreateDivisorList();
    void CreatePrintSize();
    void CreateWindowButtons();
    void ConnectHandlers();
    void ConnectPhotoIntake();
    void ShowPixelFieldMenu(const QPoint& at);
    ui::TRadioButton*& FixedButton(const handlers::FixedResolution& fixed);
    handlers::ResolutionChoice ChosenResolution();

    ui::PhotoIntake* photo_intake_;
    ui::Notice* notice_;
    QAction* open_photo_;
};

// The main window, from start-up to the end of the program.
extern TForm2* Form2;
