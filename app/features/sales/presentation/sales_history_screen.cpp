#include "features/sales/presentation/sales_history_screen.h"

#include "core/domain/money.h"
#include "core/models/live_list_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/row_list_view.h"
#include "features/sales/presentation/process_return_entry.h"
#include "features/sales/presentation/receipt_screen.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::label;

constexpr int kSaleRowHeight = 92;
constexpr int kReturnRowHeight = 84;
const QString kProcessReturn = QStringLiteral("Process Return");

// The card of one sale, inset from the row's edges.
QRect cardRect(const QRect& row) {
    return row.adjusted(0, 4, 0, -4);
}

QRect returnIconRect(const QRect& row) {
    const QRect card = cardRect(row);
    return QRect(card.right() - 16 - 36, card.center().y() - 18, 36, 36);
}

QRect viewReceiptRect(const QRect& row) {
    const QRect icon = returnIconRect(row);
    return QRect(icon.left() - 12 - 124, icon.center().y() - 16, 124, 32);
}

QFont scaled(const QFont& base, qreal factor, bool bold) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

// A rounded tag in a tint of its colour; returns where it ended.
int drawTag(QPainter* painter, const QFont& font, int left, int top, const QString& text,
            const QColor& colour) {
    const QFontMetrics metrics(font);
    const QRect tag(left, top, metrics.horizontalAdvance(text) + 16, 20);
    QColor tint = colour;
    tint.setAlpha(36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(tag, 10, 10);
    painter->setPen(colour.darker(120));
    painter->setFont(font);
    painter->drawText(tag, Qt::AlignCenter, text);
    return tag.right();
}

void drawCard(QPainter* painter, const QRect& card, const AppTheme& theme) {
    painter->setPen(theme.border);
    painter->setBrush(theme.surface);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// One sale per row, painted as a card: number, tags and time on the left; total, "View Receipt"
// and the return icon on the right. A press anywhere but the icon opens the receipt.
class SaleDelegate : public QStyledItemDelegate {
public:
    SaleDelegate(const LiveListModel<Sale>* rows, std::function<void(int)> open,
                 std::function<void(int)> startReturn, QObject* parent)
        : QStyledItemDelegate(parent),
          rows_(rows),
          open_(std::move(open)),
          startReturn_(std::move(startReturn)) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kSaleRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const Sale& sale = rows_->rowAt(index.row());
        const QRect card = cardRect(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        drawCard(painter, card, theme);

        const QFont bold = scaled(option.font, 1.1, true);
        const QFont small = scaled(option.font, 0.85, true);
        const int left = card.left() + 18;
        painter->setFont(bold);
        painter->setPen(theme.text);
        const int numberWidth = QFontMetrics(bold).horizontalAdvance(sale.receiptNumber);
        painter->drawText(QRect(left, card.top() + 14, numberWidth, 24),
                          Qt::AlignLeft | Qt::AlignVCenter, sale.receiptNumber);
        int tagLeft = left + numberWidth + 10;
        tagLeft = drawTag(painter, small, tagLeft, card.top() + 16,
                          SalesHistoryViewModel::paymentTag(sale), theme.primary) +
                  8;
        if (const auto customer = SalesHistoryViewModel::customerTag(sale))
            drawTag(painter, small, tagLeft, card.top() + 16, *customer, theme.success);

        painter->setFont(option.font);
        painter->setPen(theme.hint);
        painter->drawText(QRect(left, card.top() + 46, 320, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          SalesHistoryViewModel::completedText(sale));

        const QRect view = viewReceiptRect(option.rect);
        painter->setFont(bold);
        painter->setPen(theme.text);
        painter->drawText(QRect(view.left() - 20 - 220, card.top(), 220, card.height()),
                          Qt::AlignRight | Qt::AlignVCenter, Money::formatNaira(sale.totalKobo));

        painter->setFont(scaled(option.font, 1.0, true));
        painter->setPen(theme.primary);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(view).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->drawText(view, Qt::AlignCenter, QStringLiteral("View Receipt"));

        const QRect icon = returnIconRect(option.rect);
        LineIcons::undo(theme.error).paint(painter, icon.adjusted(7, 7, -7, -7));
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        if (returnIconRect(option.rect).contains(mouse->position().toPoint()))
            startReturn_(index.row());
        else
            open_(index.row());
        return true;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip &&
            returnIconRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), kProcessReturn, view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    const LiveListModel<Sale>* rows_;
    std::function<void(int)> open_;
    std::function<void(int)> startReturn_;
};

QColor refundColour(RefundMethod method, const AppTheme& theme) {
    switch (method) {
        case RefundMethod::cash:
            return theme.success;
        case RefundMethod::storeCredit:
            return theme.primary;
        case RefundMethod::cardReversal:
            return theme.warning;
    }
    return theme.hint;
}

// One return per row: number, refund tag and reference line on the left; refund and a chevron
// on the right.
class ReturnDelegate : public QStyledItemDelegate {
public:
    ReturnDelegate(const LiveListModel<ReturnRecord>* rows, QObject* parent)
        : QStyledItemDelegate(parent), rows_(rows) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kReturnRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const ReturnRecord& record = rows_->rowAt(index.row());
        const QRect card = cardRect(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        drawCard(painter, card, theme);

        const QFont bold = scaled(option.font, 1.1, true);
        const int left = card.left() + 18;
        painter->setFont(bold);
        painter->setPen(theme.text);
        const int numberWidth = QFontMetrics(bold).horizontalAdvance(record.returnNumber);
        painter->drawText(QRect(left, card.top() + 12, numberWidth, 24),
                          Qt::AlignLeft | Qt::AlignVCenter, record.returnNumber);
        drawTag(painter, scaled(option.font, 0.85, true), left + numberWidth + 10, card.top() + 14,
                record.refundMethod.label(), refundColour(record.refundMethod, theme));

        const QRect chevron(card.right() - 16 - 24, card.center().y() - 12, 24, 24);
        painter->setFont(bold);
        painter->setPen(theme.error);
        painter->drawText(QRect(chevron.left() - 12 - 200, card.top(), 200, card.height()),
                          Qt::AlignRight | Qt::AlignVCenter,
                          Money::formatNaira(record.totalRefundKobo));
        LineIcons::chevronRight(theme.hint).paint(painter, chevron);

        painter->setFont(option.font);
        painter->setPen(theme.hint);
        painter->drawText(QRect(left, card.top() + 42, chevron.left() - 240 - left, 22),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          SalesHistoryViewModel::returnDetail(record));
        painter->restore();
    }

private:
    const LiveListModel<ReturnRecord>* rows_;
};

QListView* listView(const QString& name, const QString& accessible, QAbstractItemModel* model,
                    QWidget* parent) {
    QListView* view = makeRowListView(name, accessible, model, parent);
    // Every row of a list has one height: the view need not measure 100,000 of them.
    view->setUniformItemSizes(true);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    view->setMouseTracking(true);
    return view;
}

QWidget* centred(QWidget* parent, const QList<QWidget*>& widgets) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    for (QWidget* widget : widgets) column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* loadingPage(const QString& name, QWidget* parent) {
    auto* spinner = new ProgressSpinner(40, 4);
    spinner->setColor(AppTheme::lightTheme().primary);
    spinner->setAccessibleName(QStringLiteral("Loading"));
    QWidget* page = centred(parent, {spinner});
    page->setObjectName(name);
    return page;
}

QWidget* emptyPage(const QString& name, const QString& title, const QString& hint,
                   QWidget* parent) {
    auto* heading = label(title, QStringLiteral("state"), nullptr);
    auto* detail = label(hint, QStringLiteral("hint"), nullptr);
    QWidget* page = centred(parent, {heading, detail});
    page->setObjectName(name);
    return page;
}

// A key figure: caption over its value.
QFrame* figureCard(const QString& caption, const QString& name, QLabel** value, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 14, 18, 14);
    column->addWidget(label(caption, QStringLiteral("hint"), card));
    *value = label({}, QStringLiteral("title"), card);
    (*value)->setObjectName(name);
    (*value)->setAccessibleName(caption);
    column->addWidget(*value);
    return card;
}

void showPage(QStackedWidget* stack, SalesHistoryViewModel::TabState state) {
    stack->setCurrentIndex(int(state));
}

}  // namespace

SalesHistoryScreen::SalesHistoryScreen(SalesRepository& sales, ReturnsRepository& returns,
                                       std::optional<QString> openShiftId,
                                       std::optional<QString> staffName, bool showProcessReturn,
                                       QWidget* parent, ConfigLoader configLoader)
    : PageFrame(QStringLiteral("Sales & Returns Hub"), nullptr, parent),
      viewModel_(new SalesHistoryViewModel(sales, returns, std::move(openShiftId),
                                           std::move(staffName), showProcessReturn, this)),
      configLoader_(std::move(configLoader)) {
    setObjectName(QStringLiteral("salesHistoryScreen"));
    setAccessibleName(QStringLiteral("Sales & Returns Hub"));
    if (showProcessReturn) {
        auto* startReturn = new QPushButton(kProcessReturn, this);
        startReturn->setObjectName(QStringLiteral("historyProcessReturn"));
        startReturn->setProperty("variant", QStringLiteral("filled"));
        startReturn->setIcon(LineIcons::undo(Qt::white));
        connect(startReturn, &QPushButton::clicked, this, [this] { processReturn(std::nullopt); });
        addAction(startReturn);
    }
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("salesHistoryTabs"));
    tabs_->addTab(buildSalesTab(), QStringLiteral("Completed Sales"));
    // "&&" shows one ampersand instead of marking a shortcut key.
    tabs_->addTab(buildReturnsTab(), QStringLiteral("Returns && Credit Notes"));
    setBody(tabs_);

    connect(viewModel_, &SalesHistoryViewModel::changed, this, &SalesHistoryScreen::render);
    render();
    viewModel_->start();
}

