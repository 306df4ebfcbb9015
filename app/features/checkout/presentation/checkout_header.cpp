/*
 * Builds the selling screen's top bar and refreshes it from the checkout session and a header view
 * model. The constructor creates every widget once, feeds the sync status stream into the view
 * model, and renders. render runs again on each view-model change, on each resize and on outside
 * calls; it only sets texts, icons, styles and visibility from the current state. Width classes
 * from the view model decide which labels, key caps and quick-button set show. Presses on the
 * staff chip, the shift chip and its menu entries run coroutines through TaskLauncher, and closing
 * a shift chains the close dialog, a message, the Z report and a prompt to open a new shift.
 */
#include "features/checkout/presentation/checkout_header.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/hardware/pos_hardware.h"
#include "core/sync/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/task_launcher.h"
#include "features/auth/presentation/staff_chip.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/register/application/z_report_service.h"
#include "features/register/presentation/register_shift_modal.h"
#include "features/register/presentation/z_report_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace quillo {

namespace {

using Vm = CheckoutHeaderViewModel;

// Between the bar's groups (brand, status badges, staff and shift, quick buttons, hub), on top of
// the row's spacing.
// The row's 8 and these 4 make 12: at 1450 px, where the labelled quick buttons first show, the
// bar has no more to spare.
constexpr int kGroupGap = 4;

// Every flat button in the bar starts here: the Latin-1 name becomes its object name, and the
// parent owns it through Qt's parent-child tree.
QPushButton* flatButton(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("variant", QStringLiteral("text"));
    // The bar is crowded at every width: its flat buttons keep a narrow padding.
    b->setProperty("compact", true);
    return b;
}

// A mark drawn inside a button at its right edge (the menu arrow); the button's padding keeps
// its label clear of it.
QLabel* trailingMark(QPushButton* button, int margin = 8) {
    // The mark is a child of the button and lets mouse events through, so a click on the arrow or
    // cap still presses the button.
    auto* mark = new QLabel(button);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The layout sits on the button itself: the stretch pushes the mark to the right, and the
    // right margin sets its gap from the edge (8 px by default, 6 for key caps).
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, margin, 0);
    row->addStretch(1);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    return mark;
}

// A badge's text and icon in its tone; a badge without a kind stays grey yet readable.
void tint(QPushButton* button, MessageKind kind, QIcon (*icon)(const QColor&)) {
    // The Default kind maps to the muted tone instead of going through toneOf; the icon is redrawn
    // in that tone's ink, and the "ink" property is restyled so the text matches.
    const Tone tone = kind == MessageKind::Default ? Tone::muted : toneOf(kind);
    button->setIcon(icon(AppTheme::lightTheme().textInk(tone)));
    form_parts::restyle(button, "ink", QLatin1String(toneKey(tone)));
}

}  // namespace

