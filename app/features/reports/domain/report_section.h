#pragma once

#include <QString>

#include <array>

namespace quillo {

// The five management reports, in the order of the screen's tabs and of an all-reports file.
enum class ReportSection {
    endOfDay,
    profitAndLoss,
    drawerAudit,
    productPerformance,
    voidsAndDiscounts
};

inline constexpr std::array<ReportSection, 5> kReportSections{
    ReportSection::endOfDay, ReportSection::profitAndLoss, ReportSection::drawerAudit,
    ReportSection::productPerformance, ReportSection::voidsAndDiscounts};

// The title the screens and documents show.
QString reportSectionTitle(ReportSection section);
// The value's own name ("endOfDay"), which file names use as it is.
QString reportSectionIdentifier(ReportSection section);

}  // namespace quillo
