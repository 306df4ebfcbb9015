#pragma once

#include "core/models/live_list_model.h"
#include "core/platform/platform_services.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/checkout_session.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/register/application/z_report_service.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QListView;
class QPushButton;

namespace quillo {

class AutoBackupScheduler;
class CartPanel;
class CataloguePanel;
class CheckoutHeader;
class ChipRow;
class ListStateView;
class ShortcutBar;
class BatchRepository;
class CatalogSampleData;
class CategoryRepository;
class CheckoutRepository;
class CustomerRepository;
class HoldCartRepository;
class InventoryRepository;
class LocalBackupService;
class LoyaltyService;
class ProductRepository;
class PromotionsRepository;
class PurchasingRepository;
class RegisterShiftRepository;
class ReportsRepository;
class ReturnsRepository;
class SalesRepository;
class StaffRepository;
class StoreSettingsRepository;
class SyncService;
class TransfersRepository;
class UserActivity;

// The application's home: the selling screen. Its rules live in the CheckoutSession it owns; the
// screen binds the session's ports to the window (dialogs, pages, message bars, the printer
// scope) and lays out the frame: the header, the catalogue, the cart and the shortcut bar.
class CheckoutHomeScreen : public QWidget, private CheckoutPorts {
    Q_OBJECT
public:
    // What the selling screen uses and installs its access guards on; it hands each screen it
    // opens that screen's own narrower set. The composition root owns them all and outlives the
    // screen.
    struct Services {
        ProductRepository& products;
        CategoryRepository& categories;
        CheckoutRepository& checkout;
        SalesRepository& sales;
        InventoryRepository& inventory;
        ReportsRepository& reports;
        StoreSettingsRepository& storeSettings;
        StaffRepository& staff;
        RegisterShiftRepository& registerShifts;
        HoldCartRepository& holdCarts;
        CustomerRepository& customers;
        PurchasingRepository& purchasing;
        SyncService& sync;
        PromotionsRepository& promotions;
        ReturnsRepository& returns;
        BatchRepository& batches;
        TransfersRepository& transfers;
        LocalBackupService& localBackup;
        UserActivity& userActivity;
        AutoBackupScheduler& autoBackup;
        LoyaltyService& loyalty;
        CatalogSampleData& sampleCatalogue;
        PlatformServices platform;
        CustomerDisplayHost::Launcher displayLauncher = CustomerDisplayHost::defaultLauncher();
        // Builds the Z report of a shift closed from the header; none leaves the report out.
        std::optional<ZReportService> zReports;
    };

    explicit CheckoutHomeScreen(Services services, QWidget* parent = nullptr);
    ~CheckoutHomeScreen() override;

    const Services& services() const { return services_; }
    CheckoutSession& session() { return *session_; }
    // Opens the store hub drawer over the screen.
    void openHub();
    // The actions the keys and the shortcut bar share with the cart panel and the hub.
    void holdCurrentCart();
    void completeSale();
    void reprintLastReceipt();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // CheckoutPorts.
    bool isShown() const override;
    void showMessage(const QString& text, MessageKind kind,
                     std::chrono::milliseconds duration) override;
    void showTicked(const QString& text, std::chrono::milliseconds duration) override;
    void hideMessage() override;
    QFuture<std::optional<StaffUser>> signIn(QString prompt, QString title,
                                             std::optional<QColor> barrier) override;
    QFuture<bool> approve(StaffPermission permission, QString requesterId) override;
    QFuture<std::optional<RegisterShift>> openShift(StaffUser staff) override;
    QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(std::optional<Customer> customer,
                                                                   qint64 amountDueKobo) override;
    QFuture<std::optional<CatalogProduct>> linkUnknownCode(
        QString code, std::vector<CatalogProduct> catalogue) override;
    QFuture<void> openReceipt(ReceiptRequest request) override;
    void closeAboveHome() override;
    PosHardware* hardware() const override;
    void click() override;
    void alert() override;

    QWidget* buildHeader();
    QWidget* buildCatalogue();
    QWidget* buildCart();
    QWidget* buildShortcutBar();
    void render();
    void renderAfterAction();
    void updateShortcutBarVisibility();

    // Actions started through the task launcher.
    QCoro::Task<> reprint();

    Services services_;
    CheckoutSession* session_;
    bool firstFrameDone_ = false;

    CheckoutHeader* header_;
    CataloguePanel* catalogue_;
    CartPanel* cartPanel_;
    ShortcutBar* shortcutBar_;
};

}  // namespace quillo
