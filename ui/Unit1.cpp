/*
 * Builds the info window from its description and wires its button.
 */
#include "ui/Unit1.h"

#include "forms/Form1.h"
#include "ui/controls.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(forms::kForm1) {
    CreateControls(static_cast<forms::Form1Controls&>(*this));
    ArrangeAsDescribed();
    // Measures the controls already placed, so it must follow their creation.
    FitTextsToFont();
    Button1->setFocus();

    Bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    Form1->Close();
}
