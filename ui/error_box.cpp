#include "ui/error_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

// The screen the box opens on: its owner's, or the primary screen.
QScreen* ScreenFor(const QWidget* owner) {
    QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// What the window frame adds around a window's contents, as the owner shows it; where there
// is no owner to ask, a title bar and a border of the style's sizes.
QSize FrameAllowance(const QWidget* owner, const QStyle* style) {
    if (owner != nullptr && owner->isVisible()) {
        const QSize frame = owner->frameGeometry().size() - owner->geometry().size();
        if (!frame.isEmpty()) {
            return frame;
        }
    }
    const int border = 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, border + style->pixelMetric(QStyle::PM_TitleBarHeight)};
}

// Whether the standard box, as it lays itself out for its text, fits on `screen`. It lays
// itself out only when shown, so it is shown once where nobody sees it.
bool FitsOnScreen(QMessageBox& box, const QScreen* screen, const QSize& frame) {
    box.setAttribute(Qt::WA_DontShowOnScreen, true);
    box.show();
    const QSize size = box.size() + frame;
    box.hide();
    box.setAttribute(Qt::WA_DontShowOnScreen, false);
    const QSize available = screen->availableGeometry().size();
    return size.width() <= available.width() && size.height() <= available.height();
}

const QString kLongErrorBoxName = QStringLiteral("LongErrorBox");

// Assistive technology presents the long box as what it is, an alert, like the standard box.
QAccessibleInterface* AccessibleLongErrorBox(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (class_name == QLatin1String("QDialog") && widget != nullptr &&
        widget->objectName() == kLongErrorBoxName) {
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    }
    return nullptr;
}

// The box for a message too long for the standard one: the same caption, icon and button,
// the text in a read-only field that scrolls, wraps and can be selected and copied.
class LongErrorBox : public QDialog {
public:
    LongErrorBox(QWidget* owner, const QString& caption, const QString& text, QSize room)
        : QDialog(owner) {
        static const bool accessible = (QAccessible::installFactory(AccessibleLongErrorBox), true);
        Q_UNUSED(accessible);
        setObjectName(kLongErrorBoxName);
        setWindowTitle(caption);
        auto* icon = new QLabel(this);
        const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()
                            ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                            .pixmap(QSize(icon_size, icon_size), devicePixelRatioF()));
        auto* message = new QPlainTextEdit(this);
        message->setObjectName(QStringLiteral("Message"));
        message->setReadOnly(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        message->setPlainText(text);
        message->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        message->setAccessibleName(caption);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        auto* layout = new QGridLayout(this);
        layout->addWidget(icon, 0, 0, Qt::AlignTop);
        layout->addWidget(message, 0, 1);
        layout->addWidget(buttons, 1, 0, 1, 2);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        ok->setFocus();
        resize(room);
    }
};

// The long box's size: most of the screen's available area, less the window frame.
QSize LongBoxSize(const QScreen* screen, const QSize& frame) {
    const QSize available = screen->availableGeometry().size() - frame;
    return {std::min(available.width(), std::max(available.width() * 2 / 3, 480)),
            available.height() * 3 / 4};
}

}  // namespace

void ShowErrorBoxModal(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // quoted user input is never read as markup
    const QScreen* screen = ScreenFor(owner);
    const QSize frame = FrameAllowance(owner, box.style());
    if (FitsOnScreen(box, screen, frame)) {
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    LongErrorBox long_box(owner, caption, text, LongBoxSize(screen, frame));
    long_box.setWindowModality(Qt::ApplicationModal);
    long_box.exec();
}

}  // namespace ui
