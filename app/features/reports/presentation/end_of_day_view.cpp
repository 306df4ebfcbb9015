/*
 * Builds the end-of-day tab from an EndOfDayReport: a row of figure cards, then two side-by-side
 * sections. One holds the payment methods with a share bar each plus the sales totals; the other
 * holds the cash drawer reconciliation under a status badge. Every text, tone and row comes from
 * ReportTabModel, and this file only lays them out. setReport clears the column first, so it can
 * run again for each new report; ShareBar is a local widget that paints one method's percentage as
 * a filled track.
 */
#include "features/reports/presentation/end_of_day_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/figure_card.h"
#include "core/widgets/form_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

// A thin bar filled to a share of 100.
class ShareBar : public QWidget {
public:
    // Fixed at 8 pixels high but free to stretch across the row's width.
    ShareBar(double share, QWidget* parent) : QWidget(parent), share_(share) {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppTheme& theme = AppTheme::lightTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.border);
        p.drawRoundedRect(rect(), 4, 4);
        // share_ is a percentage of the bar's width: 25 on a 200-pixel bar fills 50 pixels. Values
        // below 0 or above 100 are clamped first.
        const double filled = std::clamp(share_, 0.0, 100.0) / 100.0 * width();
        // A zero or negative share leaves only the grey track.
        if (filled <= 0) return;
        p.setBrush(theme.primary);
        // A small positive share still draws at least 8 pixels wide, so 1% of a 200-pixel bar (2
        // pixels) shows as an 8-pixel pill rather than a sliver.
        p.drawRoundedRect(QRectF(0, 0, std::max(filled, 8.0), height()), 4, 4);
    }

private:
    double share_;
};

}  // namespace

EndOfDayView::EndOfDayView(QWidget* parent)
    : ReportTabPage(QStringLiteral("endOfDayView"), parent) {}

void EndOfDayView::setReport(const EndOfDayReport& report) {
    clear(column());
    const std::vector<ReportFigure> figures = ReportTabModel::endOfDayCards(report);
    const std::vector<FigureCard*> cards =
        addCardRow(QStringLiteral("endOfDayCard"), static_cast<int>(figures.size()));
    // addCardRow was asked for exactly figures.size() cards, so cards and figures share the same
    // indexes.
    for (std::size_t i = 0; i < figures.size(); ++i) showFigure(cards[i], figures[i]);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(16);

    QVBoxLayout* payments = nullptr;
    QFrame* paymentCard = addSection(QStringLiteral("paymentBreakdown"),
                                     QStringLiteral("Payment Method Breakdown"), {}, &payments);
    const std::vector<PaymentShare> shares = ReportTabModel::paymentShares(report);
    // With no payment totals the section shows a message instead of method rows, but the sales
    // totals below are still added.
    if (shares.empty())
        payments->addWidget(emptyText(QStringLiteral("noTransactions"),
                                      ReportTabModel::kNoTransactions, paymentCard));
    for (const PaymentShare& share : shares) {
        auto* row = new QHBoxLayout;
        auto* method = form_parts::label(share.method, {}, paymentCard);
        QFont bold = method->font();
        bold.setBold(true);
        method->setFont(bold);
        row->addWidget(method, 1);
        auto* amount = form_parts::label(share.amount, {}, paymentCard);
        // Named after the upper-cased method, for example share_CASH, so each amount label can be
        // found by name.
        amount->setObjectName(QStringLiteral("share_") + share.method);
        row->addWidget(amount);
        payments->addLayout(row);
        payments->addWidget(new ShareBar(share.share, paymentCard));
    }
    std::vector<ReportFigure> totals = ReportTabModel::salesTotals(report);
    // salesTotals always returns at least two rows, so front() exists; the rule separates the
    // totals from the method rows above them.
    totals.front().dividerAbove = true;
    for (const ReportFigure& total : totals) payments->addWidget(figureRow(total, paymentCard));
    payments->addStretch(1);
    pair->addWidget(paymentCard, 1);

    QVBoxLayout* drawer = nullptr;
    QFrame* drawerCard = addSection(QStringLiteral("cashReconciliation"),
                                    QStringLiteral("Cash Drawer Reconciliation"), {}, &drawer);
    const ReportFigure badge = ReportTabModel::reconciliationBadge(report);
    auto* badgeLabel = form_parts::label(badge.label, {}, drawerCard);
    badgeLabel->setObjectName(QStringLiteral("reconciliationBadge"));
    QFont badgeFont = badgeLabel->font();
    badgeFont.setBold(true);
    badgeFont.setPixelSize(12);
    badgeLabel->setFont(badgeFont);
    form_parts::setInk(badgeLabel, badge.tone);
    drawer->addWidget(badgeLabel);
    for (const ReportFigure& row : ReportTabModel::reconciliation(report))
        drawer->addWidget(figureRow(row, drawerCard));
    drawer->addStretch(1);
    pair->addWidget(drawerCard, 1);

    // Both sections were added with stretch 1, so they split the row's width equally.
    column()->addLayout(pair);
    column()->addStretch(1);
}

}  // namespace quillo
