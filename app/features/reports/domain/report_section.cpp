/*
 * Maps each ReportSection value to a display title and to an identifier spelled like the
 * enumerator itself. Both functions switch over all five values, so a new enumerator needs a case
 * in each.
 */
#include "features/reports/domain/report_section.h"

namespace quillo {

QString reportSectionTitle(ReportSection section) {
    switch (section) {
        case ReportSection::endOfDay:
            return QStringLiteral("End-of-Day Z-Report");
        case ReportSection::profitAndLoss:
            return QStringLiteral("Profit & Loss");
        case ReportSection::drawerAudit:
            return QStringLiteral("Drawer Audit");
        case ReportSection::productPerformance:
            return QStringLiteral("Product Performance");
        case ReportSection::voidsAndDiscounts:
            return QStringLiteral("Voids & Discounts");
    }
    // Reached only by a value outside the five enumerators, for example one cast from an integer;
    // the caller then gets an empty title.
    return {};
}

QString reportSectionIdentifier(ReportSection section) {
    switch (section) {
        case ReportSection::endOfDay:
            return QStringLiteral("endOfDay");
        case ReportSection::profitAndLoss:
            return QStringLiteral("profitAndLoss");
        case ReportSection::drawerAudit:
            return QStringLiteral("drawerAudit");
        case ReportSection::productPerformance:
            return QStringLiteral("productPerformance");
        case ReportSection::voidsAndDiscounts:
            return QStringLiteral("voidsAndDiscounts");
    }
    // As above, an out-of-range value yields an empty identifier, which would leave a file name
    // with no section part.
    return {};
}

}  // namespace quillo
