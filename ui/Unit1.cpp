#include "ui/Unit1.h"

#include <string_view>

#include "forms/Form1.h"
#include "ui/controls.h"

TForm1* Form1 = nullptr;

namespace {

// The info window's control `name`, as its description holds it.
consteval const forms::Control& Described(std::string_view name) {
    return forms::Find(forms::kForm1, name);
}

}  // namespace

TForm1::TForm1() : TForm(forms::kForm1) {
    Label1 = Create<ui::TLabel>(Described("Label1"));
    Label2 = Create<ui::TLabel>(Described("Label2"));
    Label3 = Create<ui::TLabel>(Described("Label3"));
    Button1 = Create<ui::TButton>(Described("Button1"));
    ArrangeAsDescribed();
    FitTextsToFont();
    Button1->setFocus();

    Bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    Form1->Close();
}
