/*
 * Maps the stock screens' tones and batch expiry states onto the light theme: tones become
 * colours, with critical and warning borrowing the text ink of the matching expiry roles, and
 * expiry states become theme expiry roles.
 */
#include "features/inventory/presentation/stock_tone_colour.h"

namespace quillo {

QColor stockToneColour(StockTone tone) {
    const AppTheme& theme = AppTheme::lightTheme();
    // normal breaks out to the shared fallback, so it and any value outside the listed cases get
    // the plain text colour.
    switch (tone) {
        case StockTone::muted:
            return theme.secondaryText;
        case StockTone::danger:
            return theme.error;
        case StockTone::critical:
            return theme.expiryInk(AppTheme::ExpiryRole::critical).text;
        case StockTone::warning:
            return theme.expiryInk(AppTheme::ExpiryRole::nearExpiry).text;
        case StockTone::success:
            return theme.success;
        case StockTone::normal:
            break;
    }
    return theme.text;
}

AppTheme::ExpiryRole expiryRoleOf(BatchExpiryStatus status) {
    // safe, like any value not listed, falls through to the safe role.
    switch (status) {
        case BatchExpiryStatus::expired:
            return AppTheme::ExpiryRole::expired;
        case BatchExpiryStatus::critical:
            return AppTheme::ExpiryRole::critical;
        case BatchExpiryStatus::nearExpiry:
            return AppTheme::ExpiryRole::nearExpiry;
        case BatchExpiryStatus::safe:
            break;
    }
    return AppTheme::ExpiryRole::safe;
}

}  // namespace quillo
