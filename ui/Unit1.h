#pragma once

#include "ui/form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

// The info window: names the program and its version. It is never modal and never
// destroyed before the program ends; closing it only hides it.
class TForm1 : public ui::TForm {
    Q_OBJECT

public:
    TForm1();

    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TLabel* Label3;
    ui::TButton* Button1;

    // "OK": closes the info window. Takes the control that raised the event, and ignores it.
    void Button1Click(QObject* Sender);
};

// The info window, from start-up to the end of the program.
extern TForm1* Form1;
