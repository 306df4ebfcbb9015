#pragma once

#include "core/widgets/page_frame.h"
#include "features/inventory/presentation/batch_expiry_screen_view_model.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace quillo {

class FigureCard;

class ChipRow;
class ListStateView;
class RowButton;
class ToggleSwitch;

// "Batch & Expiry Date Tracking": the capital at risk, the batch table with its filters, and
// receiving and writing off batches. Opened from the store hub and from the inventory screen.
class BatchExpiryScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = BatchExpiryScreenViewModel::Services;

    explicit BatchExpiryScreen(Services services, QWidget* parent = nullptr);

    BatchExpiryScreenViewModel* viewModel() const { return viewModel_; }
    QListView* table() const { return table_; }
    // The one real "Write Off" button, over the row it acts on.
    RowButton* writeOffButton() const { return writeOff_; }
    // The "Write Off" of the shown row, as a click on its button does.
    void writeOffRow(int shownRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildAudit();
    QWidget* buildFilters();
    QWidget* buildTable();
    // The filters on one line, or the chips on a line of their own below the others.
    void arrangeFilters(bool stacked);
    void render();
    QCoro::Task<> receiveBatch();
    QCoro::Task<> writeOff(ProductBatchRecord batch);

    BatchExpiryScreenViewModel* viewModel_;
    QWidget* audit_;
    QList<FigureCard*> cards_;
    QLineEdit* search_;
    QGridLayout* filters_;
    bool filtersStacked_ = false;
    ChipRow* chips_;
    ToggleSwitch* depleted_;
    ListStateView* state_;
    QListView* table_;
    RowButton* writeOff_;
    QPushButton* receive_;
};

}  // namespace quillo
