/*
 * Builds the default manager and cashier PINs from environment variables, falling back to the
 * built-in pair, and answers whether a given PIN is one of them.
 */
#include "features/auth/domain/default_staff_pins.h"

#include "core/domain/log.h"

#include <QtGlobal>

namespace quillo {

namespace {

// The value of a variable when it is a well-formed PIN; otherwise the fallback. The value itself
// is never written to the log.
QString pinFrom(const QProcessEnvironment& environment, const char* variable,
                const QString& fallback) {
    const QString name = QString::fromLatin1(variable);
    if (!environment.contains(name)) return fallback;
    // Trimmed before the check, so surrounding spaces are accepted; an unset variable falls back
    // silently, a set but malformed one is warned about by variable name only.
    const QString value = environment.value(name).trimmed();
    if (DefaultStaffPins::isWellFormed(value)) return value;
    qCWarning(lcQuillo, "%s is not four digits 0-9; the built-in default PIN is used.", variable);
    return fallback;
}

}  // namespace

DefaultStaffPins DefaultStaffPins::fromEnvironment(const QProcessEnvironment& environment) {
    const DefaultStaffPins builtIn;
    DefaultStaffPins pins;
    pins.managerPin = pinFrom(environment, kManagerVariable, builtIn.managerPin);
    pins.cashierPin = pinFrom(environment, kCashierVariable, builtIn.cashierPin);
    // Checked after both are chosen, so a manager override equal to the built-in cashier PIN also
    // collides, and then both overrides are discarded, not just one.
    if (pins.managerPin == pins.cashierPin) {
        qCWarning(lcQuillo, "%s and %s give the same PIN; the built-in default PINs are used.",
                  kManagerVariable, kCashierVariable);
        return builtIn;
    }
    return pins;
}

bool DefaultStaffPins::isWellFormed(const QString& pin) {
    if (pin.size() != 4) return false;
    for (QChar c : pin) {
        // Compares code units with ASCII '0' to '9', so full-width or Arabic-Indic digits fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

bool DefaultStaffPins::isDefaultPin(const QString& pin) const {
    const QString trimmed = pin.trimmed();
    return trimmed == managerPin || trimmed == cashierPin;
}

QString DefaultStaffPins::listed() const {
    return managerPin + QStringLiteral(", ") + cashierPin;
}

}  // namespace quillo
