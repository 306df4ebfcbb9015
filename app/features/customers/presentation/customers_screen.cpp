/*
 * Builds the customer accounts page: a searchable customer list beside a stacked account pane that
 * shows either a no-selection note or the selected customer's profile, four figure cards and two
 * ledgers switched by chips. All state lives in CustomersScreenViewModel; widgets forward the
 * search text, row clicks and chip choice to it, and render() redraws the page from it on every
 * changed signal. The new, edit and repayment actions run as coroutines through TaskLauncher; each
 * opens a form through the DialogHost, awaits its result and hands the filled form to the view
 * model to store.
 */
#include "features/customers/presentation/customers_screen.h"

#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/customers/domain/customer_account_texts.h"
#include "features/customers/presentation/account_row_delegate.h"
#include "features/customers/presentation/customer_dialog.h"
#include "features/customers/presentation/repayment_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Texts = CustomerAccountTexts;
using form_parts::button;
using form_parts::label;

// With the 3:5 stretch in the constructor the list pane grows no wider than this, and the account
// pane takes the rest.
constexpr int kListWidth = 460;
// On a small till screen the list gives up width to the account before the window grows.
constexpr int kNarrowListWidth = 420;
// Chip keys; buildAccount maps them to the view model's Ledger and render maps them back.
const QString kCreditChip = QStringLiteral("credit");
const QString kPointsChip = QStringLiteral("points");

// Uniform item sizes let the view size every row from one measurement instead of measuring each
// delegate row.
QListView* listView(const QString& name, const QString& accessible, QAbstractItemModel* model,
                    QWidget* parent) {
    QListView* view = makeRowListView(name, accessible, model, parent);
    view->setUniformItemSizes(true);
    return view;
}

// A phone or e-mail line of the profile: an icon and the text.
QWidget* contactRow(const QIcon& icon, const QString& name, const QString& accessible,
                    QLabel** text, QWidget* parent) {
    // The label is handed back through text so render can update it later, and the whole row is
    // returned so render can hide it.
    auto* row = new QWidget(parent);
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(6);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(icon.pixmap(16, 16));
    glyph->setAccessibleName(accessible + QStringLiteral(" icon"));
    across->addWidget(glyph);
    *text = label({}, QStringLiteral("hint"), row);
    (*text)->setObjectName(name);
    (*text)->setAccessibleName(accessible);
    (*text)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    across->addWidget(*text);
    across->addStretch(1);
    return row;
}

}  // namespace

// buildList and buildAccount must run before the connections below, because they create edit_,
// repay_ and the other widgets those connections use.
CustomersScreen::CustomersScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Customer Accounts & Credit Ledger"), nullptr, parent),
      viewModel_(new CustomersScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("customersScreen"));
    setAccessibleName(QStringLiteral("Customer Accounts & Credit Ledger"));
    newCustomer_ = button(QStringLiteral("New Customer"), QStringLiteral("newCustomer"),
                          QStringLiteral("filled"), this);
    addAction(newCustomer_);

    auto* body = new QWidget;
    auto* across = new QHBoxLayout(body);
    across->setContentsMargins(16, 16, 16, 16);
    across->setSpacing(16);
    across->addWidget(buildList(), 3);
    across->addWidget(buildAccount(), 5);
    setBody(body);

    connect(newCustomer_, &QPushButton::clicked, this, [this] {
        // The New Customer button is the control the launcher holds while the dialog and the save
        // run.
        TaskLauncher::run(this, newCustomer_, &CustomersScreen::newCustomer, "new customer");
    });
    // The whole account pane waits for an edit or a repayment: the launcher gives its control
    // back enabled, and the repayment button must stay as the repaid account decides.
    connect(edit_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, pane_, &CustomersScreen::editCustomer, "edit customer");
    });
    connect(repay_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, pane_, &CustomersScreen::recordRepayment, "record repayment");
    });
    // Every view-model change redraws the whole page, list highlight included.
    connect(viewModel_, &CustomersScreenViewModel::changed, this, &CustomersScreen::render);
    connect(viewModel_, &CustomersScreenViewModel::notify, this,
            [this](const QString& text, MessageKind kind) {
                // Messages are dropped when no Messenger is found for this widget.
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(text, kind);
            });
    // The first render shows the no-selection page until a customer is selected.
    render();
}

CustomersScreen::~CustomersScreen() = default;

