#pragma once

#include "features/auth/presentation/change_pin_view_model.h"

#include <QFrame>
#include <QFuture>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class FieldError;
class NoticeBox;
class ProgressSpinner;

// Makes a member who signed in with a published default PIN choose their own before the sign-in
// completes. Not closed by a click outside.
class ChangePinDialog : public QFrame {
    Q_OBJECT
public:
    // Resolves with the updated row after a change, none after "Back".
    static QFuture<std::optional<StaffUser>> show(QWidget* context, QString currentPin,
                                                  StaffUser staff, StaffRepository& repository);

    ChangePinViewModel* viewModel() const { return viewModel_; }

private:
    ChangePinDialog(ChangePinViewModel* viewModel, std::function<void()> back);
    void render();
    void save();

    ChangePinViewModel* viewModel_;
    QLineEdit* newPin_;
    QLineEdit* confirmation_;
    NoticeBox* error_;
    FieldError* newPinError_;
    FieldError* confirmationError_;
    QPushButton* back_;
    QPushButton* save_;
    ProgressSpinner* saving_;
};

}  // namespace quillo
