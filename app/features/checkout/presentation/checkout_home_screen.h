#pragma once

#include "features/checkout/presentation/checkout_home_services.h"

#include <QWidget>

namespace quillo {

// The application's home. Until the selling screen is built this placeholder shows the program's
// name; it takes the same services the selling screen will.
class CheckoutHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit CheckoutHomeScreen(const CheckoutHomeServices& services, QWidget* parent = nullptr);

    const CheckoutHomeServices& services() const { return services_; }

private:
    CheckoutHomeServices services_;
};

}  // namespace quillo
