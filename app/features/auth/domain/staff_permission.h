#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quillo {

// What a staff account may do. The name is the key in stored permission overrides and in access
// events; the label and description are what screens show.
class StaffPermission {
public:
    // Declaration order matters: every loop over all permissions runs in it. `register` is a C++
    // keyword, hence `register_`; its stored name is still "register".
    enum Value {
        checkout,
        customers,
        sales,
        returns,
        discounts,
        voids,
        catalogue,
        inventory,
        purchasing,
        transfers,
        promotions,
        reports,
        settings,
        backups,
        staff,
        register_,
        cashDrawer,
        sync,
    };
    static constexpr int kCount = 18;

    constexpr StaffPermission(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<StaffPermission, kCount>& values();
    // The permission whose name equals the text exactly, or none.
    static std::optional<StaffPermission> fromName(const QString& name);

    QString name() const;
    QString label() const;
    QString description() const;
    // For diagnostics only, e.g. "StaffPermission.cashDrawer"; never stored.
    QString toString() const;

private:
    Value value_;
};

}  // namespace quillo
