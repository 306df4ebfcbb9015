#pragma once

#include "core/widgets/dialog_host.h"

#include <QFrame>
#include <QFuture>

#include <optional>

class QLineEdit;

namespace quillo {

// Asks for the label a parked cart goes under, proposing one.
class HoldOrderDialog : public QFrame {
    Q_OBJECT
public:
    // The label as typed when "Hold Order" is pressed; none for "Cancel" or a click outside.
    static QFuture<std::optional<QString>> show(QWidget* context, QString defaultLabel);

    HoldOrderDialog(const QString& defaultLabel, DialogResult<QString> result,
                    QWidget* parent = nullptr);

private:
    DialogResult<QString> result_;
    QLineEdit* label_;
};

}  // namespace quillo
