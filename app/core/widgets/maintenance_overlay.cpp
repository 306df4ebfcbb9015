/*
 * Wraps the application's content in a widget whose opaque panel covers it while backup
 * maintenance is busy or a restore is staged. Inside a scroll area, the panel holds a busy page
 * with a spinner and a staged page with a restart notice and a Close app button. On every change
 * signal from the maintenance object, rebuild() picks between the pages and shows or hides the
 * panel, saving the focused widget when covering starts and restoring it afterwards. An
 * application-wide event filter swallows this window's key and shortcut events only while busy.
 * The close button runs the exit coroutine once at a time.
 */
#include "core/widgets/maintenance_overlay.h"

#include "core/domain/errors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/progress_spinner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

#include <cstdio>

namespace quillo {

namespace {

// A ring, open at the upper right, with an arrow head turning clockwise into the gap.
QPixmap restartIcon(int size, const QColor& color) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every measure scales with size. At 56 pixels the stroke is 5.6 and the radius 28 − 10.08 =
    // 17.92, leaving room around the ring for the arrow head.
    const qreal stroke = size / 10.0;
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const qreal radius = size / 2.0 - stroke * 1.8;
    const QPointF centre(size / 2.0, size / 2.0);
    constexpr qreal kHeadDegrees = 60;
    // Qt arc angles are sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 60° and sweeps 290° to 350°, leaving a 70° gap at the upper right.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
              static_cast<int>(kHeadDegrees * 16), 290 * 16);
    const qreal a = qDegreesToRadians(kHeadDegrees);
    // Screen y grows downward, so the sine is subtracted to reach the arc's start 60° above the
    // horizontal.
    const QPointF end(centre.x() + radius * qCos(a), centre.y() - radius * qSin(a));
    // The unit tangent at that end points clockwise, into the gap; `across` is that tangent turned
    // a quarter turn and gives the head's base.
    const QPointF along(qSin(a), qCos(a));
    const QPointF across(-along.y(), along.x());
    const qreal head = stroke * 1.6;
    QPainterPath arrow;
    // The tip lies 1.2 head lengths along the tangent, and the base spans one head length either
    // side of the ring. At 56 pixels, head is 8.96 and the tip sits about 10.75 beyond the end.
    arrow.moveTo(end + along * head * 1.2);
    arrow.lineTo(end + across * head);
    arrow.lineTo(end - across * head);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(arrow, color);
    return pixmap;
}

QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The full-window notice: opaque, it takes every pointer event, and it keeps Tab inside itself.
class MaintenanceOverlay::Panel : public QWidget {
public:
    explicit Panel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("maintenancePanel"));
        setFocusPolicy(Qt::StrongFocus);
        // The theme's sheet, not the palette: the root's style sheet would override a palette.
        setAttribute(Qt::WA_StyledBackground);
        setProperty("ground", QStringLiteral("surface"));
    }

protected:
    // Once accepted, pointer and wheel events end at the panel and never propagate to its parents.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    bool focusNextPrevChild(bool next) override {
        QList<QWidget*> chain;
        // The chain is the panel plus every visible, enabled descendant that takes Tab focus, in
        // findChildren order rather than the widgets' tab order.
        for (QWidget* w : findChildren<QWidget*>())
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                chain << w;
        chain.prepend(this);
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        const qsizetype step = next ? 1 : chain.size() - 1;
        // Focus outside the chain lands on the panel itself; otherwise the index wraps. For
        // example, going back from index 0 in a chain of 3 adds 2 and reaches index 2. Returning
        // true keeps Qt from moving focus out of the panel.
        chain.at(at < 0 ? 0 : (at + step) % chain.size())->setFocus(Qt::TabFocusReason);
        return true;
    }
};

