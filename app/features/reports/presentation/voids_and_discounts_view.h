#pragma once

#include "features/reports/presentation/report_tab_page.h"

namespace quillo {

// Tab "Voids & Discounts": what left carts before payment, by whom, and the sales sold for less.
class VoidsAndDiscountsView : public ReportTabPage {
    Q_OBJECT
public:
    explicit VoidsAndDiscountsView(QWidget* parent = nullptr);
    void setData(const std::vector<CartVoidEntry>& voids, const std::vector<Sale>& discounted);

private:
    void addTableSection(const QString& name, const QString& title, const QString& subtitle,
                         ReportTable table, const QString& empty);
};

}  // namespace quillo
