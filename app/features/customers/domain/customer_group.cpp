/*
 * Maps the four pricing groups to the codes stored in customers.customer_group through one table,
 * read in both directions, and gives each group a label for the form.
 */
#include "features/customers/domain/customer_group.h"

#include "core/domain/stored_code.h"

namespace quillo {
namespace {

constexpr StoredCode<CustomerGroup::Value> kCustomerGroupCodes[] = {
    {"RETAIL", CustomerGroup::retail},
    {"WHOLESALE", CustomerGroup::wholesale},
    {"VIP", CustomerGroup::vip},
    {"DISTRIBUTOR", CustomerGroup::distributor},
};

}  // namespace

CustomerGroup CustomerGroup::fromString(const QString& text) {
    // Text that matches no code in the table becomes retail.
    return readStoredCode(text, kCustomerGroupCodes, retail);
}

QString CustomerGroup::code() const {
    return storedCodeOf(value_, kCustomerGroupCodes);
}

QString CustomerGroup::label() const {
    switch (value_) {
        case retail:
            return QStringLiteral("Retail (Standard)");
        case wholesale:
            return QStringLiteral("Wholesale (Trade Price)");
        case vip:
            return QStringLiteral("VIP (Loyalty Rate)");
        case distributor:
            return QStringLiteral("Distributor (Bulk)");
    }
    // Reached only for a value outside the enum; it reads as retail.
    return QStringLiteral("Retail (Standard)");
}

}  // namespace quillo
