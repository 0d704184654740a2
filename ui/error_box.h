#pragma once

#include <QString>

class QWidget;

namespace ui {

// Shows `text` to the user in an application-modal error box owned by `owner` (or none),
// captioned `caption`, with the stop icon and one "OK" button, and returns when it is closed.
// The text is plain text, never markup. A box that fits in the available area of its screen
// is the toolkit's standard message box. A message too long for that is shown whole in the
// same kind of box, but in a scrollable, selectable field sized to fit the screen, so that
// the OK button stays in reach.
void ShowErrorBoxModal(QWidget* owner, const QString& caption, const QString& text);

}  // namespace ui
