#pragma once

#include "core/database/rows.h"
#include "features/register/application/register_shift_repository.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quillo {

// The rules of the opening-float dialog: reads the typed float, opens the shift for the signed-in
// member and reports it. The dialog only ends with an opened shift.
class OpenShiftViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kInvalidFloat =
        QStringLiteral("Please enter a valid opening float amount.");
    static constexpr qint64 kDefaultFloatKobo = 1'000'000;
    // The quick floats under the field, in kobo.
    static const QList<qint64>& chipFloatsKobo();
    // "₦5,000" on the chip; "5000" in the field once tapped.
    static QString chipLabel(qint64 kobo);
    static QString plainDigits(qint64 kobo);

    OpenShiftViewModel(RegisterShiftRepository& shifts, StaffUser staff, QObject* parent = nullptr);

    const StaffUser& staff() const { return staff_; }
    QString initialText() const { return plainDigits(kDefaultFloatKobo); }
    // Where an error belongs: under the float field, or on the form as a whole (a refusal of
    // the store).
    enum class Field { Form, Float };

    const std::optional<QString>& error() const { return error_; }
    Field errorField() const { return errorField_; }
    bool isBusy() const { return busy_; }
    QString buttonLabel() const;

    // Ignored while busy. On success `opened` carries the new shift.
    QCoro::Task<> submit(QString floatText);

signals:
    void changed();
    void opened(const RegisterShift& shift);

private:
    RegisterShiftRepository& shifts_;
    StaffUser staff_;
    std::optional<QString> error_;
    Field errorField_ = Field::Form;
    bool busy_ = false;
};

}  // namespace quillo
