#pragma once

#include "features/auth/presentation/staff_chip_view_model.h"

#include <QPushButton>

#include <functional>
#include <optional>

class QLabel;

namespace quillo {

// The signed-in member in the checkout header: an icon, the name at the chosen size and a swap
// mark; a tap runs the callback (switching staff).
class StaffChip : public QPushButton {
    Q_OBJECT
public:
    explicit StaffChip(QWidget* parent = nullptr);

    void setStaff(std::optional<StaffUser> staff);
    void setSize(StaffChipSize size);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void render();

    std::optional<StaffUser> staff_;
    StaffChipSize size_ = StaffChipSize::full;
    std::function<void()> onTap_;
    QLabel* icon_;
    QLabel* label_;
};

}  // namespace quillo
