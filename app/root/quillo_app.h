#pragma once

#include "core/widgets/maintenance_overlay.h"

#include <QWidget>

namespace quillo {

class CheckoutHomeScreen;
class DialogHost;
class Messenger;
class PageNavigator;
class PosHardware;
class TillServices;

// The root of the till's window: the POS hardware scope above everything, the theme and the one
// locale, and around every screen and dialog the user-activity detector and the maintenance
// overlay; the selling screen is the only home. It owns none of the services it passes on.
class QuilloApp : public QWidget {
    Q_OBJECT
public:
    QuilloApp(TillServices& services, PosHardware& hardware, MaintenanceOverlay::ExitAction onExit,
              QWidget* parent = nullptr);

    CheckoutHomeScreen* home() const { return home_; }
    DialogHost* dialogs() const { return dialogs_; }
    Messenger* messenger() const { return messenger_; }
    PageNavigator* navigator() const { return navigator_; }
    MaintenanceOverlay* maintenanceOverlay() const { return overlay_; }

private:
    CheckoutHomeScreen* home_;
    DialogHost* dialogs_;
    PageNavigator* navigator_;
    Messenger* messenger_;
    MaintenanceOverlay* overlay_;
};

}  // namespace quillo
