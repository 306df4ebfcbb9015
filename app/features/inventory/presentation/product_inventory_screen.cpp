#include "features/inventory/presentation/product_inventory_screen.h"

#include "core/domain/clock.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/inventory/presentation/adjustment_dialog.h"
#include "features/inventory/presentation/stock_row_delegate.h"

#include <qcoro/qcorofuture.h>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

ProductInventoryScreen::ProductInventoryScreen(Services services, CatalogProduct product,
                                               QWidget* parent)
    : PageFrame(product.name, nullptr, parent),
      services_(services),
      viewModel_(new ProductInventoryScreenViewModel(services, product, this)) {
    setObjectName(QStringLiteral("productInventoryScreen"));
    setAccessibleName(product.name);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    batchCard_ = new QFrame(body);
    batchCard_->setObjectName(QStringLiteral("batchCard"));
    batchCard_->setAccessibleName(QStringLiteral("Active Batches (FEFO Rotation)"));
    batchCard_->setProperty("card", true);
    batchLines_ = new QVBoxLayout(batchCard_);
    batchLines_->setContentsMargins(18, 14, 18, 14);
    batchLines_->setSpacing(8);
    batchCard_->hide();
    column->addWidget(batchCard_);

    column->addWidget(form_parts::label(QStringLiteral("Stock Movements History"),
                                        QStringLiteral("section"), body));
    movements_ = makeRowListView(QStringLiteral("movementList"), QStringLiteral("Stock movements"),
                                 viewModel_->movements(), body);
    movements_->setItemDelegate(new StockRowDelegate(movements_));
    movements_->setUniformItemSizes(true);
    movementState_ =
        new ListStateView(movements_, viewModel_->movements(), viewModel_->movements(), body);
    movementState_->setEmptyText(QStringLiteral("No stock movements recorded for this product."));
    column->addWidget(movementState_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    adjust_ = form_parts::button(QStringLiteral("Adjust stock"), QStringLiteral("adjustStock"),
                                 QStringLiteral("filled"), body);
    bottom->addWidget(adjust_);
    column->addLayout(bottom);
    setBody(body);

    connect(viewModel_, &ProductInventoryScreenViewModel::batchesChanged, this,
            &ProductInventoryScreen::renderBatches);
    connect(adjust_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, adjust_, &ProductInventoryScreen::adjustStock, "adjust stock");
    });
    viewModel_->start();
}

void ProductInventoryScreen::renderBatches() {
    const std::vector<ProductBatchRecord>& batches = viewModel_->batches();
    batchCard_->setVisible(!batches.empty());
    if (batches.empty()) return;
    const AppTheme& theme = AppTheme::lightTheme();
    const QDateTime now = services_.clock.now();
    auto* head = new QHBoxLayout;
    head->addWidget(form_parts::label(QStringLiteral("Active Batches (FEFO Rotation)"),
                                      QStringLiteral("section"), batchCard_),
                    1);
    QLabel* count =
        form_parts::label(QString::number(batches.size()) + QStringLiteral(" batch(es)"),
                          QStringLiteral("hint"), batchCard_);
    count->setObjectName(QStringLiteral("batchCount"));
    head->addWidget(count);
    batchLines_->addLayout(head);
    for (const ProductBatchRecord& batch : batches) {
        auto* line = new QHBoxLayout;
        QLabel* tag = form_parts::label(batch.batchNumber, {}, batchCard_);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        tag->setFont(mono);
        line->addWidget(tag);
        line->addWidget(form_parts::label(
            QString::number(batch.quantityRemaining) + QStringLiteral(" units left"), {},
            batchCard_));
        line->addStretch(1);
        QLabel* expiry = form_parts::label(ProductInventoryScreenViewModel::expiryText(batch, now),
                                           {}, batchCard_);
        expiry->setObjectName(QStringLiteral("batchExpiry_") + batch.batchNumber);
        const BatchExpiryStatus status = batch.status(now);
        QPalette pal = expiry->palette();
        pal.setColor(QPalette::WindowText, status == BatchExpiryStatus::expired ? theme.error
                                           : status == BatchExpiryStatus::critical
                                               ? theme.warningText
                                               : theme.secondaryText);
        expiry->setPalette(pal);
        if (status == BatchExpiryStatus::expired || status == BatchExpiryStatus::critical) {
            QFont bold = expiry->font();
            bold.setBold(true);
            expiry->setFont(bold);
        }
        line->addWidget(expiry);
        batchLines_->addLayout(line);
    }
}

QCoro::Task<> ProductInventoryScreen::adjustStock() {
    QPointer self(this);
    auto asked = AdjustmentDialog::show(this, viewModel_->product().id);
    std::optional<StockAdjustmentCommand> command = co_await asked;
    if (!self || !command) co_return;
    auto adjusting = viewModel_->adjust(*command);
    std::optional<Notice> refused = co_await adjusting;
    if (!self || !refused) co_return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(refused->text, refused->kind);
}

}  // namespace quillo
