#pragma once

#include "features/reports/presentation/report_tab_page.h"

namespace quillo {

class ReportTableView;

// Tab "Product Performance": the best sellers of the range, ranked.
class ProductPerformanceView : public ReportTabPage {
    Q_OBJECT
public:
    explicit ProductPerformanceView(QWidget* parent = nullptr);
    void setProducts(const std::vector<ProductSalesMetric>& products);
    // Null while there are no products.
    ReportTableView* table() const { return table_; }

private:
    ReportTableView* table_ = nullptr;
};

}  // namespace quillo
