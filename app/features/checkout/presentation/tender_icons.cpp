/*
 * Maps each payment method to a line icon in the given colour. Cash and credit reuse the shared
 * coins and person icons, while card, bank transfer and split are traced here as paths handed to
 * LineIcons::drawn, which turns each path into the icon.
 */
#include "features/checkout/presentation/tender_icons.h"

#include "core/widgets/line_icons.h"

#include <QPainterPath>

namespace quillo {

QIcon TenderIcons::of(PaymentMethod method, const QColor& colour) {
    switch (method) {
        case PaymentMethod::cash:
            return LineIcons::coins(colour);
        case PaymentMethod::card:
            return card(colour);
        case PaymentMethod::transfer:
            return bank(colour);
        case PaymentMethod::credit:
            return LineIcons::person(colour);
        case PaymentMethod::split:
            break;
    }
    // The split case breaks out of the switch to this fallback, so any value the switch does not
    // return for also gets the split icon.
    return split(colour);
}

QIcon TenderIcons::split(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // Each moveTo starts a separate stroke: the stem from the bottom up to the fork at (12,
        // 13), the branches out to (6, 5) and (18, 5), then one arrowhead corner at each branch
        // tip.
        p.moveTo(12, 21);
        p.lineTo(12, 13);
        p.lineTo(6, 5);
        p.moveTo(12, 13);
        p.lineTo(18, 5);
        p.moveTo(5, 10);
        p.lineTo(5.5, 4.5);
        p.lineTo(11, 4);
        p.moveTo(19, 10);
        p.lineTo(18.5, 4.5);
        p.lineTo(13, 4);
    });
}

QIcon TenderIcons::card(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        // The card body first, then a full-width stripe at y 10 and a short line low on the left.
        p.addRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.moveTo(3, 10);
        p.lineTo(21, 10);
        p.moveTo(6.5, 15);
        p.lineTo(10, 15);
    });
}

QIcon TenderIcons::bank(const QColor& colour) {
    return LineIcons::drawn(colour, [](QPainterPath& p) {
        p.moveTo(3, 9);
        p.lineTo(12, 3.5);
        p.lineTo(21, 9);
        // closeSubpath joins the right eave back to (3, 9), so the roof is drawn as a closed
        // triangle.
        p.closeSubpath();
        // Four columns under the roof, 4 units apart.
        for (const qreal x : {6.0, 10.0, 14.0, 18.0}) {
            p.moveTo(x, 12);
            p.lineTo(x, 17);
        }
        p.moveTo(3, 20.5);
        p.lineTo(21, 20.5);
    });
}

}  // namespace quillo
