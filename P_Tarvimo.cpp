/*
 * Starts the program through ui::RunProgram, whose callback creates Form2 before Form1.
 */
#include "ui/U_Tarvimo.h"
#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    return ui::RunProgram(argc, argv, [](ui::TApplication& application) {
        application.CreateForm(Form2);
        application.CreateForm(Form1);
    });
}
