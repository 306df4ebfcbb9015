#pragma once

#include "features/reports/presentation/report_tab_page.h"

namespace quillo {

// Tab "EOD Z-Report": the day's four figures, the payment methods with their shares, and the
// drawer's cash reconciliation.
class EndOfDayView : public ReportTabPage {
    Q_OBJECT
public:
    explicit EndOfDayView(QWidget* parent = nullptr);
    void setReport(const EndOfDayReport& report);
};

}  // namespace quillo
