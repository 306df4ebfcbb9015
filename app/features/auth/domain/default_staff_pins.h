#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace quillo {

// The PINs of the two accounts a new store starts with. They are published (the sign-in prompt
// shows them), so no account may choose them later. A till can replace them at start-up through
// QUILLO_DEFAULT_MANAGER_PIN and QUILLO_DEFAULT_CASHIER_PIN.
struct DefaultStaffPins {
    static constexpr const char* kManagerVariable = "QUILLO_DEFAULT_MANAGER_PIN";
    static constexpr const char* kCashierVariable = "QUILLO_DEFAULT_CASHIER_PIN";

    QString managerPin = QStringLiteral("9536");
    QString cashierPin = QStringLiteral("7381");

    // Read once at start-up. An unset or malformed value keeps its built-in PIN; when both would
    // end up equal the built-in pair is used, since two accounts sharing a PIN could never sign in.
    static DefaultStaffPins fromEnvironment(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Exactly four ASCII digits; other scripts' digits are no PIN. The caller trims.
    static bool isWellFormed(const QString& pin);
    // The trimmed PIN is one of the two.
    bool isDefaultPin(const QString& pin) const;
    // "9536, 7381": the manager's first, as refusals list them.
    QString listed() const;

    bool operator==(const DefaultStaffPins&) const = default;
};

}  // namespace quillo
