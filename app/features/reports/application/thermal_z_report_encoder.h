#pragma once

#include "features/reports/domain/end_of_day_report.h"

#include <QByteArray>

namespace quillo {

// The end-of-day report of a date range as ESC/POS bytes: Latin-1 text at 42 characters a line,
// whatever the paper width. It neither opens the drawer nor selects a code page.
class ThermalZReportEncoder {
public:
    QByteArray encode(const EndOfDayReport& report) const;
};

}  // namespace quillo
