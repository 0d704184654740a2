#include "ui/notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace ui {
namespace {

// What a screen reader finds of a notice: a notification, named by its text.
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* NoticeAccessibleOf(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(Notice::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType()) {
        return new NoticeAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

bool EndsTheNotice(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

// Where a notice of `size` goes below `control`, within the screen; above it where there is
// no room below.
QPoint PlaceBelow(const QWidget* control, QSize size) {
    constexpr int kGap = 2;
    const QRect room = control->screen()->availableGeometry();
    QPoint at = control->mapToGlobal(QPoint(0, control->height() + kGap));
    if (at.y() + size.height() > room.bottom() + 1) {
        at.setY(control->mapToGlobal(QPoint(0, 0)).y() - kGap - size.height());
    }
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    return at;
}

}  // namespace

Notice::Notice(QWidget* window)
    : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), timer_(new QTimer(this)) {
    static const bool kAccessibleInstalled = [] {
        QAccessible::installFactory(NoticeAccessibleOf);
        return true;
    }();
    static_cast<void>(kAccessibleInstalled);
    setObjectName(QStringLiteral("Notice"));
    setTextFormat(Qt::PlainText);
    // As the toolkit draws its tooltips.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    timer_->setSingleShot(true);
    timer_->setInterval(kShownFor);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::Show(const QString& text, const QWidget* control) {
    hide();  // a notice still shown appears anew, so that a screen reader tells the new one
    setText(text);
    setWindowTitle(text);  // what finds it from outside, where windows are found by title
    adjustSize();
    move(PlaceBelow(control, size()));
    show();
    // The toolkit tells screen readers of no window of the tooltip kind that appears.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#endif
    qApp->installEventFilter(this);
    timer_->start();
}

bool Notice::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (EndsTheNotice(event->type())) {
        hide();
    }
    return false;
}

void Notice::paintEvent(QPaintEvent* event) {
    {
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    }
    QLabel::paintEvent(event);
}

void Notice::hideEvent(QHideEvent* event) {
    timer_->stop();
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
}

}  // namespace ui
