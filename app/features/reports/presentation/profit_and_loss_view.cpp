/*
 * Builds the profit and loss tab: a row of figure cards, then an income statement section whose
 * rows are followed by a shaded box of tax liability rows. All rows and figures come from
 * ReportTabModel. setReport clears the column first, so it can be rerun for each report.
 */
#include "features/reports/presentation/profit_and_loss_view.h"

#include "core/widgets/figure_card.h"

#include <QFrame>
#include <QVBoxLayout>

namespace quillo {

ProfitAndLossView::ProfitAndLossView(QWidget* parent)
    : ReportTabPage(QStringLiteral("profitAndLossView"), parent) {}

void ProfitAndLossView::setReport(const ProfitAndLossReport& report) {
    clear(column());
    const std::vector<ReportFigure> figures = ReportTabModel::profitAndLossCards(report);
    const std::vector<FigureCard*> cards =
        addCardRow(QStringLiteral("profitCard"), static_cast<int>(figures.size()));
    for (std::size_t i = 0; i < figures.size(); ++i) showFigure(cards[i], figures[i]);

    QVBoxLayout* body = nullptr;
    QFrame* statement =
        addSection(QStringLiteral("incomeStatement"),
                   QStringLiteral("Profit & Loss Statement (Income Statement)"), {}, &body);
    for (const ReportFigure& row : ReportTabModel::statement(report))
        body->addWidget(figureRow(row, statement));

    // The tax collected is not the shop's money: it sits apart, shaded.
    auto* taxBox = new QFrame(statement);
    taxBox->setObjectName(QStringLiteral("taxLiability"));
    taxBox->setAutoFillBackground(true);
    QPalette shade = taxBox->palette();
    // The box takes this view's AlternateBase colour as its own Window colour;
    // setAutoFillBackground above makes it paint that colour.
    shade.setColor(QPalette::Window, palette().color(QPalette::AlternateBase));
    taxBox->setPalette(shade);
    auto* tax = new QVBoxLayout(taxBox);
    tax->setContentsMargins(12, 10, 12, 10);
    for (const ReportFigure& row : ReportTabModel::taxLiability(report))
        tax->addWidget(figureRow(row, taxBox));
    // The gap and the shaded box come after every statement row, so the tax lines read as separate
    // from the profit figures.
    body->addSpacing(8);
    body->addWidget(taxBox);
    column()->addWidget(statement);
    column()->addStretch(1);
}

}  // namespace quillo