// Widgets are added left to right in display order. Both forms of every quick button are built
// here, so render only toggles visibility and never creates or removes a widget on resize.
CheckoutHeader::CheckoutHeader(Services services, NavigationActions actions, QWidget* parent)
    : QFrame(parent),
      services_(services),
      actions_(std::move(actions)),
      viewModel_(new CheckoutHeaderViewModel(this)) {
    setObjectName(QStringLiteral("checkoutHeader"));
    setAccessibleName(QStringLiteral("Checkout header"));
    setProperty("appBar", true);
    setFixedHeight(kHeight);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 12, 6);
    // The width class decides what shows: the contents must not hold the bar wider than the
    // window gives it.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->setSpacing(8);

    auto* menu = flatButton("hubMenuButton", this);
    menu->setIcon(LineIcons::menu(theme.text));
    menu->setToolTip(QStringLiteral("Store Hub (F1 / Cmd+M)"));
    menu->setAccessibleName(QStringLiteral("Store Hub menu"));
    // This menu button and the Store Hub button at the end both call openStoreHub.
    connect(menu, &QPushButton::clicked, this, [this] { actions_.openStoreHub(); });
    row->addWidget(menu);

    auto* brand = new QLabel(QStringLiteral("QUILLO"), this);
    brand->setObjectName(QStringLiteral("brandTag"));
    brand->setProperty("role", QStringLiteral("appBarTitle"));
    row->addWidget(brand);
    row->addSpacing(kGroupGap);

    syncBadge_ = flatButton("syncBadge", this);
    connect(syncBadge_, &QPushButton::clicked, this, [this] { actions_.openSyncMonitor(); });
    row->addWidget(syncBadge_);

    scannerBadge_ = flatButton("scannerBadge", this);
    // It only shows; a tap does nothing.
    scannerBadge_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(scannerBadge_);
    row->addSpacing(kGroupGap);

    staffChip_ = new StaffChip(this);
    staffChip_->setObjectName(QStringLiteral("headerStaffChip"));
    // A tap runs switchStaff through TaskLauncher, with the chip and a task name passed alongside
    // this header.
    staffChip_->setOnTap([this] {
        TaskLauncher::run(this, staffChip_, &CheckoutHeader::switchStaff, "switch staff");
    });
    row->addWidget(staffChip_);

    shiftChip_ = new QPushButton(this);
    shiftChip_->setObjectName(QStringLiteral("shiftChip"));
    shiftChip_->setProperty("chip", true);
    connect(shiftChip_, &QPushButton::clicked, this, &CheckoutHeader::pressShiftChip);
    // The open chip is a menu: an arrow at its right edge says so.
    shiftArrow_ = trailingMark(shiftChip_);
    shiftArrow_->setObjectName(QStringLiteral("shiftChipArrow"));
    row->addWidget(shiftChip_);
    // The stretch takes all spare width, pushing the quick buttons and the hub to the right edge.
    row->addStretch(1);

    // Two passes build the same three buttons: first with labels into labelledQuick_, then
    // icon-only into iconQuick_. render relies on both lists holding Customers, Sales History and
    // Returns at indices 0 to 2 to match its permission array.
    for (const bool labelled : {true, false}) {
        QList<QPushButton*>& set = labelled ? labelledQuick_ : iconQuick_;
        set << quickButton(QStringLiteral("Customers"), QStringLiteral("F2"),
                           labelled ? "customersButton" : "customersIconButton",
                           &NavigationActions::openCustomers, labelled)
            << quickButton(QStringLiteral("Sales History"), QStringLiteral("F3"),
                           labelled ? "salesHistoryButton" : "salesHistoryIconButton",
                           &NavigationActions::openSalesHistory, labelled)
            << quickButton(QStringLiteral("Returns"), QStringLiteral("F4"),
                           labelled ? "returnsButton" : "returnsIconButton",
                           &NavigationActions::openReturns, labelled);
        for (QPushButton* b : set) row->addWidget(b);
    }
    row->addSpacing(kGroupGap);

    hubButton_ = new QPushButton(this);
    hubButton_->setObjectName(QStringLiteral("storeHubButton"));
    hubButton_->setProperty("variant", QStringLiteral("filled"));
    hubButton_->setIcon(LineIcons::storefront(theme.surface));
    hubButton_->setToolTip(QStringLiteral("Store Hub (F1 or Ctrl/Cmd+M)"));
    connect(hubButton_, &QPushButton::clicked, this, [this] { actions_.openStoreHub(); });
    row->addWidget(hubButton_);
    // The F1 cap sits inside its button, not against the window's edge.
    hubKeyCap_ = new QLabel(QStringLiteral("F1"), this);
    hubKeyCap_->setProperty("role", QStringLiteral("keyCap"));
    row->addWidget(hubKeyCap_, 0, Qt::AlignVCenter);

    // The connection comes before setAnnouncedUpdate, so a real change in that call already
    // renders; the explicit render at the end covers the case where nothing changed.
    connect(viewModel_, &CheckoutHeaderViewModel::changed, this, &CheckoutHeader::render);
    SyncService& sync = services_.sync;
    viewModel_->setAnnouncedUpdate(sync.latestAppVersion(), sync.downloadUrl());
    // The subscription is held in a member. Each snapshot goes to the view model, whose changed
    // signal renders again; a stream error only logs a warning.
    syncSubscription_ = sync.watchSyncStatus().listen(
        this, [this](const SyncStatusSnapshot& s) { viewModel_->setSyncStatus(s); },
        [](std::exception_ptr) {
            qCWarning(lcQuillo) << "The sync badge lost its status stream.";
        });
    render();
}

// open points at one of the NavigationActions callbacks and is applied to the header's own
// actions_ at click time.
QPushButton* CheckoutHeader::quickButton(const QString& label, const QString& key, const char* name,
                                         std::function<void()> NavigationActions::*open,
                                         bool labelled) {
    auto* b = flatButton(name, this);
    // The tooltip joins the label and key, as in "Customers (F2)"; icon-only buttons also use it
    // as their accessible name because they show no text.
    const QString tooltip = label + QStringLiteral(" (") + key + QLatin1Char(')');
    b->setToolTip(tooltip);
    b->setAccessibleName(labelled ? label : tooltip);
    if (labelled) {
        b->setText(label);
        // The key drawn as a cap inside the button's right end, as on the shortcut bar.
        constexpr int kCapMargin = 6;
        QLabel* cap = trailingMark(b, kCapMargin);
        cap->setObjectName(QString::fromLatin1(name) + QStringLiteral("Key"));
        cap->setText(key);
        cap->setProperty("role", QStringLiteral("keyCap"));
        cap->setAlignment(Qt::AlignCenter);
        QFont capFont = b->font();
        capFont.setPixelSize(12);
        capFont.setBold(true);
        // The cap's text, its 5 px sides and its border; fixed, so the room kept for it holds
        // before the window's style sheet reaches it.
        const int capWidth = QFontMetrics(capFont).horizontalAdvance(key) + 14;
        // For a key whose text measures 16 px, the cap is 30 by 20.
        cap->setFixedSize(capWidth, 20);
        // The theme keeps the label clear of the cap.
        b->setProperty("keyCapRoom", true);
    }
    const AppTheme& theme = AppTheme::lightTheme();
    // The icon is picked by label text: any label other than Customers or Sales History gets the
    // undo icon, which covers Returns.
    b->setIcon(label == QLatin1String("Customers")       ? LineIcons::people(theme.text)
               : label == QLatin1String("Sales History") ? LineIcons::receipt(theme.text)
                                                         : LineIcons::undo(theme.text));
    connect(b, &QPushButton::clicked, this, [this, open] { (actions_.*open)(); });
    return b;
}

CheckoutHeaderViewModel::Width CheckoutHeader::widthClass() const {
    return Vm::widthClass(width());
}

// The base handler runs first; then every resize re-renders, because the width class decides what
// shows.
void CheckoutHeader::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    render();
}

// Reads the session and the view model on each call and rewrites every part of the bar; a second
// call with nothing changed gives the same bar.
void CheckoutHeader::render() {
    const CheckoutSession& s = services_.session;
    // Announcing a new version renders again, once: the same pair changes nothing.
    viewModel_->setAnnouncedUpdate(s.updateVersion(), s.updateUrl());
    // Only a new, different scan is pushed. setLastScan emits changed, which calls render again,
    // and on that second pass the codes match, so it stops.
    if (s.lastScan() && s.lastScan() != viewModel_->lastScan())
        viewModel_->setLastScan(*s.lastScan());
    // The width class comes from the header's own width: under 900 is narrow, under 1450 is
    // compact, and anything wider is wide.
    const Vm::Width width = widthClass();
    const bool narrow = width == Vm::Width::narrow;
    const bool wide = width == Vm::Width::wide;

    const Vm::Badge sync = Vm::syncBadge(viewModel_->syncStatus());
    // The sync label shows as text only when wide; the tooltip and accessible name always carry
    // it, as in "Sync: 3 Pending".
    syncBadge_->setText(wide ? sync.label : QString());
    syncBadge_->setToolTip(QStringLiteral("Sync: ") + sync.label);
    syncBadge_->setAccessibleName(QStringLiteral("Sync: ") + sync.label);
    tint(syncBadge_, sync.tone, &LineIcons::cloud);

    // The scanner label is empty unless wide; the icon takes the success tint once any scan has
    // been seen.
    scannerBadge_->setText(viewModel_->scannerLabel(width));
    scannerBadge_->setToolTip(viewModel_->scannerTooltip());
    scannerBadge_->setAccessibleName(viewModel_->scannerTooltip());
    tint(scannerBadge_, viewModel_->lastScan() ? MessageKind::Success : MessageKind::Default,
         &LineIcons::scanner);

    staffChip_->setStaff(s.currentStaff());
    staffChip_->setSize(narrow ? StaffChipSize::tiny
                               : (wide ? StaffChipSize::full : StaffChipSize::compact));

    // Without the register permission the shift chip is hidden, though its text and style below
    // are still updated.
    const bool register_ = s.hasPermission(StaffPermission::register_);
    shiftChip_->setVisible(register_);
    const std::optional<RegisterShift>& shift = s.activeShift();
    // The opening float in kobo is formatted as naira; with no active shift the text stays empty,
    // and only the open-shift chip text uses it.
    const QString floatText = shift ? Money::formatNaira(shift->openingFloatKobo) : QString();
    // menu is true only for a readable open shift; an unread shift turns amber with an alert icon
    // even if an earlier read found one.
    const Vm::Shift known = knownShift();
    const bool menu = known == Vm::Shift::open;
    shiftChip_->setText(Vm::shiftChipText(known, floatText, width));
    const AppTheme& theme = AppTheme::lightTheme();
    // Green while a shift is open, amber without one or while it cannot be read: the chip's
    // border and ground carry it.
    const Tone shiftTone = menu ? Tone::success : Tone::warning;
    const QColor shiftInk = theme.badgeInk(shiftTone).text;
    // The alert icon for unread is checked first, then the open padlock for an open shift, then
    // the closed padlock for no shift.
    shiftChip_->setIcon(known == Vm::Shift::unread ? LineIcons::alert(shiftInk)
                        : menu                     ? LineIcons::padlockOpen(shiftInk)
                                                   : LineIcons::padlock(shiftInk));
    form_parts::restyle(shiftChip_, "statusChip", QLatin1String(toneKey(shiftTone)));
    form_parts::restyle(shiftChip_, "withArrow", menu ? QStringLiteral("true") : QString());
    shiftArrow_->setPixmap(LineIcons::chevronDown(shiftInk).pixmap(14, 14));
    shiftArrow_->setVisible(menu);
    const Vm::ShiftChipAction press = Vm::shiftChipAction(known);
    shiftChip_->setToolTip(press.tooltip);
    shiftChip_->setAccessibleName(shiftChip_->text());
    shiftChip_->setAccessibleDescription(press.description);
    // Room for the icon, the arrow and the chip's padding beside the text.
    shiftChip_->setMinimumWidth(shiftChip_->fontMetrics().horizontalAdvance(shiftChip_->text()) +
                                (menu ? 72 : 56));

    // quickButtons takes the raw width: 1450 and up gives labelled, 1200 to 1449 gives icons, and
    // below that gives none, so 1300 px shows icons only.
    const Vm::QuickButtons quick = Vm::quickButtons(this->width());
    const StaffPermission permissions[] = {StaffPermission::customers, StaffPermission::sales,
                                           StaffPermission::returns};
    // Index i pairs a permission with the i-th button of both lists; staff lacking a permission
    // see neither form of that button.
    for (int i = 0; i < 3; ++i) {
        const bool held = s.hasPermission(permissions[i]);
        labelledQuick_[i]->setVisible(held && quick == Vm::QuickButtons::labelled);
        iconQuick_[i]->setVisible(held && quick == Vm::QuickButtons::icons);
    }

    // Narrow shortens the hub label to "Hub" and hides its F1 cap; the accessible name stays
    // "Store Hub" at every width.
    hubButton_->setText(narrow ? QStringLiteral("Hub") : QStringLiteral("Store Hub"));
    hubButton_->setAccessibleName(QStringLiteral("Store Hub"));
    hubKeyCap_->setVisible(!narrow);
}

// The unread flag takes priority over any shift read earlier; otherwise the presence of an active
// shift decides between open and none.
CheckoutHeaderViewModel::Shift CheckoutHeader::knownShift() const {
    const CheckoutSession& s = services_.session;
    if (s.shiftUnread()) return Vm::Shift::unread;
    return s.activeShift() ? Vm::Shift::open : Vm::Shift::none;
}

// The press is derived from the session's state at the moment of the press, not from what render
// last drew.
void CheckoutHeader::pressShiftChip() {
    switch (Vm::shiftChipAction(knownShift()).press) {
        case Vm::ShiftPress::openMenu:
            openShiftMenu();
            return;
        case Vm::ShiftPress::openShift:
            TaskLauncher::run(this, shiftChip_, &CheckoutHeader::promptOpenShift, "open shift");
            return;
        case Vm::ShiftPress::readAgain:
            // Unlike the other two cases, this one calls the session directly, without
            // TaskLauncher.
            services_.session.readFailedAgain();
            return;
    }
}

// A fresh menu is built on every press and deletes itself when closed, so entries never carry over
// between presses.
void CheckoutHeader::openShiftMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("shiftMenu"));
    menu->setAccessibleName(QStringLiteral("Cash Drawer Options"));
    menu->setToolTip(QStringLiteral("Cash Drawer Options"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry passes its object name to TaskLauncher as the task name as well, as in "close"
    // for Close & Reconcile Shift.
    const auto entry = [&](const QString& text, const char* name,
                           QCoro::Task<> (CheckoutHeader::*act)()) {
        // A menu reads "&" as a mnemonic mark: doubled, it shows.
        QAction* action = menu->addAction(QString(text).replace(u'&', QStringLiteral("&&")));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this, act, name] { TaskLauncher::run(this, shiftChip_, act, name); });
    };
    entry(QStringLiteral("Cash In (Pay-In)"), "in", &CheckoutHeader::cashIn);
    entry(QStringLiteral("Cash Out (Petty Cash)"), "out", &CheckoutHeader::cashOut);
    entry(QStringLiteral("No Sale (Open Drawer)"), "nosale", &CheckoutHeader::noSale);
    menu->addSeparator();
    entry(QStringLiteral("Close & Reconcile Shift"), "close", &CheckoutHeader::closeShift);
    // The menu pops up below the chip, with its top-left corner at the chip's bottom-left in
    // screen coordinates.
    menu->popup(shiftChip_->mapToGlobal(QPoint(0, shiftChip_->height())));
}

QCoro::Task<> CheckoutHeader::switchStaff() {
    auto switching = services_.session.switchStaff();
    co_await switching;
}

QCoro::Task<> CheckoutHeader::promptOpenShift() {
    auto prompting = services_.session.promptOpenShiftIfNeeded();
    co_await prompting;
}

QCoro::Task<> CheckoutHeader::cashIn() {
    // "IN" and "OUT" are the movement types passed on to the cash movement dialog.
    auto moving = cashMovement(QStringLiteral("IN"));
    co_await moving;
}

QCoro::Task<> CheckoutHeader::cashOut() {
    auto moving = cashMovement(QStringLiteral("OUT"));
    co_await moving;
}

// type is taken by value, so it lives in the coroutine frame across the await; the shift is copied
// first, and with no active shift nothing shows.
QCoro::Task<> CheckoutHeader::cashMovement(QString type) {
    const std::optional<RegisterShift> shift = services_.session.activeShift();
    if (!shift) co_return;
    QFuture<void> shown = RegisterShiftModal::showCashMovement(
        this, *shift, services_.registerShifts, std::move(type));
    co_await shown;
}

QCoro::Task<> CheckoutHeader::noSale() {
    auto opening = services_.session.openDrawerNoSale();
    co_await opening;
}

QCoro::Task<> CheckoutHeader::closeShift() {
    // The QPointer turns null if the header is destroyed while a dialog is awaited, and it is
    // checked after each await before this is used again.
    QPointer<CheckoutHeader> self(this);
    const std::optional<RegisterShift> shift = services_.session.activeShift();
    if (!shift) co_return;
    QFuture<std::optional<RegisterShift>> closing =
        RegisterShiftModal::showCloseShift(this, *shift, services_.registerShifts);
    const std::optional<RegisterShift> closed = co_await closing;
    // With no closed shift returned, the flow stops here: no message, no report and no prompt.
    if (!self || !closed) co_return;
    const PageNavigator* navigator = PageNavigator::of(this);
    // With a navigator that is not showing this header, the rest is skipped; with no navigator
    // found, it carries on.
    if (navigator && !navigator->isShown(this)) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(QStringLiteral("Register Shift closed and reconciled successfully."),
                               MessageKind::Success, std::chrono::seconds(4));
    // The Z report dialog is told whether configured hardware is present; without a hardware scope
    // it gets false.
    const PosHardware* hardware = PosHardwareScope::maybeOf(this);
    QFuture<void> report =
        ZReportDialog::show(this, services_.session.configLoader(), services_.zReports, closed->id,
                            hardware && hardware->isConfigured());
    co_await report;
    if (!self) co_return;
    // After the report, the same prompt that a press on a chip with no shift runs is offered.
    auto prompting = services_.session.promptOpenShiftIfNeeded();
    co_await prompting;
}

}  // namespace quillo
