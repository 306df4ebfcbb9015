#pragma once

#include "features/reports/presentation/report_tab_page.h"

namespace quillo {

// Tab "Profit & Loss": four figures, the income statement and the tax the shop holds for the
// state.
class ProfitAndLossView : public ReportTabPage {
    Q_OBJECT
public:
    explicit ProfitAndLossView(QWidget* parent = nullptr);
    void setReport(const ProfitAndLossReport& report);
};

}  // namespace quillo
