#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The standard controls of the windows, each a Qt widget with the behaviour the windows
// expect of it. Every control is created with its parent and its name (its objectName).

namespace ui {

// A raised rectangle 1 pixel wide, optionally showing a caption centred in it. A click on
// its own surface (not on a child) emits Clicked.
class TPanel : public QFrame {
    Q_OBJECT

public:
    TPanel(QWidget* parent, const QString& name, const QString& caption = {});

    const QString& Caption() const { return caption_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    bool pressed_ = false;
};

// An outline with a caption in its top edge that holds nothing: the controls shown inside
// it belong to its parent. It takes the clicks on its own area and does nothing with them.
class TCaptionedFrame : public QGroupBox {
    Q_OBJECT

public:
    TCaptionedFrame(QWidget* parent, const QString& name, const QString& caption);
};

// Left-aligned text on one line that takes the width of its text. Clicks on it go nowhere.
class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(QWidget* parent, const QString& name, const QString& caption);

    // Shows `caption` and takes its width.
    void SetCaption(const QString& caption);
};

// A radio button that is selected by a click anywhere on it. The radio buttons sharing a
// parent form one group with exactly one selected; of each group only the selected button
// is a tab stop. Selected is emitted when the button becomes selected, never again while
// it stays selected.
class TRadioButton : public QRadioButton {
    Q_OBJECT

public:
    TRadioButton(QWidget* parent, const QString& name, const QString& caption);

signals:
    void Selected();

protected:
    bool hitButton(const QPoint& position) const override;
};

// A single-line edit without a length limit. Keyboard focus selects its whole text.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    TEdit(QWidget* parent, const QString& name);
};

// A multi-line text field with a vertical scroll bar, wrapping lines at its width. Enter
// starts a new line in it; Tab leaves it.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    TMemo(QWidget* parent, const QString& name);
};

// A push button that is never a default button: Enter presses it only while it has the
// focus, Escape never does.
class TButton : public QPushButton {
    Q_OBJECT

public:
    TButton(QWidget* parent, const QString& name, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui
