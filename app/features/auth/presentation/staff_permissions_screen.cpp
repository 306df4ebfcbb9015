/*
 * Builds the staff management page: a header with account counts, a note, and a list of accounts
 * drawn as cards by a custom delegate, inside a ListStateView that shows loading, failure, empty
 * or list. The view model holds all state, and each of its changed signals runs render, which
 * copies the cards and header text into the list model and labels and picks what the body shows.
 * Taps, Enter, right clicks and the card menu all go through startEdit and startToggle. These
 * refuse while management is closed or the control is busy, then hand the edit or toggle coroutine
 * to TaskLauncher. After every await, the coroutines check a QPointer to the screen and
 * stillShown, because the page may have gone by the time a dialog or write finishes.
 */
#include "features/auth/presentation/staff_permissions_screen.h"

#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/auth/presentation/staff_access_history_dialog.h"
#include "features/auth/presentation/staff_editor_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::label;

// Each row is a card plus a gap below it, so a row is 96 + 10 = 106 pixels tall. The gap is left
// unpainted, and clicks on it are ignored.
constexpr int kCardHeight = 96;
constexpr int kCardGap = 10;

// One account per row, painted as a card: the person icon (crossed out when disabled), the name,
// the username and role, the permission count or the disabled note, and the menu button.
class CardDelegate : public QStyledItemDelegate {
public:
    // The delegate reads rows straight from the typed list model by row number, and reports clicks
    // through the two callbacks the screen passes in. It does not own the model.
    CardDelegate(const LiveListModel<StaffCard>* cards, std::function<void(int, QPoint)> actions,
                 std::function<void(int)> edit, QObject* parent)
        : QStyledItemDelegate(parent),
          cards_(cards),
          actions_(std::move(actions)),
          edit_(std::move(edit)) {}

    // A width of 0 lets the view stretch each row to its own width; only the height is fixed.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kCardHeight + kCardGap);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const StaffCard& card = cards_->rowAt(index.row());
        // r is the card alone, without the gap strip at the bottom of the row.
        const QRect r = option.rect.adjusted(0, 0, 0, -kCardGap);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(theme.border);
        painter->setBrush(theme.surface);
        // The half-pixel inset puts the one-pixel border on pixel centres, so the antialiased
        // outline stays sharp.
        painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius,
                                 theme.cardRadius);

        const QColor accent = card.active ? theme.primary : theme.hint;
        // A 44-pixel circle, 16 pixels from the card's left edge and centred on the row's vertical
        // middle.
        const QRect badge(r.left() + 16, r.center().y() - 22, 44, 44);
        painter->setPen(Qt::NoPen);
        painter->setBrush(card.active ? theme.primaryContainer : theme.background);
        painter->drawEllipse(badge);
        // The icon is inset 10 pixels on each side of the 44-pixel badge, leaving a 24-pixel
        // square.
        const QRect icon = badge.adjusted(10, 10, -10, -10);
        (card.active ? LineIcons::person(accent) : LineIcons::personOff(accent))
            .paint(painter, icon);

        // The menu button's place comes from the same function the click and tooltip handlers use,
        // so what is drawn and what is hit always agree.
        const QRect menu = StaffPermissionsScreen::actionsButtonRect(option.rect);
        const int left = badge.right() + 16;
        // The text column runs from 16 pixels right of the badge to 12 pixels short of the menu
        // button. For a row 400 wide at x 0, the badge ends at 59, so left is 75; the button
        // starts at 347, so width = 347 - 12 - 75 = 260.
        const int width = menu.left() - 12 - left;
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        // The title uses the row's font, made demibold and 10% larger.
        bold.setPointSizeF(bold.pointSizeF() * 1.1);
        const QFontMetrics boldMetrics(bold);
        painter->setFont(bold);
        painter->setPen(theme.text);
        painter->drawText(QRect(left, r.top() + 12, width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(card.title, Qt::ElideRight, width));
        painter->setFont(option.font);
        // The detail holds two lines: username and role first, then the permission count or the
        // disabled note. They are drawn 40 and 60 pixels below the card's top.
        const QStringList lines = card.detail.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // The status line of a disabled account reads in the error colour.
            painter->setPen(i == 1 && !card.active ? theme.error : theme.secondaryText);
            painter->drawText(QRect(left, r.top() + 40 + i * 20, width, 20),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(lines[i], Qt::ElideRight, width));
        }

        // The menu icon is inset 8 pixels inside the 40-pixel button, leaving a 24-pixel glyph.
        LineIcons::moreVertical(theme.text).paint(painter, menu.adjusted(8, 8, -8, -8));
        painter->restore();
    }

    // Acts only on a left-button release. The menu button is tested first, because it lies inside
    // the card. A release on the card opens the editor. A release in the gap returns false, so the
    // view handles it as usual.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        // The point is compared with option.rect and with the button rectangle made from it, so
        // all three are in the same coordinates.
        const QPoint at = mouse->position().toPoint();
        if (StaffPermissionsScreen::actionsButtonRect(option.rect).contains(at)) {
            actions_(index.row(), mouse->globalPosition().toPoint());
            return true;
        }
        if (!option.rect.adjusted(0, 0, 0, -kCardGap).contains(at)) return false;
        edit_(index.row());
        return true;
    }

    // Shows the card's actions name as a tooltip only while the pointer is over the menu button.
    // Everywhere else the default tooltip handling applies.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip &&
            StaffPermissionsScreen::actionsButtonRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), cards_->rowAt(index.row()).actionsName, view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    // Not owned: the screen creates the model and the delegate with their own parents.
    const LiveListModel<StaffCard>* cards_;
    std::function<void(int, QPoint)> actions_;
    std::function<void(int)> edit_;
};

}  // namespace

// The view model is created with the screen as its parent, so it lives exactly as long as the
// screen. Services holds only a reference to the staff repository.
StaffPermissionsScreen::StaffPermissionsScreen(Services services, std::optional<QString> signedInId,
                                               QWidget* parent)
    : PageFrame(StaffPermissionsViewModel::kTitle, nullptr, parent),
      services_(services),
      viewModel_(new StaffPermissionsViewModel(services.staff, std::move(signedInId), this)) {
    setObjectName(QStringLiteral("staffPermissionsScreen"));
    setAccessibleName(StaffPermissionsViewModel::kTitle);
    const AppTheme& theme = AppTheme::lightTheme();

    // The history and add buttons are handed to the frame with addAction. render shows them only
    // while management is open.
    history_ = new QPushButton(this);
    history_->setObjectName(QStringLiteral("staffAccessHistory"));
    history_->setProperty("variant", QStringLiteral("icon"));
    history_->setIcon(LineIcons::history(theme.text));
    history_->setIconSize(QSize(24, 24));
    history_->setToolTip(StaffPermissionsViewModel::kAccessHistory);
    history_->setAccessibleName(StaffPermissionsViewModel::kAccessHistory);
    connect(history_, &QPushButton::clicked, this, &StaffPermissionsScreen::openHistory);
    addAction(history_);
    add_ = new QPushButton(StaffPermissionsViewModel::kAddStaff, this);
    add_->setObjectName(QStringLiteral("addStaff"));
    add_->setProperty("variant", QStringLiteral("filled"));
    // No id means a new account, so the editor opens empty.
    connect(add_, &QPushButton::clicked, this, [this] { startEdit(std::nullopt); });
    addAction(add_);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(6);
    // Starts with no text; render fills it with the active and disabled counts.
    header_ = label({}, QStringLiteral("title"), page);
    header_->setObjectName(QStringLiteral("staffCounts"));
    header_->setAccessibleName(QStringLiteral("Staff account counts"));
    column->addWidget(header_);
    QLabel* note = label(StaffPermissionsViewModel::kNote, QStringLiteral("hint"), page);
    note->setObjectName(QStringLiteral("staffNote"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(6);
    // Keyed by account id, with one column named Staff. For display and accessible roles, each
    // row's text joins the title and both detail lines with commas, for example "Name (You), @user
    // · Role, 5 permissions". Every other role returns an empty value.
    cards_ = new LiveListModel<StaffCard>(
        [](const StaffCard& c) { return c.id; },
        {{QStringLiteral("Staff"),
          [](const StaffCard& c, int role) -> QVariant {
              if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                  return c.title + QStringLiteral(", ") +
                         QString(c.detail).replace(QLatin1Char('\n'), QStringLiteral(", "));
              return {};
          }}},
        this);
    list_ = makeRowListView(QStringLiteral("staffList"), QStringLiteral("Staff accounts"), cards_,
                            page);
    list_->setMouseTracking(true);
    // The cards draw their own edges on the page's ground.
    list_->setProperty("cards", true);
    // The delegate is parented to the list. The edit callback looks up the id when the click
    // happens, so it always targets the row under the pointer at that moment.
    list_->setItemDelegate(new CardDelegate(
        cards_, [this](int row, QPoint at) { openActions(row, at); },
        [this](int row) { startEdit(cards_->rowAt(row).id); }, list_));
    // Enter on a card edits it, as a tap does.
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) startEdit(cards_->rowAt(index.row()).id);
    });
    // The menu key or a right click opens a card's menu too, for those not aiming at its button.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates. indexAt reads it as it is, and the viewport
    // maps it to the screen position for the menu.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = list_->indexAt(at);
        if (index.isValid()) openActions(index.row(), list_->viewport()->mapToGlobal(at));
    });
    column->addWidget(list_, 1);
    // The body switches between the loading, failure, empty and list states; its empty state shows
    // a padlock.
    body_ = new ListStateView(page);
    body_->setEmptyIcon(LineIcons::padlock(AppTheme::lightTheme().secondaryText));
    setBody(body_);

    // render runs once straight away, so the page shows the view model's current state (at first,
    // Loading) before any change arrives.
    connect(viewModel_, &StaffPermissionsViewModel::changed, this, &StaffPermissionsScreen::render);
    render();
}

StaffPermissionsScreen::~StaffPermissionsScreen() = default;

// A 40-pixel square, 12 pixels in from the row's right edge and centred on the card's height
// without the gap. For a row at top 0 that is 106 tall, the card is 96, so the square's top is 48
// - 20 = 28 and its left is right - 52.
QRect StaffPermissionsScreen::actionsButtonRect(const QRect& row) {
    const int cardHeight = row.height() - kCardGap;
    return QRect(row.right() - 12 - 40, row.top() + cardHeight / 2 - 20, 40, 40);
}

// Runs on every change. Button visibility follows managementOpen. Cards and header text are copied
// every time, so after a stream failure the list is emptied as well.
void StaffPermissionsScreen::render() {
    using Showing = StaffPermissionsViewModel::Showing;
    const Showing showing = viewModel_->showing();
    const bool open = viewModel_->managementOpen();
    history_->setVisible(open);
    add_->setVisible(open);
    cards_->setRows(viewModel_->cards());
    header_->setText(viewModel_->headerText());
    switch (showing) {
        case Showing::Loading:
            body_->showLoading();
            break;
        case Showing::Failed:
            body_->showFailed(StaffPermissionsViewModel::kLoadFailed);
            break;
        case Showing::NotAvailable:
            body_->showEmpty(StaffPermissionsViewModel::kNotAvailable);
            break;
        case Showing::List:
            body_->showList();
            break;
    }
}

// The card is copied, and only its id is captured in the actions. If the list changes while the
// menu is open, each entry still acts on the account it was opened for. The menu deletes itself
// when it closes.
void StaffPermissionsScreen::openActions(int row, const QPoint& globalPosition) {
    const StaffCard card = cards_->rowAt(row);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("staffActionsMenu"));
    menu->setAccessibleName(card.actionsName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // "&" in an entry is text, not a keyboard mnemonic.
    QAction* edit = menu->addAction(
        QString(StaffPermissionsViewModel::kEdit).replace(u'&', QStringLiteral("&&")));
    edit->setObjectName(QStringLiteral("staffEditAction"));
    connect(edit, &QAction::triggered, this, [this, id = card.id] { startEdit(id); });
    // Only cards for other accounts carry a toggle label, so a member's own menu offers only Edit.
    if (card.toggleLabel) {
        QAction* toggle = menu->addAction(*card.toggleLabel);
        toggle->setObjectName(QStringLiteral("staffToggleAction"));
        connect(toggle, &QAction::triggered, this, [this, id = card.id] { startToggle(id); });
    }
    // Not exec(): the menu shows and the event loop runs on.
    menu->popup(globalPosition);
}

// Refused while management is closed, or while either the list or the add button has a task
// running, so an edit and an add never run at the same time. An existing account's task is tied to
// the list, and a new one to the add button.
void StaffPermissionsScreen::startEdit(std::optional<QString> id) {
    if (!viewModel_->managementOpen() || TaskLauncher::isBusy(list_) || TaskLauncher::isBusy(add_))
        return;
    QWidget* control = id ? static_cast<QWidget*>(list_) : add_;
    TaskLauncher::run(this, control, &StaffPermissionsScreen::edit, "open staff editor",
                      std::move(id));
}

// Tied to the list control, so a toggle cannot start while an edit of an existing account is
// running, and the reverse.
void StaffPermissionsScreen::startToggle(const QString& id) {
    if (!viewModel_->managementOpen() || TaskLauncher::isBusy(list_)) return;
    TaskLauncher::run(this, list_, &StaffPermissionsScreen::toggle, "change staff account access",
                      id);
}

// True when the screen has no navigator above it, or when the navigator reports it as shown. A
// page that has been navigated away from gets no dialogs or messages.
bool StaffPermissionsScreen::stillShown() const {
    const PageNavigator* navigator = PageNavigator::of(this);
    return !navigator || navigator->isShown(this);
}

// The account is looked up before any await. An id no longer in the list opens nothing. After
// canAssignAdmin returns, the screen and its visibility are checked again. The actor is read only
// then, because the list may have changed during the wait. Without an actor, no editor opens.
QCoro::Task<> StaffPermissionsScreen::edit(std::optional<QString> id) {
    QPointer<StaffPermissionsScreen> self(this);
    std::optional<StaffUser> edited;
    if (id) {
        edited = viewModel_->row(*id);
        if (!edited) co_return;
    }
    auto asking = viewModel_->canAssignAdmin();
    const bool canAssignAdmin = co_await asking;
    if (!self || !stillShown()) co_return;
    const std::optional<StaffUser>& actor = viewModel_->actor();
    if (!actor) co_return;
    // The list follows the saved change by itself, so the editor's end is not awaited.
    StaffEditorDialog::show(DialogHost::of(this), services_.staff, *actor, std::move(edited),
                            canAssignAdmin);
}

// The row is captured before the confirmation opens, and that snapshot is the one written:
// toggleActive flips the active flag the row had when it was confirmed. A cancel, a closed screen
// or a vanished screen stops the flow before anything is written.
QCoro::Task<> StaffPermissionsScreen::toggle(QString id) {
    QPointer<StaffPermissionsScreen> self(this);
    const std::optional<StaffUser> row = viewModel_->row(id);
    if (!row) co_return;
    const StaffToggleConfirmation confirmation =
        StaffPermissionsViewModel::toggleConfirmation(*row);
    QFuture<bool> asking = ConfirmDialog::show(DialogHost::of(this), confirmation.title,
                                               confirmation.text, confirmation.confirmLabel,
                                               QStringLiteral("Cancel"), confirmation.destructive);
    const bool confirmed = co_await asking;
    if (!self || !confirmed || !stillShown()) co_return;
    auto writing = viewModel_->toggleActive(*row);
    const std::optional<QString> failure = co_await writing;
    // No failure text means the write succeeded. Nothing is shown, because the card changes when
    // the list emits.
    if (!self || !failure || !stillShown()) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(*failure, MessageKind::Error);
}

void StaffPermissionsScreen::openHistory() {
    // The names as listed now: the history reads accounts by the names they had when it opened.
    StaffAccessHistoryDialog::show(DialogHost::of(this), services_.staff, viewModel_->namesById());
}

}  // namespace quillo
