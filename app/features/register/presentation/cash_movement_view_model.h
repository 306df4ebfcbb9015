#pragma once

#include "core/database/rows.h"
#include "features/register/application/register_shift_repository.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// The rules of the pay-in and pay-out dialog for the open shift: checks the amount, then the
// reason, and records the movement.
class CashMovementViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kInvalidAmount =
        QStringLiteral("Please enter a valid positive amount.");
    static inline const QString kMissingReason = QStringLiteral("Please specify a reason.");

    CashMovementViewModel(RegisterShiftRepository& shifts, RegisterShift shift, QString type,
                          QObject* parent = nullptr);

    // "IN" in any case is a pay-in; every other type is a pay-out.
    bool isPayIn() const;
    QString heading() const;
    QString reasonHint() const;
    // Where an error belongs: under its field, or on the form as a whole (a refusal of the
    // store).
    enum class Field { Form, Amount, Reason };

    const std::optional<QString>& error() const { return error_; }
    Field errorField() const { return errorField_; }
    bool isBusy() const { return busy_; }
    QString buttonLabel() const;

    // Ignored while busy. On success `recorded` is emitted.
    QCoro::Task<> submit(QString amountText, QString reason);

signals:
    void changed();
    void recorded();

private:
    RegisterShiftRepository& shifts_;
    RegisterShift shift_;
    QString type_;
    std::optional<QString> error_;
    Field errorField_ = Field::Form;
    bool busy_ = false;
};

}  // namespace quillo
