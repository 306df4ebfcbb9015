#pragma once

#include "features/auth/application/staff_repository.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// The rules of the forced PIN change after a default-PIN sign-in: checks the two entries, changes
// the PIN through the staff accounts (which record the change) and reports the updated row.
class ChangePinViewModel : public QObject {
    Q_OBJECT
public:
    // What the two fields let through as typed: ASCII digits, at most four. It agrees with the
    // accounts' own rule for a PIN, so no Arabic-Indic or full-width digit slips in.
    static inline const QString kTypedPattern = QStringLiteral("[0-9]{0,4}");
    static inline const QString kNotFourDigits =
        QStringLiteral("Your new PIN must be exactly 4 digits.");
    static inline const QString kMismatch = QStringLiteral("The two PINs do not match.");

    ChangePinViewModel(StaffRepository& staff, StaffUser row, QString currentPin,
                       QObject* parent = nullptr);

    const StaffUser& staff() const { return row_; }
    // Where the error belongs: under the field it is about, or over the form for a refusal of
    // the PIN by the accounts.
    enum class ErrorPlace { newPin, confirmation, form };

    const std::optional<QString>& error() const { return error_; }
    ErrorPlace errorPlace() const { return errorPlace_; }
    bool isSaving() const { return saving_; }

    // Typing in either field removes the error line.
    void edited();
    // Ignored while saving. On success `saved` carries the row read back.
    QCoro::Task<> save(QString newPin, QString confirmation);

signals:
    void changed();
    void saved(const StaffUser& row);

private:
    StaffRepository& staff_;
    StaffUser row_;
    QString currentPin_;
    std::optional<QString> error_;
    ErrorPlace errorPlace_ = ErrorPlace::form;
    bool saving_ = false;
};

}  // namespace quillo
