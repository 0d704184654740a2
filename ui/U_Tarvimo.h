#pragma once

#include <string>

#include "forms/Form2_controls.h"
#include "handlers/main_window.h"
#include "photo/photo_size.h"
#include "ui/form.h"

class QAction;
class QPoint;

namespace handlers {
struct FixedResolution;
}

namespace ui {
class Notice;
class PhotoIntake;
}  // namespace ui

// The main window: the printer resolution and its divisor list on the left, the print size
// calculator on the right. It computes nothing itself: its handlers read the controls, call
// the calculations and write the results back. Closing it ends the program. Its controls are
// the members that its description gives it (forms/Form2.json), each named as the control.
class TForm2 : public ui::TForm, public forms::Form2Controls {
    Q_OBJECT

public:
    TForm2();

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