QWidget* CustomersScreen::buildList() {
    auto* pane = new QFrame;
    pane->setObjectName(QStringLiteral("customerListPane"));
    pane->setAccessibleName(QStringLiteral("Customers"));
    pane->setProperty("card", true);
    // The pane may shrink to the narrow width before the window has to grow.
    pane->setMinimumWidth(kNarrowListWidth);
    pane->setMaximumWidth(kListWidth);
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(12, 12, 12, 12);
    search_ = new QLineEdit(pane);
    search_->setObjectName(QStringLiteral("customerSearch"));
    search_->setAccessibleName(QStringLiteral("Search customers"));
    search_->setPlaceholderText(QStringLiteral("Search customer name or phone…"));
    search_->setClearButtonEnabled(true);
    column->addWidget(search_);
    // Each keystroke goes to the view model; render writes the text back only when it differs.
    connect(search_, &QLineEdit::textChanged, viewModel_,
            [this](const QString& text) { viewModel_->setSearchText(text); });

    LiveListModel<Customer>* rows = viewModel_->customers();
    list_ = listView(QStringLiteral("customerList"), QStringLiteral("Customer list"), rows, pane);
    list_->setItemDelegate(new AccountRowDelegate(
        [this, rows](int row) {
            const Customer& c = rows->rowAt(row);
            AccountRow shown;
            shown.initial = Texts::initial(c.fullName);
            shown.title = c.fullName;
            shown.badges << AccountRow::Badge{Texts::tierBadge(c.loyaltyTier)};
            if (auto group = Texts::groupBadge(c)) shown.badges << AccountRow::Badge{*group};
            shown.detail = Texts::phoneOrNone(c) + QStringLiteral("   ") + Texts::points(c);
            if (auto debt = Texts::listedDebt(c)) {
                shown.figure = *debt;
                shown.figureTone = MessageKind::Error;
            }
            const auto& selected = viewModel_->selected();
            // The highlight depends on the selection rather than on row data, which is why render
            // repaints the viewport itself.
            shown.highlighted = selected && selected->id == c.id;
            return shown;
        },
        list_));
    // Mouse clicks and keyboard activation select the same way; an invalid index is ignored.
    connect(list_, &QListView::clicked, viewModel_, [this, rows](const QModelIndex& index) {
        if (index.isValid()) viewModel_->select(rows->rowAt(index.row()));
    });
    connect(list_, &QListView::activated, viewModel_, [this, rows](const QModelIndex& index) {
        if (index.isValid()) viewModel_->select(rows->rowAt(index.row()));
    });
    // The state view stands in for the list while it loads, is empty or has failed, and its retry
    // asks the view model to list again.
    auto* state = new ListStateView(list_, rows, rows, pane);
    state->setObjectName(QStringLiteral("customerListState"));
    state->setEmptyText(CustomersScreenViewModel::kNoCustomers);
    state->setEmptyIcon(LineIcons::people(AppTheme::lightTheme().secondaryText));
    state->setRetry([this] { viewModel_->listCustomers(); });
    column->addWidget(state, 1);
    return pane;
}