MaintenanceOverlay::MaintenanceOverlay(BackupMaintenance& maintenance, QWidget* child,
                                       ExitAction onExit, QWidget* parent)
    : QWidget(parent), maintenance_(&maintenance), child_(child), onExit_(std::move(onExit)) {
    setObjectName(QStringLiteral("maintenanceOverlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The child fills the overlay's layout. The panel stays outside it and is sized by hand to
    // cover the whole overlay.
    if (child) layout->addWidget(child);

    const AppTheme& theme = AppTheme::lightTheme();
    panel_ = new Panel(this);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    panelLayout->addWidget(scroll);
    // Created without a parent; setWidget below reparents it into the scroll area.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("maintenancePage"));
    page->setProperty("ground", QStringLiteral("surface"));
    page->setAttribute(Qt::WA_StyledBackground);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->addStretch(1);

    busyContent_ = new QWidget(page);
    auto* busy = new QVBoxLayout(busyContent_);
    busy->setSpacing(16);
    auto* spinner = new ProgressSpinner(40, 4, busyContent_);
    busy->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* busyTitle = centredLabel(QStringLiteral("Protecting your store data…"), busyContent_);
    busyTitle->setObjectName(QStringLiteral("maintenanceTitle"));
    busyTitle->setProperty("role", QStringLiteral("title"));
    busy->addWidget(busyTitle);
    busy->addWidget(centredLabel(
        QStringLiteral("Please wait. Store writes and background synchronization are paused."),
        busyContent_));
    column->addWidget(busyContent_);

    stagedContent_ = new QWidget(page);
    auto* staged = new QVBoxLayout(stagedContent_);
    staged->setSpacing(16);
    auto* icon = new QLabel(stagedContent_);
    icon->setPixmap(restartIcon(56, theme.primary));
    staged->addWidget(icon, 0, Qt::AlignHCenter);
    auto* stagedTitle =
        centredLabel(QStringLiteral("Restore ready — restart required"), stagedContent_);
    stagedTitle->setObjectName(QStringLiteral("maintenanceTitle"));
    stagedTitle->setProperty("role", QStringLiteral("title"));
    staged->addWidget(stagedTitle);
    staged->addWidget(centredLabel(
        QStringLiteral("Store access is locked to prevent changes after the recovery backup. "
                       "Close the app, then open it again to apply the restore and sign in."),
        stagedContent_));
    message_ = centredLabel(QString(), stagedContent_);
    message_->setObjectName(QStringLiteral("maintenanceMessage"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    staged->addWidget(message_);
    closeButton_ = new QPushButton(QStringLiteral("Close app"), stagedContent_);
    closeButton_->setObjectName(QStringLiteral("closeAppButton"));
    closeButton_->setProperty("variant", QStringLiteral("filled"));
    connect(closeButton_, &QPushButton::clicked, this, &MaintenanceOverlay::runExit);
    staged->addWidget(closeButton_, 0, Qt::AlignHCenter);
    column->addWidget(stagedContent_);
    column->addStretch(1);

    connect(maintenance_, &BackupMaintenance::changed, this, &MaintenanceOverlay::rebuild);
    // Installed application-wide so key events reach the filter whichever widget in the window has
    // focus. The destructor removes it.
    qApp->installEventFilter(this);
    rebuild();
}

MaintenanceOverlay::~MaintenanceOverlay() {
    qApp->removeEventFilter(this);
}

bool MaintenanceOverlay::isCovering() const {
    return maintenance_->busy() || maintenance_->stagedRestore();
}

void MaintenanceOverlay::rebuild() {
    const bool busy = maintenance_->busy();
    const bool covering = isCovering();
    // Only the busy state swallows keys; on the staged page, keys still reach the Close app
    // button.
    swallowingKeys_ = busy;
    busyContent_->setVisible(busy);
    // Busy takes priority: the staged page shows only once busy has ended.
    stagedContent_->setVisible(!busy && maintenance_->stagedRestore());
    message_->setText(maintenance_->message().value_or(QString()));
    panel_->setGeometry(rect());
    if (!covering) {
        // Checked before hiding, because hiding the panel moves focus away from it.
        const bool panelHadFocus = panel_->isAncestorOf(QApplication::focusWidget()) ||
                                   QApplication::focusWidget() == panel_;
        panel_->hide();
        // Staff go on where they were, in the field they were typing into.
        if (panelHadFocus && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
        focusBefore_.clear();
        return;
    }
    // Focus is recorded only when the panel first appears, so a rebuild while already covering
    // never overwrites it with a widget inside the panel.
    if (!panel_->isVisible()) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused != panel_ && !panel_->isAncestorOf(focused)) focusBefore_ = focused;
    }
    panel_->show();
    // Raising puts the panel above every sibling, the child included, before focus moves into it.
    panel_->raise();
    panel_->setFocus(Qt::OtherFocusReason);
}

void MaintenanceOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel is outside the layout, so it follows each resize by hand.
    panel_->setGeometry(rect());
}

bool MaintenanceOverlay::isInWindow(QObject* object) const {
    if (!object->isWidgetType()) return false;
    // Compares top-level windows, so events for separate windows such as dialogs pass through the
    // filter.
    return static_cast<QWidget*>(object)->window() == window();
}

bool MaintenanceOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (!swallowingKeys_) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The overlay covers the whole window, so keys meant for anything in it are taken,
            // even where the focus lies outside the overlay. Claiming the override keeps window
            // shortcuts from firing; the key press that follows is swallowed below.
            if (!isInWindow(watched)) return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            // Accepting the override alone does not stop the key, so the press, the release and
            // any shortcut event are also consumed here.
            return isInWindow(watched);
        default:
            return false;
    }
}

void MaintenanceOverlay::runExit() {
    // exiting_ turns away repeat clicks while the action is still running.
    if (exiting_ || !onExit_) return;
    exiting_ = true;
    closeButton_->setEnabled(false);
    // The pointer and the action are passed as parameters rather than captures, so they live in
    // the coroutine frame after runExit returns. The overlay may be destroyed in the meantime,
    // hence the QPointer check.
    [](QPointer<MaintenanceOverlay> self, ExitAction action) -> QCoro::Task<> {
        try {
            QCoro::Task<> exiting = action();
            co_await exiting;
        } catch (const std::exception& error) {
            // A failure is reported on stderr and the button re-enabled so staff can try again. On
            // success it stays disabled.
            std::fprintf(stderr, "Close app failed: %s\n",
                         displayTextOf(error).toLocal8Bit().constData());
            if (self) {
                self->exiting_ = false;
                self->closeButton_->setEnabled(true);
            }
        }
    }(QPointer<MaintenanceOverlay>(this), onExit_);
}

}  // namespace quillo
