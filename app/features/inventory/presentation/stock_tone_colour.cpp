#include "features/inventory/presentation/stock_tone_colour.h"

#include "core/theme/app_theme.h"

namespace quillo {

QColor stockToneColour(StockTone tone) {
    const AppTheme& theme = AppTheme::lightTheme();
    switch (tone) {
        case StockTone::muted:
            return theme.secondaryText;
        case StockTone::danger:
            return theme.error;
        case StockTone::critical:
            return theme.warningText;
        case StockTone::warning:
            return theme.warningText;
        case StockTone::success:
            return theme.success;
        case StockTone::normal:
            break;
    }
    return theme.text;
}

}  // namespace quillo