QWidget* CustomersScreen::buildAccount() {
    // Page 0 is the no-selection note and page 1 the account; render picks between them by this
    // order.
    pane_ = new QStackedWidget;
    pane_->setObjectName(QStringLiteral("accountPane"));
    auto* none = label(CustomersScreenViewModel::kNoSelection, QStringLiteral("state"), pane_);
    none->setObjectName(QStringLiteral("noSelection"));
    none->setAlignment(Qt::AlignCenter);
    pane_->addWidget(none);

    auto* account = new QWidget(pane_);
    account->setAccessibleName(QStringLiteral("Customer account"));
    auto* column = new QVBoxLayout(account);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    auto* profile = new QVBoxLayout;
    profile->setSpacing(2);
    name_ = label({}, QStringLiteral("title"), account);
    name_->setObjectName(QStringLiteral("customerName"));
    name_->setAccessibleName(QStringLiteral("Customer name"));
    name_->setWordWrap(true);
    profile->addWidget(name_);
    phoneRow_ =
        contactRow(LineIcons::phone(AppTheme::lightTheme().secondaryText),
                   QStringLiteral("customerPhoneText"), QStringLiteral("Phone"), &phone_, account);
    emailRow_ =
        contactRow(LineIcons::mail(AppTheme::lightTheme().secondaryText),
                   QStringLiteral("customerEmailText"), QStringLiteral("Email"), &email_, account);
    profile->addWidget(phoneRow_);
    profile->addWidget(emailRow_);
    top->addLayout(profile, 1);
    // edit_ and repay_ sit on the account page, so each launcher in the constructor holds the
    // whole of pane_ while its task runs.
    edit_ = button(QStringLiteral("Edit Profile"), QStringLiteral("editProfile"),
                   QStringLiteral("outlined"), account);
    repay_ = button(QStringLiteral("Record Repayment"), QStringLiteral("recordRepayment"),
                    QStringLiteral("filled"), account);
    top->addWidget(edit_, 0, Qt::AlignTop);
    top->addWidget(repay_, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* figures = new QGridLayout;
    figures->setSpacing(12);
    debt_ =
        new FigureCard(QStringLiteral("figureDebt"), QStringLiteral("Outstanding Debt"), account);
    limit_ = new FigureCard(QStringLiteral("figureLimit"), QStringLiteral("Credit Limit"), account);
    available_ = new FigureCard(QStringLiteral("figureAvailable"),
                                QStringLiteral("Available Credit"), account);
    tier_ = new FigureCard(QStringLiteral("figureTier"), QStringLiteral("Loyalty Tier & Balance"),
                           account);
    // A two-by-two grid: debt beside limit, available credit beside tier.
    figures->addWidget(debt_, 0, 0);
    figures->addWidget(limit_, 0, 1);
    figures->addWidget(available_, 1, 0);
    figures->addWidget(tier_, 1, 1);
    column->addLayout(figures);

    ledgerChips_ = new ChipRow(account);
    ledgerChips_->setObjectName(QStringLiteral("ledgerChips"));
    ledgerChips_->setAccessibleName(QStringLiteral("Ledger"));
    ledgerChips_->setChips({{kCreditChip, QStringLiteral("Credit Account Ledger")},
                            {kPointsChip, QStringLiteral("Loyalty Points Ledger")}});
    connect(ledgerChips_, &ChipRow::selectionChanged, viewModel_, [this](const QString& key) {
        // Any key other than the points key selects the credit ledger.
        viewModel_->setLedger(key == kPointsChip ? CustomersScreenViewModel::Ledger::points
                                                 : CustomersScreenViewModel::Ledger::credit);
    });
    column->addWidget(ledgerChips_);

    // Page 0 is the credit ledger and page 1 the points ledger, set by the order of the addWidget
    // calls below and relied on by render.
    ledgers_ = new QStackedWidget(account);
    ledgers_->setObjectName(QStringLiteral("ledgers"));
    LiveListModel<CustomerTransaction>* credit = viewModel_->transactions();
    creditList_ = listView(QStringLiteral("creditLedger"), QStringLiteral("Credit account ledger"),
                           credit, ledgers_);
    creditList_->setItemDelegate(new AccountRowDelegate(
        [credit](int row) {
            const CustomerTransaction& t = credit->rowAt(row);
            AccountRow shown;
            shown.title = Texts::transactionTitle(t);
            const QString note = Texts::transactionNote(t);
            // A note is appended to the title after two spaces only when it is non-empty.
            if (!note.isEmpty()) shown.title += QStringLiteral("  ") + note;
            shown.detail = Texts::ledgerTime(t.occurredAt);
            shown.figure = Texts::transactionAmount(t);
            shown.figureTone = Texts::transactionTone(t);
            shown.figureDetail = Texts::transactionBalance(t);
            return shown;
        },
        creditList_));
    // The stack holds the state views, each wrapping its list, so the empty and loading states
    // switch along with the ledger.
    auto* creditState = new ListStateView(creditList_, credit, credit, ledgers_);
    creditState->setEmptyText(CustomersScreenViewModel::kNoTransactions);
    creditState->setEmptyIcon(LineIcons::receipt(AppTheme::lightTheme().secondaryText));
    ledgers_->addWidget(creditState);

    LiveListModel<LoyaltyPointsLedgerData>* points = viewModel_->pointsLedger();
    pointsList_ = listView(QStringLiteral("pointsLedger"), QStringLiteral("Loyalty points ledger"),
                           points, ledgers_);
    pointsList_->setItemDelegate(new AccountRowDelegate(
        [points](int row) {
            const LoyaltyPointsLedgerData& p = points->rowAt(row);
            AccountRow shown;
            shown.title = Texts::pointsReason(p);
            const QString sale = Texts::pointsSale(p);
            // The sale text is appended the same way only when there is one.
            if (!sale.isEmpty()) shown.title += QStringLiteral("  ") + sale;
            shown.detail = Texts::ledgerTime(p.occurredAt);
            shown.figure = Texts::pointsDelta(p);
            shown.figureTone = Texts::pointsTone(p);
            shown.figureDetail = Texts::pointsBalance(p);
            return shown;
        },
        pointsList_));
    auto* pointsState = new ListStateView(pointsList_, points, points, ledgers_);
    pointsState->setEmptyText(CustomersScreenViewModel::kNoPointsActivity);
    pointsState->setEmptyIcon(LineIcons::sparkle(AppTheme::lightTheme().secondaryText));
    ledgers_->addWidget(pointsState);
    auto* ledgerCard = new QFrame(account);
    ledgerCard->setProperty("card", true);
    auto* ledgerColumn = new QVBoxLayout(ledgerCard);
    // The one-pixel margin keeps the ledger inside the card's outline.
    ledgerColumn->setContentsMargins(1, 1, 1, 1);
    ledgerColumn->addWidget(ledgers_);
    column->addWidget(ledgerCard, 1);

    pane_->addWidget(account);
    return pane_;
}

void CustomersScreen::render() {
    // Writing back only on a difference keeps the cursor in place while typing; setSearchText
    // returns early on equal text anyway.
    if (search_->text() != viewModel_->searchText()) search_->setText(viewModel_->searchText());
    list_->viewport()->update();
    const std::optional<Customer>& selected = viewModel_->selected();
    pane_->setCurrentIndex(selected ? 1 : 0);
    // With no selection the account widgets keep their last values while their page is hidden.
    if (!selected) return;
    const Customer& c = *selected;
    name_->setText(c.fullName);
    // A present but empty phone still shows its row; only a missing one hides it.
    phoneRow_->setVisible(c.phone.has_value());
    phone_->setText(c.phone.value_or(QString()));
    emailRow_->setVisible(c.email.has_value());
    email_->setText(c.email.value_or(QString()));
    // The repayment button follows the view model on every render, which is why the launcher holds
    // pane_ rather than this button.
    repay_->setEnabled(viewModel_->canRecordRepayment());
    debt_->setValue(Money::formatNaira(c.outstandingBalanceKobo), toneOf(Texts::debtTone(c)));
    limit_->setValue(Money::formatNaira(c.creditLimitKobo));
    available_->setValue(Money::formatNaira(Texts::availableCreditKobo(c)),
                         toneOf(Texts::availableCreditTone(c)));
    tier_->setValue(Texts::tierAndBalance(c));
    const bool points = viewModel_->ledger() == CustomersScreenViewModel::Ledger::points;
    // Both the chips and the ledger stack follow the view model's ledger, so each render puts them
    // back in step.
    ledgerChips_->setSelectedKey(points ? kPointsChip : kCreditChip);
    ledgers_->setCurrentIndex(points ? 1 : 0);
}

// The QPointer guards the awaits: if the page is destroyed while the dialog is open, the closed
// form is not saved.
QCoro::Task<> CustomersScreen::newCustomer() {
    QPointer<CustomersScreen> self(this);
    DialogHost* host = DialogHost::of(this);
    // Without a dialog host the action does nothing.
    if (!host) co_return;
    auto closed = host->show<CustomerForm>([](DialogResult<CustomerForm> result) {
        return customerDialog(CustomersScreenViewModel::newCustomerForm(), false, result);
    });
    std::optional<CustomerForm> form = co_await closed;
    // A missing form means the dialog was dismissed without saving.
    if (!self || !form) co_return;
    // No id means the form is stored as a new customer.
    auto saved = viewModel_->saveCustomer(std::move(*form), std::nullopt);
    co_await saved;
}

QCoro::Task<> CustomersScreen::editCustomer() {
    QPointer<CustomersScreen> self(this);
    DialogHost* host = DialogHost::of(this);
    const std::optional<CustomerForm> filled = viewModel_->editForm();
    // Nothing is opened when there is no host or the view model offers no form to edit.
    if (!host || !filled) co_return;
    // The id is taken before the dialog opens, so a selection change while it is open does not
    // move the save to another customer.
    const QString id = viewModel_->selected()->id;
    auto closed = host->show<CustomerForm>([filled](DialogResult<CustomerForm> result) {
        return customerDialog(*filled, true, result);
    });
    std::optional<CustomerForm> form = co_await closed;
    if (!self || !form) co_return;
    auto saved = viewModel_->saveCustomer(std::move(*form), id);
    co_await saved;
}

QCoro::Task<> CustomersScreen::recordRepayment() {
    QPointer<CustomersScreen> self(this);
    DialogHost* host = DialogHost::of(this);
    const std::optional<RepaymentForm> proposed = viewModel_->repaymentForm();
    if (!host || !proposed) co_return;
    // The title and the formatted debt are captured now and shown unchanged while the dialog is
    // open.
    const QString title = viewModel_->repaymentTitle();
    const QString debt = Money::formatNaira(viewModel_->selected()->outstandingBalanceKobo);
    auto closed =
        host->show<RepaymentForm>([title, debt, proposed](DialogResult<RepaymentForm> result) {
            return repaymentDialog(title, debt, *proposed, result);
        });
    std::optional<RepaymentForm> form = co_await closed;
    if (!self || !form) co_return;
    auto recorded = viewModel_->recordRepayment(std::move(*form));
    // Awaiting the recording keeps the launcher holding the pane until the repayment has been
    // stored or has failed.
    co_await recorded;
}

}  // namespace quillo
