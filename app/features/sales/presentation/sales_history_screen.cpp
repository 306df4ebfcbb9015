/*
 * Builds the sales and returns hub: a tab widget holding a sales tab, with three figure cards, a
 * heading and a list of sale cards, and a returns tab with a list of return cards. Each tab is a
 * ListStateView that wraps its page and supplies an empty page and a retry action. The view model
 * owns both live models; the screen connects its changed signal to render before calling start, so
 * every later update refreshes the figures. Pressing a sale pushes a receipt screen; the return
 * icon, its overlay button and the header action open the return entry, and pressing a return
 * opens its credit note.
 */
#include "features/sales/presentation/sales_history_screen.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_button.h"
#include "core/widgets/row_list_view.h"
#include "features/sales/presentation/process_return_entry.h"
#include "features/sales/presentation/receipt_screen.h"
#include "features/sales/presentation/return_delegate.h"
#include "features/sales/presentation/sale_delegate.h"
#include "features/sales/presentation/sales_history_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::label;
using sales_history_card_parts::kProcessReturn;

QListView* listView(const QString& name, const QString& accessible, QAbstractItemModel* model,
                    QWidget* parent) {
    QListView* view = makeRowListView(name, accessible, model, parent);
    // Every row of a list has one height: the view need not measure 100,000 of them.
    view->setUniformItemSizes(true);
    view->setProperty("cards", true);
    view->setMouseTracking(true);
    return view;
}

// Equal stretches above and below, with each widget centred horizontally, put the group in the
// middle of the page.
QWidget* centred(QWidget* parent, const QList<QWidget*>& widgets) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    for (QWidget* widget : widgets) column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

// The widgets are made without a parent; adding them to the layout in centred reparents them to
// the page.
QWidget* emptyPage(const QString& name, const QIcon& icon, const QString& title,
                   const QString& hint, QWidget* parent) {
    QLabel* picture = form_parts::iconLabel(icon, 48, nullptr);
    auto* heading = label(title, QStringLiteral("state"), nullptr);
    auto* detail = label(hint, QStringLiteral("hint"), nullptr);
    QWidget* page = centred(parent, {picture, heading, detail});
    page->setObjectName(name);
    return page;
}

}  // namespace

// The view model is parented to the screen and is deleted with it; the configuration loader is
// moved out of services and kept for the receipts this screen opens.
SalesHistoryScreen::SalesHistoryScreen(Services services, std::optional<QString> openShiftId,
                                       std::optional<QString> staffName, bool showProcessReturn,
                                       QWidget* parent)
    : PageFrame(QStringLiteral("Sales & Returns Hub"), nullptr, parent),
      viewModel_(new SalesHistoryViewModel(services.sales, services.returns, std::move(openShiftId),
                                           std::move(staffName), showProcessReturn, this)),
      configLoader_(std::move(services.configLoader)) {
    setObjectName(QStringLiteral("salesHistoryScreen"));
    setAccessibleName(QStringLiteral("Sales & Returns Hub"));
    if (showProcessReturn) {
        auto* startReturn = new QPushButton(kProcessReturn, this);
        startReturn->setObjectName(QStringLiteral("historyProcessReturn"));
        startReturn->setProperty("variant", QStringLiteral("filled"));
        startReturn->setIcon(LineIcons::undo(AppTheme::lightTheme().onFill));
        // nullopt opens the return entry with no receipt filled in.
        connect(startReturn, &QPushButton::clicked, this, [this] { processReturn(std::nullopt); });
        addAction(startReturn);
    }
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("salesHistoryTabs"));
    tabs_->addTab(buildSalesTab(), QStringLiteral("Completed Sales"));
    // "&&" shows one ampersand instead of marking a shortcut key.
    tabs_->addTab(buildReturnsTab(), QStringLiteral("Returns && Credit Notes"));
    setBody(tabs_);

    // Connecting before start means every change the models report once they listen reaches
    // render. The first render shows the zero figures the view model was built with.
    connect(viewModel_, &SalesHistoryViewModel::changed, this, &SalesHistoryScreen::render);
    render();
    viewModel_->start();
}

SalesHistoryScreen::~SalesHistoryScreen() = default;

