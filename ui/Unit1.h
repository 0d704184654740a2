#pragma once

#include "forms/Form1_controls.h"
#include "ui/form.h"

// The info window: names the program and its version. It is never modal and never
// destroyed before the program ends; closing it only hides it. Its controls are the members
// that its description gives it (forms/Form1.json).
class TForm1 : public ui::TForm, public forms::Form1Controls {
    Q_OBJECT

public:
    TForm1();

    // "OK": closes the info window. Takes the control that raised the event, and ignores it.
    void Button1Click(QObject* Sender);
};

// The info window, from start-up to the end of the program.
extern TForm1* Form1;