SalesHistoryScreen::~SalesHistoryScreen() = default;

QWidget* SalesHistoryScreen::buildSalesTab() {
    salesStack_ = new QStackedWidget;
    salesStack_->setObjectName(QStringLiteral("salesState"));
    salesStack_->addWidget(loadingPage(QStringLiteral("salesLoading"), salesStack_));
    salesStack_->addWidget(
        emptyPage(QStringLiteral("salesEmpty"), QStringLiteral("No completed sales yet"),
                  QStringLiteral("Completed sales and receipts will appear here."), salesStack_));

    auto* page = new QWidget(salesStack_);
    page->setObjectName(QStringLiteral("salesList"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(12);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    figures->addWidget(figureCard(QStringLiteral("Total Revenue"), QStringLiteral("totalRevenue"),
                                  &revenue_, page));
    figures->addWidget(figureCard(QStringLiteral("Transactions"),
                                  QStringLiteral("transactionCount"), &transactions_, page));
    figures->addWidget(figureCard(QStringLiteral("Average Basket"), QStringLiteral("averageBasket"),
                                  &average_, page));
    column->addLayout(figures);
    auto* headingRow = new QHBoxLayout;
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
    salesList_->setItemDelegate(new SaleDelegate(
        rows, [this](int row) { openReceipt(row); },
        [this](int row) { processReturn(viewModel_->sales()->rowAt(row).receiptNumber); },
        salesList_));
    connect(salesList_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) openReceipt(index.row());
    });
    column->addWidget(salesList_, 1);
    salesStack_->addWidget(page);
    return salesStack_;
}

