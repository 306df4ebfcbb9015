/*
 * Lays out the preview pane: a header bar with the paper width and a Test Print button, above a
 * scroll area holding the sample slip. follow() rebuilds the ReceiptPreviewModel from the form
 * buffer and hands it to the slip once at construction and again on each buffer change; Test Print
 * runs the model's printSampleReceipt() as a coroutine through TaskLauncher.
 */
#include "features/settings/presentation/receipt_preview_pane.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/task_launcher.h"
#include "features/settings/presentation/receipt_preview_model.h"
#include "features/settings/presentation/receipt_preview_slip.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

ReceiptPreviewPane::ReceiptPreviewPane(SettingsScreenViewModel* model, QWidget* parent)
    : QWidget(parent), model_(model) {
    const AppTheme& theme = AppTheme::lightTheme();
    setAccessibleName(QStringLiteral("Live Receipt Preview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(this);
    head->setProperty("appBar", true);
    head->setAttribute(Qt::WA_StyledBackground);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 8, 12, 8);
    headRow->setSpacing(8);
    auto* eye = new QLabel(head);
    eye->setPixmap(LineIcons::eye(theme.primary).pixmap(18, 18));
    headRow->addWidget(eye);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("Live Receipt Preview"), head);
    title->setProperty("role", QStringLiteral("strong"));
    titles->addWidget(title);
    paper_ = new QLabel(head);
    paper_->setObjectName(QStringLiteral("previewPaperWidth"));
    paper_->setProperty("role", "hint");
    titles->addWidget(paper_);
    headRow->addLayout(titles, 1);
    testPrint_ =
        new QPushButton(LineIcons::printer(theme.primary), QStringLiteral("Test Print"), head);
    testPrint_->setObjectName(QStringLiteral("previewTestPrint"));
    testPrint_->setProperty("variant", "outlined");
    headRow->addWidget(testPrint_);
    column->addWidget(head);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("previewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Horizontal scrolling is off and the widget is resizable, so the paper area follows the
    // pane's width and only tall slips scroll.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* paperArea = new QWidget;
    paperArea->setObjectName(QStringLiteral("previewPaperArea"));
    auto* paperColumn = new QVBoxLayout(paperArea);
    paperColumn->setContentsMargins(16, 20, 16, 24);
    slip_ = new ReceiptPreviewSlip(paperArea);
    // Top-centred with a stretch below, so a short slip sits at the top and any extra height goes
    // to the stretch.
    paperColumn->addWidget(slip_, 0, Qt::AlignHCenter | Qt::AlignTop);
    paperColumn->addStretch(1);
    scroll->setWidget(paperArea);
    column->addWidget(scroll, 1);

    // Only the buffer's signal is followed: follow() reads nothing but the buffer, unlike the
    // printer tab, which also follows the model.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &ReceiptPreviewPane::follow);
    connect(testPrint_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, testPrint_, &ReceiptPreviewPane::testPrint, "test print sample");
    });
    follow();
}

void ReceiptPreviewPane::follow() {
    const SettingsFormBuffer& buffer = model_->buffer();
    paper_->setText(QString::number(buffer.paperWidthMm()) + QStringLiteral("mm paper roll"));
    // The whole model is rebuilt from the buffer each time, so an edit to any field reaches the
    // slip without per-field handling.
    slip_->setReceipt(ReceiptPreviewModel::of(buffer));
}

// Awaits the model's sample print so the launched task lasts until printing ends.
QCoro::Task<> ReceiptPreviewPane::testPrint() {
    QCoro::Task<> printing = model_->printSampleReceipt();
    co_await printing;
}

}  // namespace quillo
