#pragma once

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "ui/application.h"
#include "ui/platform.h"

class QCloseEvent;
class QScrollArea;
class QFont;
class QLabel;

namespace ui {

// The window font: "Tahoma" at 8 points. Where the system has no face of that name, the
// metric-compatible free Tahoma is registered from its usual place, if it is installed.
QFont WindowFont();

// A text in UTF-8 as the toolkit holds it.
QString Text(std::string_view utf8);

// The height of a line of text in `font` as the window layout measures it: the font's
// ascent and descent for Windows-style metrics, each rounded (13 pixels for Tahoma 8 pt at
// 96 DPI). Falls back to the toolkit's line height where the font has no such metrics.
int TextHeight(const QFont& font);

// A top-level window as its description has it (forms/): its caption and client size, and
// controls at fixed design positions, scaled by the ratio of the window font's text height to
// the 13 pixels of the design. The controls stay tied to the top-left corner; a window made
// smaller than they need shows scroll bars. (A main window to the toolkit, so that assistive
// technology presents it as a window.)
class TForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm(const forms::Window& description);

    // Makes the window visible, puts it in front and activates it (restoring it when
    // minimised); a visible window is only brought to the front.
    void Show();
    // Closes the window the way its close box does.
    void Close();

    // Opens a file the program was given (its command line): a window that takes files
    // overrides it; by default nothing happens.
    virtual void OpenFile(const platform::NativePath& file);

    // A design length in pixels at the window's current scale.
    int Scaled(int design_pixels) const;

    // What shows scroll bars when the window is smaller than its controls need.
    QScrollArea* Scroller() const { return scroller_; }

protected:
    // The surface the window's own controls are children of.
    QWidget* Client() const { return client_; }

    // Makes `handler` of this window the handler of `signal` of `sender`; it is passed the
    // sender. It runs as an event handler: an error it raises is shown by the application's
    // error display.
    template <typename Sender, typename Signal, typename Form>
    void Bind(Sender* sender, Signal signal, void (Form::*handler)(QObject*)) {
        Form* const form = static_cast<Form*>(this);
        connect(sender, signal, this, [form, handler, sender] {
            RunHandler(form, [form, handler, sender] { (form->*handler)(sender); });
        });
    }

    // Makes the control that the description holds as `described`: a child of its parent
    // (made before it), with its name and caption, at its design place, shown or hidden,
    // enabled or not, selected or not, with its tooltip, and a field named by its label.
    template <typename Control>
    Control* Create(const forms::Control& described) {
        QWidget* const parent = ParentOf(described);
        Control* control;
        if constexpr (std::is_constructible_v<Control, QWidget*, QString, QString>) {
            control = new Control(parent, Text(described.name), Text(described.caption));
        } else {
            control = new Control(parent, Text(described.name));
        }
        Describe(control, described);
        return control;
    }
    // Makes every control of `controls`, the window's members as its description gives them
    // (forms/<window>_controls.h), each as Create() makes it.
    template <typename Controls>
    void CreateControls(Controls& controls) {
        controls.MakeControls([this]<typename Control>(const forms::Control& described) {
            return Create<Control>(described);
        });
    }
    // Once every control is made: stacks each parent's children and chains the tab stops as
    // the description orders them.
    void ArrangeAsDescribed();
    // Once every control is placed: where a text does not fit in its control, or runs into the
    // control beside it, the whole layout grows by as much as the widest such text needs. The
    // window font's own face fits its design, so there nothing moves; a wider face that
    // stands in for it gets a proportionally larger window.
    void FitTextsToFont();

    void closeEvent(QCloseEvent* event) override;

private:
    struct Placement {
        QWidget* control;
        QRect design;  // a width of 0: as wide as its text
    };

    QWidget* ParentOf(const forms::Control& described) const;
    void Describe(QWidget* control, const forms::Control& described);
    void Apply(const Placement& placement) const;
    void SizeToClient();

    const forms::Window& description_;
    QScrollArea* scroller_;
    QWidget* client_;
    double scale_;
    std::vector<Placement> placements_;
    std::vector<std::pair<const forms::Control*, QWidget*>> described_;  // in making order
};

}  // namespace ui
