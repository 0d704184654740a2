#pragma once

#include <QLabel>

#include <chrono>

class QTimer;

namespace ui {

// A short notice at a control, such as what a photo handed over gave: it looks like a tooltip,
// and stays for 6 seconds, or until the user presses the next key or clicks, whichever comes
// first. Unlike a tooltip it outlasts a change of the focus or the active window (a file
// dialog that closes). Screen readers are told its text when it shows: it is a notification
// to them (which they speak as it appears, where they read no tooltips), and where the toolkit
// can announce a text, it is announced too. Its text is shown as it is, never as markup.
class Notice : public QLabel {
    Q_OBJECT

public:
    // A notice of `window`, hidden until it is shown.
    explicit Notice(QWidget* window);

    // Shows `text` below `control`, replacing a notice still shown.
    void Show(const QString& text, const QWidget* control);

    static constexpr std::chrono::seconds kShownFor{6};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer_;
};

}  // namespace ui
