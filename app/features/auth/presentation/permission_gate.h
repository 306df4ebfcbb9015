#pragma once

#include "features/auth/presentation/permission_gate_view_model.h"

#include <QStackedWidget>

namespace quillo {

// Wraps a whole screen and shows it only while the staff member holds the permission: a spinner
// until the staff list arrives, then the screen or the "Access restricted" page, swapping live
// as the account changes. The gate owns the screen.
class PermissionGate : public QStackedWidget {
    Q_OBJECT
public:
    PermissionGate(StaffRepository& staff, std::optional<QString> staffId,
                   StaffPermission permission, QWidget* child, QWidget* parent = nullptr);

    PermissionGateViewModel* viewModel() const { return viewModel_; }
    QWidget* child() const { return child_; }

private:
    void render();

    PermissionGateViewModel* viewModel_;
    QWidget* loading_;
    QWidget* child_;
    QWidget* restricted_;
};

}  // namespace quillo