QWidget* SalesHistoryScreen::buildSalesTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("salesList"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(12);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    revenue_ =
        new FigureCard(QStringLiteral("totalRevenue"), QStringLiteral("Total Revenue"), page);
    transactions_ =
        new FigureCard(QStringLiteral("transactionCount"), QStringLiteral("Transactions"), page);
    average_ =
        new FigureCard(QStringLiteral("averageBasket"), QStringLiteral("Average Basket"), page);
    // Stretch factor 1 on each card gives the three cards equal widths.
    for (FigureCard* card : {revenue_, transactions_, average_}) figures->addWidget(card, 1);
    column->addLayout(figures);
    auto* headingRow = new QHBoxLayout;
    // Starts empty; render fills it from the view model's figures.
    heading_ = label({}, QStringLiteral("body"), page);
    heading_->setObjectName(QStringLiteral("historyHeading"));
    heading_->setAccessibleName(QStringLiteral("Transaction history"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    headingRow->addWidget(heading_);
    headingRow->addStretch(1);
    headingRow->addWidget(
        label(QStringLiteral("Tap any transaction or \"View Receipt\" to inspect thermal slip"),
              QStringLiteral("hint"), page));
    column->addLayout(headingRow);

    LiveListModel<Sale>* rows = viewModel_->sales();
    salesList_ =
        listView(QStringLiteral("saleList"), QStringLiteral("Completed sales"), rows, page);
    // The delegate is parented to the list and deleted with it. The return callback looks up the
    // receipt number when the press happens, so it uses the row's current sale.
    salesList_->setItemDelegate(new SaleDelegate(
        rows, [this](int row) { openReceipt(row); },
        [this](int row) { processReturn(viewModel_->sales()->rowAt(row).receiptNumber); },
        salesList_));
    // Activation also covers the keyboard, so Enter on a selected sale opens its receipt as a
    // click does.
    connect(salesList_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) openReceipt(index.row());
    });
    // The painted return icon of the sale in hand is a real button, for Tab and screen readers;
    // as the theme's icon buttons go, a little larger than the icon's painted square.
    auto* returnRow = new RowButton(
        sales_history_card_parts::kProcessReturn, salesList_,
        [](const QModelIndex& index, const QRect& row) {
            return index.isValid() ? SaleDelegate::returnIconRect(row).adjusted(-2, -2, 2, 2)
                                   : QRect();
        },
        [this](const QModelIndex& index) {
            return viewModel_->sales()->rowAt(index.row()).receiptNumber;
        });
    returnRow->setObjectName(QStringLiteral("saleReturnRow"));
    // The text is cleared so only the icon shows; the tooltip carries the label instead.
    returnRow->setText(QString());
    returnRow->setToolTip(sales_history_card_parts::kProcessReturn);
    returnRow->setProperty("variant", QStringLiteral("icon"));
    returnRow->setIcon(LineIcons::undo(AppTheme::lightTheme().error));
    returnRow->setIconSize(QSize(22, 22));
    // Takes the same path as the delegate's return callback, with the receipt number of the row
    // pressed.
    connect(returnRow, &RowButton::pressedOn, this, [this](const QModelIndex& index) {
        processReturn(viewModel_->sales()->rowAt(index.row()).receiptNumber);
    });
    column->addWidget(salesList_, 1);
    // The state view, not page, is returned as the tab, so it wraps the list page.
    salesState_ = new ListStateView(page, rows, rows);
    salesState_->setObjectName(QStringLiteral("salesState"));
    salesState_->setEmptyWidget(emptyPage(
        QStringLiteral("salesEmpty"), LineIcons::receipt(AppTheme::lightTheme().secondaryText),
        QStringLiteral("No completed sales yet"),
        QStringLiteral("Completed sales and receipts will appear here."), salesState_));
    // start attaches both models to their repository streams, so a retry from either tab restarts
    // both lists.
    salesState_->setRetry([this] { viewModel_->start(); });
    return salesState_;
}

QWidget* SalesHistoryScreen::buildReturnsTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("returnsList"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 0);
    LiveListModel<ReturnRecord>* rows = viewModel_->returns();
    returnsList_ = listView(QStringLiteral("returnList"),
                            QStringLiteral("Returns and credit notes"), rows, page);
    returnsList_->setItemDelegate(new ReturnDelegate(rows, returnsList_));
    // Unlike the sales list, this list reacts only to clicked, not to activated.
    connect(returnsList_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openCreditNote(index.row());
    });
    column->addWidget(returnsList_, 1);
    returnsState_ = new ListStateView(page, rows, rows);
    returnsState_->setObjectName(QStringLiteral("returnsState"));
    returnsState_->setEmptyWidget(emptyPage(
        QStringLiteral("returnsEmpty"), LineIcons::undo(AppTheme::lightTheme().secondaryText),
        QStringLiteral("No returns or credit notes issued yet."),
        QStringLiteral("Use the \"Process Return\" button above to initiate an item return."),
        returnsState_));
    // The retry restarts both lists here too, as on the sales tab.
    returnsState_->setRetry([this] { viewModel_->start(); });
    return returnsState_;
}

// Only copies the preformatted strings; all arithmetic happens in the view model on each change.
void SalesHistoryScreen::render() {
    const SalesHistoryViewModel& vm = *viewModel_;
    const SalesHistoryViewModel::Figures& figures = vm.figures();
    revenue_->setValue(figures.totalRevenue);
    transactions_->setValue(figures.transactions);
    average_->setValue(figures.averageBasket);
    heading_->setText(figures.heading);
}

void SalesHistoryScreen::openReceipt(int row) {
    PageNavigator* navigator = PageNavigator::of(this);
    // A second press before the receipt showed finds it on top already.
    if (!navigator || !navigator->isTopmost(this)) return;
    const SalesHistoryViewModel& vm = *viewModel_;
    // The receipt screen gets the same repositories, configuration loader, shift, staff name and
    // returns flag. The sale's id is looked up by row at the moment of the press.
    navigator->push(new ReceiptScreen({.sales = vm.salesRepository(),
                                       .returns = vm.returnsRepository(),
                                       .configLoader = configLoader_},
                                      vm.sales()->rowAt(row).id, vm.openShiftId(), vm.staffName(),
                                      vm.showProcessReturn()));
}

void SalesHistoryScreen::processReturn(std::optional<QString> receiptNumber) {
    ProcessReturnEntry::open(this, viewModel_->returnsRepository(), std::move(receiptNumber),
                             viewModel_->openShiftId(), viewModel_->staffName());
}

void SalesHistoryScreen::openCreditNote(int row) {
    // The row's full return record is passed, not just its number.
    ProcessReturnEntry::openCreditNote(this, viewModel_->returns()->rowAt(row));
}

}  // namespace quillo
