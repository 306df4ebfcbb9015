#pragma once

#include "core/database/rows.h"
#include "core/theme/tone.h"
#include "features/register/application/register_shift_repository.h"
#include "features/register/domain/shift_summary.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace quillo {

// The rules of the end-of-day dialog: loads the shift's pay-ins, pay-outs and expected cash once,
// shows the difference to the counted cash while it is typed, and closes the shift.
class CloseShiftViewModel : public QObject {
    Q_OBJECT
public:
    static inline const QString kInvalidCount =
        QStringLiteral("Please enter physical counted cash amount.");

    struct Variance {
        QString label;
        // The difference's size, as naira text.
        QString amount;
        Tone tone;
    };

    CloseShiftViewModel(RegisterShiftRepository& shifts, RegisterShift shift,
                        QObject* parent = nullptr);

    const RegisterShift& shift() const { return shift_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    qint64 expectedCashKobo() const { return expectedCashKobo_; }
    // Label and naira text, in the order they are listed; the expected cash comes last.
    QList<std::pair<QString, QString>> summaryRows() const;
    // None while the counted text gives no amount.
    std::optional<Variance> variance(const QString& countedText) const;

    // Where an error belongs: under the counted-cash field, or on the form as a whole (a
    // refusal of the store).
    enum class Field { Form, Counted };

    const std::optional<QString>& error() const { return error_; }
    Field errorField() const { return errorField_; }
    bool isBusy() const { return busy_; }
    QString buttonLabel() const;

    // Started once when the dialog opens; the figures do not refresh afterwards.
    QCoro::Task<> load();
    // Ignored while busy. On success `closed` carries the closed shift.
    QCoro::Task<> submit(QString countedText, QString notes);

signals:
    void changed();
    void closed(const RegisterShift& shift);

private:
    RegisterShiftRepository& shifts_;
    RegisterShift shift_;
    bool loading_ = true;
    std::optional<QString> loadError_;
    ShiftSummary summary_;
    qint64 expectedCashKobo_ = 0;
    std::optional<QString> error_;
    Field errorField_ = Field::Form;
    bool busy_ = false;
};

}  // namespace quillo
