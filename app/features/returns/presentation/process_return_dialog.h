#pragma once

#include "core/widgets/dialog_host.h"
#include "features/returns/presentation/return_draft_model.h"

#include <QFrame>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quillo {

class NoticeBox;
class ProgressSpinner;

// Where staff take a return: find the sale by its receipt number or id, tick what comes back
// with reason and disposition, choose how the money goes back and confirm. On success it closes
// and opens the credit note of the stored return.
class ProcessReturnDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{860, 720};

    // Shown through the dialog host above `context`; a click outside does not close it, since it
    // holds typed choices. A receipt number that is not blank is looked up at once.
    static void show(QWidget* context, ReturnsRepository& returns,
                     std::optional<QString> receiptNumber, std::optional<QString> shiftId,
                     std::optional<QString> cashierName);

    ProcessReturnDialog(ReturnsRepository& returns, std::optional<QString> receiptNumber,
                        std::optional<QString> shiftId, std::optional<QString> cashierName,
                        DialogResult<bool> result, QWidget* parent = nullptr);

    ReturnDraftModel* model() const { return model_; }
    QSize sizeHint() const override { return kSize; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ItemRow {
        QFrame* card = nullptr;
        QCheckBox* tick = nullptr;
        QLabel* name = nullptr;
        QPushButton* minus = nullptr;
        QLabel* quantity = nullptr;
        QPushButton* plus = nullptr;
        QLabel* amount = nullptr;
        QWidget* choices = nullptr;
        QComboBox* reason = nullptr;
        QComboBox* disposition = nullptr;
    };

    QWidget* buildHeader();
    QWidget* buildSearchRow();
    QWidget* buildEmptyState();
    QWidget* buildSalePage();
    QWidget* buildSummary(QWidget* parent);
    QWidget* buildFooter();
    void rebuildItems();
    ItemRow buildItem(int index, const ReturnDraftModel::ItemState& state);
    void render();
    void renderItem(int index);
    void search();
    void processed(const ReturnRecord& record);

    ReturnDraftModel* model_;
    DialogResult<bool> result_;
    std::optional<QString> receiptNumber_;
    bool started_ = false;
    int shownRevision_ = -1;

    QLineEdit* searchField_ = nullptr;
    QPushButton* find_ = nullptr;
    ProgressSpinner* searching_ = nullptr;
    NoticeBox* error_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* saleNumber_ = nullptr;
    QLabel* saleCustomer_ = nullptr;
    QLabel* saleTotal_ = nullptr;
    QScrollArea* itemScroll_ = nullptr;
    QVBoxLayout* itemColumn_ = nullptr;
    std::vector<ItemRow> rows_;
    QLabel* subtotal_ = nullptr;
    QWidget* vatRow_ = nullptr;
    QLabel* vat_ = nullptr;
    QWidget* salesTaxRow_ = nullptr;
    QLabel* salesTax_ = nullptr;
    QLabel* total_ = nullptr;
    std::vector<std::pair<RefundMethod, QPushButton*>> tiles_;
    QPlainTextEdit* notes_ = nullptr;
    NoticeBox* submitError_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* complete_ = nullptr;
    ProgressSpinner* submitting_ = nullptr;
};

}  // namespace quillo
