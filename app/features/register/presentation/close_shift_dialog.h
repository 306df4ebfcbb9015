#pragma once

#include "features/register/presentation/close_shift_view_model.h"

#include <QFrame>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class NoticeBox;
class MoneyField;

// The end-of-day reconciliation: the shift's figures, the counted cash with its live difference
// to the expected cash, optional notes, and the close.
class CloseShiftDialog : public QFrame {
    Q_OBJECT
public:
    CloseShiftDialog(CloseShiftViewModel* viewModel, std::function<void()> cancel,
                     QWidget* parent = nullptr);

    CloseShiftViewModel* viewModel() const { return viewModel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLoading();
    QWidget* buildFailure(const std::function<void()>& cancel);
    QWidget* buildForm(const std::function<void()>& cancel);
    void submit();
    void render();
    void renderVariance();

    CloseShiftViewModel* viewModel_;
    bool started_ = false;
    QWidget* loading_;
    QWidget* failure_;
    NoticeBox* failureText_;
    QWidget* form_;
    QLabel* summary_[7];
    MoneyField* counted_;
    QFrame* variance_;
    QLabel* varianceLabel_;
    QLabel* varianceAmount_;
    QLineEdit* notes_;
    NoticeBox* error_;
    QPushButton* cancel_;
    QPushButton* submit_;
};

}  // namespace quillo
