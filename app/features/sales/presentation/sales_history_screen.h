#pragma once

#include "core/widgets/page_frame.h"
#include "features/sales/application/receipt_printing_service.h"
#include "features/sales/presentation/sales_history_view_model.h"

#include <optional>

class QLabel;
class QListView;
class QTabWidget;

namespace quillo {

class FigureCard;
class ListStateView;
class ReturnsRepository;
class SalesRepository;

// Every completed sale with the store's three key figures and every return with its credit note.
// Pushed as a full page; a sale opens its receipt screen with the same shift, cashier and
// returns flag. Without a configuration loader the receipts it opens show the fallbacks.
class SalesHistoryScreen : public PageFrame {
    Q_OBJECT
public:
    using ConfigLoader = ReceiptPrintingService::ConfigLoader;

    struct Services {
        SalesRepository& sales;
        ReturnsRepository& returns;
        ConfigLoader configLoader = {};
    };

    SalesHistoryScreen(Services services, std::optional<QString> openShiftId,
                       std::optional<QString> staffName, bool showProcessReturn,
                       QWidget* parent = nullptr);
    ~SalesHistoryScreen() override;

    SalesHistoryViewModel* viewModel() const { return viewModel_; }

private:
    QWidget* buildSalesTab();
    QWidget* buildReturnsTab();
    void render();
    void openReceipt(int row);
    void processReturn(std::optional<QString> receiptNumber);
    void openCreditNote(int row);

    SalesHistoryViewModel* viewModel_;
    ConfigLoader configLoader_;
    QTabWidget* tabs_;
    ListStateView* salesState_;
    ListStateView* returnsState_;
    FigureCard* revenue_;
    FigureCard* transactions_;
    FigureCard* average_;
    QLabel* heading_;
    QListView* salesList_;
    QListView* returnsList_;
};

}  // namespace quillo
