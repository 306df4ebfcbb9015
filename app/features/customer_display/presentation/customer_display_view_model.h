#pragma once

#include "features/customer_display/domain/customer_display_state.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillo {

// What the customer display writes on its screens for a state: every text the customer reads,
// decided here so that the widgets only lay them out.
class CustomerDisplayViewModel {
public:
    struct LineRow {
        QString name;
        QString detail;  // quantity × unit price
        QString amount;
        bool highlighted = false;
    };
    struct TotalRow {
        enum class Kind { greeting, figure, saving };
        Kind kind = Kind::figure;
        QString label;
        QString value;
    };

    // "-" when negative, "₦", the whole naira grouped by threes, "." and two kobo digits.
    static QString displayNaira(qint64 kobo);
    // 7.0 reads "7", 7.5 reads "7.5".
    static QString rateText(double percent);

    static QString welcomeTitle(const CustomerDisplayState& state);
    static QString welcomeHint();
    // Newest line first; that row is highlighted.
    static std::vector<LineRow> lineRows(const CustomerDisplayState& state);
    static std::vector<TotalRow> totalRows(const CustomerDisplayState& state);
    static QString totalText(const CustomerDisplayState& state);
    static QString thanksTitle(const CustomerDisplayState& state);
    static QString thanksTotal(const CustomerDisplayState& state);
    // None when the store has no name.
    static std::optional<QString> thanksInvitation(const CustomerDisplayState& state);
};

}  // namespace quillo
