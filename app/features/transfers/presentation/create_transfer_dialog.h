#pragma once

#include "features/transfers/presentation/create_transfer_view_model.h"

#include <QFrame>
#include <QFuture>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace quillo {

class NoticeBox;
class FieldError;
class ProgressSpinner;

// Puts a shipment together from the current store to another branch and dispatches it in one
// step. A click outside does not close it.
class CreateTransferDialog : public QFrame {
    Q_OBJECT
public:
    CreateTransferDialog(CreateTransferViewModel* viewModel, std::function<void()> close,
                         QWidget* parent = nullptr);

    // Resolves with the dispatched transfer, or none when the dialog was closed without one.
    static QFuture<std::optional<StockTransferRecord>> show(
        QWidget* context, CreateTransferViewModel::Services services);

    CreateTransferViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QWidget* buildForm();
    void render();
    void renderChoices();
    void renderLines();
    void addLine();
    void submit();
    TransferDispatchForm form() const;

    CreateTransferViewModel* viewModel_;
    NoticeBox* error_;
    QStackedWidget* stack_;
    QWidget* scroll_;
    QWidget* form_;
    QLabel* origin_;
    QComboBox* destination_;
    FieldError* destinationError_;
    QLineEdit* driver_;
    QLineEdit* vehicle_;
    QLineEdit* dispatchedBy_;
    FieldError* dispatchedByError_;
    QLineEdit* notes_;
    QComboBox* product_;
    QLineEdit* quantity_;
    QPushButton* add_;
    QWidget* lines_;
    QGridLayout* lineGrid_;
    QLabel* noLines_;
    QLabel* total_;
    QPushButton* cancel_;
    QPushButton* dispatch_;
    ProgressSpinner* dispatching_;
};

}  // namespace quillo
