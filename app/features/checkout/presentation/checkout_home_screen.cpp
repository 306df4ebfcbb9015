/*
 * Builds the selling screen's widget. It keeps the passed services and lays out one centred title
 * label, which carries a "title" role property for styling.
 */
#include "features/checkout/presentation/checkout_home_screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

CheckoutHomeScreen::CheckoutHomeScreen(Services services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("placeholderHome"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("QUILLO"), this);
    title->setProperty("role", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

}  // namespace quillo
