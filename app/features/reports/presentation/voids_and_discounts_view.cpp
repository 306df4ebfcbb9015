/*
 * Rebuilds the "Voids & Discounts" tab from scratch each time setData is called. It clears the
 * column, adds a row of figure cards, then three titled sections that each show either a table or
 * a short empty text, and ends with a stretch. ReportTabModel turns the raw voids and discounted
 * sales into the cards and tables, and ReportTabPage supplies the column and the section helpers.
 */
#include "features/reports/presentation/voids_and_discounts_view.h"

#include "core/widgets/figure_card.h"
#include "features/reports/presentation/report_table_view.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

VoidsAndDiscountsView::VoidsAndDiscountsView(QWidget* parent)
    : ReportTabPage(QStringLiteral("voidsAndDiscountsView"), parent) {}

void VoidsAndDiscountsView::setData(const std::vector<CartVoidEntry>& voids,
                                    const std::vector<Sale>& discounted) {
    // Clearing first means that repeated setData calls replace the tab's content instead of adding
    // to it.
    clear(column());
    const std::vector<ReportFigure> figures = ReportTabModel::voidCards(voids, discounted);
    // One card per figure; cards[i] is filled from figures[i] by index.
    const std::vector<FigureCard*> cards =
        addCardRow(QStringLiteral("voidCard"), static_cast<int>(figures.size()));
    for (std::size_t i = 0; i < figures.size(); ++i) showFigure(cards[i], figures[i]);

    addTableSection(QStringLiteral("voidsByStaff"), QStringLiteral("Voids by staff"),
                    QStringLiteral("Who removed items from carts before payment."),
                    ReportTabModel::voidsByStaff(voids), ReportTabModel::kNoVoids);
    addTableSection(
        QStringLiteral("voidLog"), QStringLiteral("Void log"),
        QStringLiteral("Every removal, newest first. Values are at the shelf price then."),
        ReportTabModel::voidLog(voids), ReportTabModel::kNoVoids);
    addTableSection(QStringLiteral("discountedSales"), QStringLiteral("Discounted sales"),
                    QStringLiteral("Sales completed with a discount, manual or promotional."),
                    ReportTabModel::discountedSales(discounted),
                    ReportTabModel::kNoDiscountedSales);
    // The stretch keeps the sections at the top when they are shorter than the page.
    column()->addStretch(1);
}

void VoidsAndDiscountsView::addTableSection(const QString& name, const QString& title,
                                            const QString& subtitle, ReportTable table,
                                            const QString& empty) {
    // addSection sets body through its out parameter. Object names come from name plus a suffix:
    // for example, voidLog gives voidLogSection, voidLogEmpty or voidLogTable.
    QVBoxLayout* body = nullptr;
    QFrame* section = addSection(name + QStringLiteral("Section"), title, subtitle, &body);
    // A table with no rows shows the given empty text instead of a header-only table.
    if (table.rows.empty()) {
        body->addWidget(emptyText(name + QStringLiteral("Empty"), empty, section));
    } else {
        auto* view = new ReportTableView(name + QStringLiteral("Table"), section);
        // The table's accessible name is the section title.
        view->setAccessibleName(title);
        view->setTable(std::move(table));
        body->addWidget(view);
    }
    column()->addWidget(section);
}

}  // namespace quillo
