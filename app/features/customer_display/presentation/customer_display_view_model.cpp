/*
 * Turns one CustomerDisplayState into the finished texts and rows the customer display shows.
 * Every function is static and reads only the state it is given, so the same state always yields
 * the same strings. Money goes through displayNaira, line amounts through the overflow-clamped
 * lineAmount, and tax rates through rateText. Line rows come out newest first, and total rows are
 * built in a fixed order in which each optional row is added only when its condition holds.
 */
#include "features/customer_display/presentation/customer_display_view_model.h"

#include "core/domain/money.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace quillo {
namespace {

// A hostile or broken line must not overflow; a figure that large is unreal anyway.
qint64 lineAmount(const CustomerDisplayLine& line) {
    qint64 amount = 0;
    // The multiplication reports overflow instead of wrapping. The clamp keeps the sign of the
    // true product: quantity -3 times a price near the qint64 maximum gives min, and two positives
    // too big to multiply give max.
    if (__builtin_mul_overflow(line.quantity, line.unitPriceKobo, &amount))
        return (line.quantity < 0) != (line.unitPriceKobo < 0) ? std::numeric_limits<qint64>::min()
                                                               : std::numeric_limits<qint64>::max();
    return amount;
}

QString trimmedStoreName(const CustomerDisplayState& state) {
    return state.storeName.trimmed();
}

}  // namespace

QString CustomerDisplayViewModel::displayNaira(qint64 kobo) {
    return Money::formatNaira(kobo);
}

QString CustomerDisplayViewModel::rateText(double percent) {
    // The 1e15 bound keeps the whole-number cast well inside the qint64 range. 12.0 and -0.0 print
    // through the integer path as "12" and "0". NaN, infinities and fractions such as 12.25 fall
    // through to the shortest round-trip form.
    if (std::isfinite(percent) && percent == std::trunc(percent) && std::abs(percent) < 1e15)
        return QString::number(static_cast<qint64>(percent));
    return QString::number(percent, 'g', QLocale::FloatingPointShortest);
}

QString CustomerDisplayViewModel::welcomeTitle(const CustomerDisplayState& state) {
    // The trimmed copy only decides whether the name counts as blank; a name of spaces alone gives
    // the plain greeting.
    const QString store = trimmedStoreName(state);
    // The name as sent; only a blank one falls back to the plain greeting.
    return store.isEmpty() ? QStringLiteral("Welcome")
                           : QStringLiteral("Welcome to ") + state.storeName;
}

QString CustomerDisplayViewModel::welcomeHint() {
    return QStringLiteral("Your items and total will appear here.");
}

std::vector<CustomerDisplayViewModel::LineRow> CustomerDisplayViewModel::lineRows(
    const CustomerDisplayState& state) {
    std::vector<LineRow> rows;
    rows.reserve(state.lines.size());
    // Walking the lines in reverse treats the last element of state.lines as the newest. Each row
    // is built before push_back, so rows.empty() is true only for the first one: lines A, B, C
    // give rows C (highlighted), B, A.
    for (auto it = state.lines.rbegin(); it != state.lines.rend(); ++it) {
        // The detail reads as the quantity, a multiplication sign and the unit price, for example
        // "3 × " followed by the formatted price.
        rows.push_back({.name = it->name,
                        .detail = QString::number(it->quantity) + QStringLiteral(" \u00D7 ") +
                                  displayNaira(it->unitPriceKobo),
                        .amount = displayNaira(lineAmount(*it)),
                        .highlighted = rows.empty()});
    }
    return rows;
}

std::vector<CustomerDisplayViewModel::TotalRow> CustomerDisplayViewModel::totalRows(
    const CustomerDisplayState& state) {
    using Kind = TotalRow::Kind;
    // Rows come in a fixed order: the greeting (when a customer is named), Items, Subtotal, then
    // the saving, VAT and sales-tax rows when they apply.
    std::vector<TotalRow> rows;
    if (state.customerName)
        rows.push_back(
            {Kind::greeting, QStringLiteral("Hello, ") + *state.customerName + u'!', {}});
    rows.push_back({Kind::figure, QStringLiteral("Items"), QString::number(state.itemCount())});
    rows.push_back({Kind::figure, QStringLiteral("Subtotal"), displayNaira(state.subtotalKobo)});
    // The discount is positive here, so its formatted value carries no sign of its own, and the
    // added "-" is the only one.
    if (state.discountKobo > 0)
        rows.push_back(
            {Kind::saving, QStringLiteral("You save"), u'-' + displayNaira(state.discountKobo)});
    // A tax row shows when either its amount or its rate is positive. A 7.5% rate with vatKobo 0
    // still gives a "VAT (7.5%)" row with a zero value, while a zero rate with a zero amount gives
    // none.
    if (state.vatKobo > 0 || state.vatRatePercent > 0)
        rows.push_back(
            {Kind::figure,
             QStringLiteral("VAT (") + rateText(state.vatRatePercent) + QStringLiteral("%)"),
             displayNaira(state.vatKobo)});
    if (state.salesTaxKobo > 0 || state.salesTaxRatePercent > 0)
        rows.push_back({Kind::figure,
                        state.salesTaxLabel + QStringLiteral(" (") +
                            rateText(state.salesTaxRatePercent) + QStringLiteral("%)"),
                        displayNaira(state.salesTaxKobo)});
    return rows;
}

QString CustomerDisplayViewModel::totalText(const CustomerDisplayState& state) {
    return displayNaira(state.totalKobo);
}

QString CustomerDisplayViewModel::thanksTitle(const CustomerDisplayState& state) {
    return state.customerName ? QStringLiteral("Thank you, ") + *state.customerName + u'!'
                              : QStringLiteral("Thank you!");
}

QString CustomerDisplayViewModel::thanksTotal(const CustomerDisplayState& state) {
    return QStringLiteral("Total paid: ") + displayNaira(state.totalKobo);
}

std::optional<QString> CustomerDisplayViewModel::thanksInvitation(
    const CustomerDisplayState& state) {
    // Blank and whitespace-only names give none; any other name is appended exactly as sent.
    if (trimmedStoreName(state).isEmpty()) return std::nullopt;
    return QStringLiteral("Please come again to ") + state.storeName + u'.';
}

}  // namespace quillo
