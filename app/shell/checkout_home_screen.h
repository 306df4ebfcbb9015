#pragma once

#include "core/models/live_list_model.h"
#include "features/checkout/presentation/checkout_ports.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "features/checkout/presentation/navigation_actions.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QListView;
class QPushButton;

namespace quillo {

class CartPanel;
class CataloguePanel;
class CheckoutHeader;
class ChipRow;
class ListStateView;
class ShortcutBar;
class StoreHubContext;
class TillServices;

// The application's home: the selling screen. Its rules live in the CheckoutSession it owns; the
// screen binds the session's ports to the window (dialogs, pages, message bars, the printer
// scope) and lays out the frame: the header, the catalogue, the cart and the shortcut bar.
class CheckoutHomeScreen : public QWidget, private CheckoutPorts {
    Q_OBJECT
public:
    // The record is the composition root's; it outlives the screen.
    explicit CheckoutHomeScreen(TillServices& services, QWidget* parent = nullptr);
    ~CheckoutHomeScreen() override;

    TillServices& services() const { return services_; }
    // The selling session's share of the record.
    static CheckoutSession::Services sessionServices(TillServices& services);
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
    void showAction(const QString& text, const QString& actionLabel, std::function<void()> onAction,
                    MessageKind kind) override;
    void hideMessage() override;
    QFuture<std::optional<StaffUser>> signIn(QString prompt, QString title,
                                             bool hidesScreen) override;
    QFuture<bool> approve(StaffPermission permission, QString requesterId) override;
    QFuture<std::optional<RegisterShift>> openShift(StaffUser staff) override;
    QFuture<std::optional<std::vector<PaymentLine>>> allocateSplit(std::optional<Customer> customer,
                                                                   qint64 amountDueKobo) override;
    QFuture<std::optional<CatalogProduct>> linkUnknownCode(QString code,
                                                           CatalogueRows catalogue) override;
    QFuture<void> openReceipt(ReceiptRequest request) override;
    void closeAboveHome() override;
    PosHardware* hardware() const override;
    void click() override;
    void alert() override;

    // What the hub's entries open with: this screen, the record and the session as they are now.
    StoreHubContext hubContext();
    NavigationActions navigationActions();
    void runHubEntry(const QString& title);

    QWidget* buildHeader();
    QWidget* buildCatalogue();
    QWidget* buildCart();
    QWidget* buildShortcutBar();
    void render();
    void renderAfterAction();
    void updateShortcutBarVisibility();

    // Actions started through the task launcher.
    QCoro::Task<> reprint();

    TillServices& services_;
    CheckoutSession* session_;
    bool firstFrameDone_ = false;

    CheckoutHeader* header_;
    CataloguePanel* catalogue_;
    CartPanel* cartPanel_;
    ShortcutBar* shortcutBar_;
};

}  // namespace quillo
