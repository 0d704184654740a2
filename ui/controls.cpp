/*
 * Sets up Qt widgets in their constructors and overrides the few events where the windows need
 * something else. User input leaves as signals: a press and release pair on a panel becomes
 * Clicked, a radio button's change to checked becomes Selected, and Enter on a push button goes
 * through click().
 */
#include "ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace ui {

TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption)
    : QFrame(parent), caption_(caption) {
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!caption_.isEmpty()) {
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

// Not passing the press to the base class leaves it accepted, so the release comes here too.
// Another button pressed meanwhile clears pressed_: left down, right down, left up emits nothing.
void TPanel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so a handler that runs its own event loop finds no press pending.
    pressed_ = false;
    if (click) {
        emit Clicked();
    }
}

TCaptionedFrame::TCaptionedFrame(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
    setObjectName(name);
    // Text sits on the bottom of the line, where a 13-pixel line puts its baseline.
    setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    setTextFormat(Qt::PlainText);
    // Otherwise a click on a label inside a TPanel would reach the panel and count as its click.
    setAttribute(Qt::WA_NoMousePropagation);
    // Comes after the plain text format, so that the width is measured for the text as shown.
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    resize(sizeHint().width(), height());
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent) {
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
    // Also runs when the group unchecks this button, which takes it out of the tab order again.
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        if (checked) {
            emit Selected();
        }
    });
}

bool TRadioButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    setMaxLength(std::numeric_limits<int>::max());
}

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than the field breaks inside, as there is no horizontal scroll bar to reach its
    // end.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setAutoDefault(false);
    setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier, so that one is masked out; Ctrl+Enter still goes
    // to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace ui
