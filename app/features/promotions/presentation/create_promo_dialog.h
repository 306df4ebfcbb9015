#pragma once

#include "features/promotions/presentation/create_promo_dialog_view_model.h"

#include <QFrame>
#include <QFuture>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace quillo {

class FieldError;

class ChipRow;
class MoneyField;
class ProgressSpinner;

// "New Promotion": the form of one promotion rule, its type and target chips showing the fields
// they use. Closes with the stored promotion (and a green bar) or through "Cancel"; a failure
// shows in a red bar and keeps it open. A click outside does not close it: a half-typed rule is
// not thrown away by a stray tap.
class CreatePromoDialog : public QFrame {
    Q_OBJECT
public:
    static QFuture<std::optional<Promotion>> show(QWidget* context,
                                                  PromotionsRepository& promotions);

    CreatePromoDialog(CreatePromoDialogViewModel* viewModel, std::function<void()> cancel,
                      QWidget* parent = nullptr);

    CreatePromoDialogViewModel* viewModel() const { return viewModel_; }

private:
    // One field with its label and, under it, its refusal.
    struct FieldRow {
        PromotionForm::Field field;
        QWidget* box;
        QLabel* caption;
        QLineEdit* edit;
        MoneyField* money;
        FieldError* error;
    };

    // Adds the field's caption, line and error to `into` (the form's column when none).
    void addField(PromotionForm::Field field, const QString& name, bool money,
                  QBoxLayout* into = nullptr);
    FieldRow& row(PromotionForm::Field field);
    void render();

    CreatePromoDialogViewModel* viewModel_;
    std::vector<FieldRow> rows_;
    QWidget* fields_;
    QScrollArea* scroll_;
    ChipRow* types_;
    ChipRow* targets_;
    QPushButton* create_;
    ProgressSpinner* saving_;
};

}  // namespace quillo
