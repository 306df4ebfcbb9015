#pragma once

#include "core/database/rows.h"
#include "core/widgets/dialog_host.h"
#include "features/checkout/presentation/split_payment_view_model.h"

#include <QFrame>
#include <QFuture>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class NoticeBox;

// Spreads the amount due over cash, card, bank transfer and the customer's credit account and
// hands back the tenders once they add up to it exactly. It does not complete the sale.
class SplitPaymentModal : public QFrame {
    Q_OBJECT
public:
    // Modal over `context`; a click outside does not close it. None when cancelled.
    static QFuture<std::optional<SplitPaymentResult>> show(QWidget* context,
                                                           std::optional<Customer> customer,
                                                           qint64 totalKobo);

    SplitPaymentModal(std::optional<Customer> customer, qint64 totalKobo,
                      DialogResult<SplitPaymentResult> result, QWidget* parent = nullptr);

    SplitPaymentViewModel* viewModel() const { return viewModel_; }

private:
    using Tender = SplitPaymentViewModel::Tender;
    struct Row {
        QWidget* box = nullptr;
        QLabel* icon = nullptr;
        QLineEdit* amount = nullptr;
        QPushButton* fillRest = nullptr;
        QLabel* hint = nullptr;
    };

    // The tender's own icon, in the row's colour: greyed while the row is disabled.
    static QIcon tenderIcon(Tender tender, const QColor& colour);
    QWidget* buildRow(Tender tender, const QString& key);
    void render();
    void submit();

    SplitPaymentViewModel* viewModel_;
    DialogResult<SplitPaymentResult> result_;
    std::array<Row, 4> rows_;
    QWidget* referenceBox_;
    QLineEdit* reference_;
    NoticeBox* status_;
    QLabel* allocated_;
    QPushButton* complete_;
};

}  // namespace quillo
