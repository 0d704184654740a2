/*
 * Lays out the info window, three lines of fixed text above an OK button, and closes it when that
 * button is clicked.
 */
#include "ui/Unit1.h"

#include "ui/controls.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(QStringLiteral("Form1"), QSize(418, 281)) {
    QWidget* client = Client();
    Label1 = new ui::TLabel(client, QStringLiteral("Label1"), QStringLiteral("Tarvimo 1.0"));
    Label2 = new ui::TLabel(
        client, QStringLiteral("Label2"),
        QStringLiteral("Berechnet, welche Bildauflösungen ohne Rest in die Druckerauflösung"));
    Label3 = new ui::TLabel(
        client, QStringLiteral("Label3"),
        QStringLiteral("passen, und wie groß ein Foto bei gegebener Auflösung gedruckt wird."));
    Button1 = new ui::TButton(client, QStringLiteral("Button1"), QStringLiteral("OK"));

    PlaceLabel(Label1, {8, 8});
    PlaceLabel(Label2, {8, 48});
    PlaceLabel(Label3, {8, 64});
    Place(Button1, {176, 224, 75, 25});
    FitTextsToFont();
    Button1->setFocus();

    Bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    // Goes through the global Form1 rather than `this`, so Form1 must already point to this window
    // when the button is clicked.
    Form1->Close();
}
