/*
 * Validates the promotion dialog's typed texts and turns them into a draft. visibleFields decides
 * which inputs show for the chosen type and target; errorOf checks a field only while it is
 * visible, and isValid needs every visible field to be free of errors. draft parses every field
 * whatever the type, trimming the name and target id and keeping only parses that succeed, so
 * callers check isValid before taking it.
 */
#include "features/promotions/domain/promotion_form.h"

#include "core/domain/typed_amount.h"

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

// A finite decimal number, or none.
std::optional<double> readPercent(const QString& text) {
    bool ok = false;
    // Text that parses but is infinite or NaN is rejected by the isfinite check below.
    const double percent = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent)) return std::nullopt;
    return percent;
}

// A typed naira amount in kobo, only when above 0.
std::optional<qint64> readPositiveKobo(const QString& text) {
    const std::optional<std::int64_t> kobo = typedAmountKobo(text);
    // A parse of 0 or below reads as no amount, the same as text that does not parse.
    if (!kobo || *kobo <= 0) return std::nullopt;
    return *kobo;
}

// A whole number, or none.
std::optional<qint64> readWholeNumber(const QString& text) {
    bool ok = false;
    // toLongLong fails on decimals such as "2.5", which read as no number.
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace

std::vector<PromotionForm::Field> PromotionForm::visibleFields() const {
    // The name always comes first, then the type's fields, the target id unless the target is all,
    // and the minimum spend last.
    std::vector<Field> fields{Field::name};
    switch (type) {
        case PromotionType::percentage:
            fields.push_back(Field::percent);
            break;
        case PromotionType::fixed:
            fields.push_back(Field::amount);
            break;
        case PromotionType::buyXGetY:
            fields.push_back(Field::buyQuantity);
            fields.push_back(Field::getQuantity);
            break;
        case PromotionType::volume:
            fields.push_back(Field::minimumQuantity);
            // A volume promotion shows both percent and amount, and the engine prefers the percent
            // when it is above 0.
            fields.push_back(Field::percent);
            fields.push_back(Field::amount);
            break;
    }
    if (target != PromotionTargetType::all) fields.push_back(Field::targetId);
    fields.push_back(Field::minimumSpend);
    return fields;
}

bool PromotionForm::isVisible(Field field) const {
    // The list is rebuilt on every call rather than cached.
    const std::vector<Field> fields = visibleFields();
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

std::optional<QString> PromotionForm::errorOf(Field field) const {
    if (!isVisible(field)) return std::nullopt;
    const QString& typed = text(field);
    switch (field) {
        case Field::name:
            if (typed.trimmed().isEmpty()) return kNameRequired;
            return std::nullopt;
        case Field::percent: {
            // A volume promotion may be priced by its amount instead: its percent is free.
            if (type != PromotionType::percentage) return std::nullopt;
            // The range is above 0 up to 100 inclusive: "0" and "100.5" fail, "100" passes.
            const std::optional<double> percent = readPercent(typed);
            if (!percent || *percent <= 0 || *percent > 100) return kPercentRange;
            return std::nullopt;
        }
        case Field::amount:
            // The amount is required only for a fixed promotion; for a volume one it is optional.
            if (type != PromotionType::fixed) return std::nullopt;
            // An amount that rounds to no kobo would store a fixed promotion worth nothing.
            if (!readPositiveKobo(typed)) return kPositiveAmount;
            return std::nullopt;
        case Field::buyQuantity:
        case Field::getQuantity:
        case Field::minimumQuantity: {
            const std::optional<qint64> quantity = readWholeNumber(typed);
            // Empty, non-numeric, decimal, zero or negative text all give the same required
            // message.
            if (!quantity || *quantity < 1) return kRequired;
            return std::nullopt;
        }
        case Field::targetId:
            if (typed.trimmed().isEmpty()) return kTargetRequired;
            return std::nullopt;
        case Field::minimumSpend:
            // Minimum spend never errors; text that is unreadable or not above 0 is simply left
            // out of the draft.
            return std::nullopt;
    }
    return std::nullopt;
}

bool PromotionForm::isValid() const {
    const std::vector<Field> fields = visibleFields();
    return std::none_of(fields.begin(), fields.end(),
                        [this](Field field) { return errorOf(field).has_value(); });
}

PromotionDraft PromotionForm::draft() const {
    PromotionDraft draft;
    draft.name = text(Field::name).trimmed();
    draft.type = type;
    draft.targetType = target;
    // The target id is kept only for category or product targets, so an all-products draft carries
    // none.
    if (target != PromotionTargetType::all) draft.targetId = text(Field::targetId).trimmed();
    draft.discountPercent = readPercent(text(Field::percent));
    draft.discountAmountKobo = readPositiveKobo(text(Field::amount));
    draft.buyQuantity = readWholeNumber(text(Field::buyQuantity));
    draft.getQuantity = readWholeNumber(text(Field::getQuantity));
    draft.minimumSpendKobo = readPositiveKobo(text(Field::minimumSpend));
    draft.minimumQuantity = readWholeNumber(text(Field::minimumQuantity));
    return draft;
}

}  // namespace quillo
