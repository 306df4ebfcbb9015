#include "root/quillo_app.h"

#include "core/backup/local_backup_service.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/user_activity_detector.h"
#include "shell/checkout_home_screen.h"
#include "shell/models/till_services.h"

#include <QLocale>
#include <QVBoxLayout>

namespace quillo {

QuilloApp::QuilloApp(TillServices& services, PosHardware& hardware,
                     MaintenanceOverlay::ExitAction onExit, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quilloApp"));
    setWindowTitle(QStringLiteral("QUILLO"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme().applyTo(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* scope = new PosHardwareScope(&hardware, this);
    layout->addWidget(scope);

    // Dialogs are overlays inside the dialog host, so the detector and the maintenance overlay
    // around it cover every screen and every dialog alike.
    messenger_ = new Messenger;
    overlay_ =
        new MaintenanceOverlay(services.localBackup.maintenance(), messenger_, std::move(onExit));
    // Made after the overlay, so that its application-wide filter runs first (Qt calls the
    // filter installed last first): a key the busy overlay swallows is still activity.
    auto* detector = new UserActivityDetector(services.userActivity);
    scope->setChild(detector);
    detector->setChild(overlay_);
    dialogs_ = new DialogHost;
    messenger_->setChild(dialogs_);
    // Full-screen pages open over the selling screen, under every dialog.
    navigator_ = new PageNavigator;
    dialogs_->setChild(navigator_);
    home_ = new CheckoutHomeScreen(services);
    navigator_->setRoot(home_);
}

}  // namespace quillo
