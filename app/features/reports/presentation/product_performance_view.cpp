/*
 * Fills the product performance tab. setProducts clears the page and shows either a no-products
 * message or a ranked table from ReportTabModel::productPerformance. It resets table_ first, so
 * table() is null whenever the message is showing.
 */
#include "features/reports/presentation/product_performance_view.h"

#include "features/reports/presentation/report_table_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

ProductPerformanceView::ProductPerformanceView(QWidget* parent)
    : ReportTabPage(QStringLiteral("productPerformanceView"), parent) {}

void ProductPerformanceView::setProducts(const std::vector<ProductSalesMetric>& products) {
    clear(column());
    table_ = nullptr;
    if (products.empty()) {
        column()->addWidget(
            emptyText(QStringLiteral("noProducts"), ReportTabModel::kNoProducts, content()));
    } else {
        table_ = new ReportTableView(QStringLiteral("productPerformanceTable"), content());
        table_->setAccessibleName(QStringLiteral("Best-selling products"));
        table_->setTable(ReportTabModel::productPerformance(products));
        column()->addWidget(table_);
    }
    // The stretch is added in both cases, which keeps the content pinned to the top.
    column()->addStretch(1);
}

}  // namespace quillo
