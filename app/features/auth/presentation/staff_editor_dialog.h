#pragma once

#include "features/auth/presentation/staff_editor_view_model.h"

#include <QFrame>
#include <QFuture>
#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillo {

class FieldError;
class NoticeBox;
class DialogHost;

// The form that adds an account or changes one: names, PIN, role and one switch per permission.
// Not closed by a click outside, nor by anything while it saves. It returns nothing: a saved
// change reaches every view through the live staff list.
class StaffEditorDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;

    // Resolves when the editor closes: true after a save, none after "Cancel".
    static QFuture<std::optional<bool>> show(DialogHost* host, StaffRepository& staff,
                                             StaffUser actor, std::optional<StaffUser> edited,
                                             bool canAssignAdmin);

    StaffEditorViewModel* viewModel() const { return viewModel_; }

private:
    StaffEditorDialog(StaffEditorViewModel* viewModel, std::function<void()> cancel);
    QWidget* buildFields();
    QWidget* buildSwitches();
    void render();

    StaffEditorViewModel* viewModel_;
    NoticeBox* error_;
    QLineEdit* name_;
    FieldError* nameError_;
    QLineEdit* username_;
    FieldError* usernameError_;
    QLineEdit* pin_;
    FieldError* pinError_;
    QPushButton* showPin_;
    QComboBox* role_;
    QPushButton* roleDefaults_;
    QList<QCheckBox*> switches_;
    QPushButton* cancel_;
    QPushButton* save_;
};

}  // namespace quillo
