#pragma once

#include "features/register/presentation/open_shift_view_model.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace quillo {

class NoticeBox;
class MoneyField;

// Asks the signed-in member for the drawer's opening float. It has no cancel: the till cannot sell
// without a shift, so the dialog ends only with an opened one.
class OpenShiftDialog : public QFrame {
    Q_OBJECT
public:
    explicit OpenShiftDialog(OpenShiftViewModel* viewModel, QWidget* parent = nullptr);

    OpenShiftViewModel* viewModel() const { return viewModel_; }

private:
    void submit();
    void render();

    OpenShiftViewModel* viewModel_;
    MoneyField* amount_;
    NoticeBox* error_;
    QPushButton* submit_;
};

}  // namespace quillo