QWidget* SalesHistoryScreen::buildReturnsTab() {
    returnsStack_ = new QStackedWidget;
    returnsStack_->setObjectName(QStringLiteral("returnsState"));
    returnsStack_->addWidget(loadingPage(QStringLiteral("returnsLoading"), returnsStack_));
    returnsStack_->addWidget(emptyPage(
        QStringLiteral("returnsEmpty"), QStringLiteral("No returns or credit notes issued yet."),
        QStringLiteral("Use the \"Process Return\" button above to initiate an item return."),
        returnsStack_));
    auto* page = new QWidget(returnsStack_);
    page->setObjectName(QStringLiteral("returnsList"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 0);
    LiveListModel<ReturnRecord>* rows = viewModel_->returns();
    returnsList_ = listView(QStringLiteral("returnList"),
                            QStringLiteral("Returns and credit notes"), rows, page);
    returnsList_->setItemDelegate(new ReturnDelegate(rows, returnsList_));
    connect(returnsList_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openCreditNote(index.row());
    });
    column->addWidget(returnsList_, 1);
    returnsStack_->addWidget(page);
    return returnsStack_;
}

void SalesHistoryScreen::render() {
    const SalesHistoryViewModel& vm = *viewModel_;
    showPage(salesStack_, vm.salesState());
    showPage(returnsStack_, vm.returnsState());
    const SalesHistoryViewModel::Figures& figures = vm.figures();
    revenue_->setText(figures.totalRevenue);
    transactions_->setText(figures.transactions);
    average_->setText(figures.averageBasket);
    heading_->setText(figures.heading);
}

void SalesHistoryScreen::openReceipt(int row) {
    PageNavigator* navigator = PageNavigator::of(this);
    // A second press before the receipt showed finds it on top already.
    if (!navigator || !navigator->isTopmost(this)) return;
    const SalesHistoryViewModel& vm = *viewModel_;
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
    ProcessReturnEntry::openCreditNote(this, viewModel_->returns()->rowAt(row).returnNumber);
}

}  // namespace quillo
