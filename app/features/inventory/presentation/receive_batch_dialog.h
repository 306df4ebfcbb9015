#pragma once

#include "core/database/rows.h"
#include "core/widgets/dialog_host.h"
#include "features/inventory/domain/batch_receipt_input.h"
#include "features/inventory/presentation/inventory_screen_view_model.h"

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QFrame>

#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace quillo {

class NoticeBox;
class FieldError;
class MoneyField;
class ProgressSpinner;

// "Receive New Product Batch": books a delivered lot with its expiry date. Resolves with the
// stored batch number once the batch is stored; a refusal stays in the dialog's red box.
class ReceiveBatchDialog : public QFrame {
    Q_OBJECT
public:
    using Services = InventoryScreenViewModel::Services;

    static QFuture<std::optional<QString>> show(QWidget* context, Services services);

    ReceiveBatchDialog(Services services, DialogResult<QString> result, QWidget* parent = nullptr);

    QDateTime expiry() const { return expiry_; }

    // As tall as every field needs: the dialog host keeps it inside the window, and the fields
    // scroll only when the window is too low for them.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> loadChoices();
    QCoro::Task<> pickExpiry();
    QCoro::Task<> submit();
    void fillProducts(std::vector<Product> products);
    // The red box above the fields; an empty text hides it.
    void showRefusal(const QString& text);
    BatchReceiptInput input() const;
    void chooseProduct(int index);
    void setSaving(bool saving);

    Services services_;
    DialogResult<QString> result_;
    std::vector<Product> products_;
    QDateTime openedAt_;
    QDateTime expiry_;
    NoticeBox* error_;
    QWidget* fields_;
    QScrollArea* scroll_;
    QComboBox* product_;
    FieldError* productError_;
    QLineEdit* batchNumber_;
    FieldError* batchNumberError_;
    QLineEdit* quantity_;
    FieldError* quantityError_;
    MoneyField* cost_;
    QPushButton* expiryButton_;
    QComboBox* supplier_;
    QPlainTextEdit* notes_;
    QPushButton* cancel_;
    QPushButton* record_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
