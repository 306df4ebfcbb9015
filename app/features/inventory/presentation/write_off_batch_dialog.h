#pragma once

#include "core/widgets/dialog_host.h"
#include "features/inventory/domain/product_batch_record.h"

#include <qcoro/qcorotask.h>
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillo {

class NoticeBox;
class BatchRepository;
class FieldError;
class ProgressSpinner;

// "Write Off Batch Stock": takes units of one batch out of stock with the reason and who allowed
// it. Resolves with the units written off; a refusal stays in the dialog's red box.
class WriteOffBatchDialog : public QFrame {
    Q_OBJECT
public:
    static QFuture<std::optional<qint64>> show(QWidget* context, BatchRepository& batches,
                                               ProductBatchRecord batch);

    WriteOffBatchDialog(BatchRepository& batches, ProductBatchRecord batch,
                        DialogResult<qint64> result, QWidget* parent = nullptr);

private:
    void renderLoss();
    void setSaving(bool saving);
    QCoro::Task<> submit();

    BatchRepository& batches_;
    ProductBatchRecord batch_;
    DialogResult<qint64> result_;
    NoticeBox* error_;
    QLineEdit* quantity_;
    FieldError* quantityError_;
    QLabel* loss_;
    QComboBox* reason_;
    QLineEdit* authorizedBy_;
    FieldError* authorizedByError_;
    QPlainTextEdit* notes_;
    QPushButton* cancel_;
    QPushButton* confirm_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
