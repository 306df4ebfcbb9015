#pragma once

#include "features/promotions/domain/promotion_draft.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quillo {

// The "New Promotion" form as staff fill it in: the chosen type and target and eight texts. The
// percent and amount texts serve every type that shows them, and every text keeps what was
// typed when the type or the target changes. Only the fields on view are checked, yet the draft
// is built from all of them, so a new promotion of any type also stores the quantities its
// hidden fields hold.
class PromotionForm {
public:
    enum class Field {
        name,
        percent,
        amount,
        buyQuantity,
        getQuantity,
        minimumSpend,
        minimumQuantity,
        targetId,
    };
    static constexpr std::size_t kFieldCount = 8;

    static inline const QString kNameRequired = QStringLiteral("Name required");
    static inline const QString kPercentRange = QStringLiteral("Enter 0–100");
    static inline const QString kPositiveAmount = QStringLiteral("Enter a positive amount");
    static inline const QString kRequired = QStringLiteral("Required");
    static inline const QString kTargetRequired = QStringLiteral("Required for this target type");

    PromotionType type = PromotionType::percentage;
    PromotionTargetType target = PromotionTargetType::all;

    const QString& text(Field field) const { return texts_[index(field)]; }
    void setText(Field field, const QString& text) { texts_[index(field)] = text; }

    // The fields the chosen type and target put on view, in the form's order.
    std::vector<Field> visibleFields() const;
    bool isVisible(Field field) const;
    // The refusal of one field as it stands, or none; hidden fields are never refused.
    std::optional<QString> errorOf(Field field) const;
    bool isValid() const;

    // The draft from every field, whatever the type: blank or unreadable numbers become none.
    PromotionDraft draft() const;

private:
    static std::size_t index(Field field) { return static_cast<std::size_t>(field); }

    std::array<QString, kFieldCount> texts_{
        QString(),           QString(), QString(),           QStringLiteral("2"),
        QStringLiteral("1"), QString(), QStringLiteral("3"), QString()};
};

}  // namespace quillo
