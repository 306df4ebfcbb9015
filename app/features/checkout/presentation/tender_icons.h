#pragma once

#include "core/domain/payment_method.h"

#include <QColor>
#include <QIcon>

namespace quillo {

// The tenders' own line icons, drawn in the kit's look: what the split dialog's rows and the
// cart's split summary show beside their amounts.
class TenderIcons {
public:
    // One stem forking into two arrows: a payment split across tenders.
    static QIcon split(const QColor& colour);
    // A payment card with its stripe: card and POS payments.
    static QIcon card(const QColor& colour);
    // A columned building under a roof: a bank transfer.
    static QIcon bank(const QColor& colour);
    // The icon a tender goes by wherever it is chosen: the cart's chips, the split's rows.
    static QIcon of(PaymentMethod method, const QColor& colour);
};

}  // namespace quillo
