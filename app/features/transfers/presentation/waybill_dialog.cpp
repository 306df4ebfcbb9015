#include "features/transfers/presentation/waybill_dialog.h"

#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/pos_hardware_scope.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::label;

constexpr int kPreviewHeight = 300;

// The truck on a round tinted badge.
QPixmap badge(const AppTheme& theme) {
    constexpr int kSize = 44;
    QPixmap pixmap(kSize * 2, kSize * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.primaryContainer);
    painter.drawEllipse(QRect(0, 0, kSize * 2, kSize * 2));
    LineIcons::truck(theme.primary).paint(&painter, QRect(22, 22, 44, 44));
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

}  // namespace

QFuture<std::optional<bool>> WaybillDialog::show(QWidget* context, StockTransferRecord transfer) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; waybill not shown";
        return QtFuture::makeReadyFuture(std::optional<bool>());
    }
    return host->show<bool>(
        [&](DialogResult<bool> result) -> QWidget* {
            auto* vm = new WaybillViewModel(std::move(transfer));
            return new WaybillDialog(vm, [result] { result.dismiss(); });
        },
        DialogHost::Options{.barrierDismissible = true});
}

WaybillDialog::WaybillDialog(WaybillViewModel* viewModel, std::function<void()> close,
                             QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("waybillDialog"));
    setAccessibleName(QStringLiteral("Inter-Branch Waybill"));
    setProperty("card", true);
    setFixedWidth(520);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(badge(theme));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title =
        label(QStringLiteral("Inter-Branch Waybill"), QStringLiteral("dialogTitle"), this);
    title->setObjectName(QStringLiteral("waybillTitle"));
    texts->addWidget(title);
    QLabel* number = label(viewModel_->numberText(), QStringLiteral("body"), this);
    number->setObjectName(QStringLiteral("waybillNumber"));
    texts->addWidget(number);
    header->addLayout(texts, 1);
    auto* closeCross = new QPushButton(this);
    closeCross->setObjectName(QStringLiteral("waybillCloseCross"));
    closeCross->setProperty("variant", QStringLiteral("icon"));
    closeCross->setIcon(LineIcons::close(theme.text));
    closeCross->setAccessibleName(QStringLiteral("Close waybill"));
    closeCross->setToolTip(QStringLiteral("Close"));
    connect(closeCross, &QPushButton::clicked, this, [close] { close(); });
    header->addWidget(closeCross, 0, Qt::AlignTop);
    column->addLayout(header);

    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("waybillPreview"));
    preview_->setAccessibleName(QStringLiteral("Waybill preview"));
    preview_->setProperty("paper", true);
    preview_->setReadOnly(true);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    preview_->setFont(mono);
    preview_->setPlainText(viewModel_->previewText());
    preview_->setFixedHeight(kPreviewHeight);
    column->addWidget(preview_);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton* closeButton = form_parts::button(
        QStringLiteral("Close"), QStringLiteral("waybillClose"), QStringLiteral("text"), this);
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    actions->addWidget(closeButton);
    print_ = form_parts::button(QStringLiteral("Print 80mm Waybill"),
                                QStringLiteral("waybillPrint"), QStringLiteral("filled"), this);
    print_->setIcon(LineIcons::printer(Qt::white));
    connect(print_, &QPushButton::clicked, this, &WaybillDialog::print);
    actions->addWidget(print_);
    column->addLayout(actions);

    connect(viewModel_, &WaybillViewModel::notify, this, [this](const Notice& notice) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(notice.text, notice.kind);
    });
}

void WaybillDialog::print() {
    // Never disabled: each press queues one more copy. The task reports its own outcome.
    viewModel_->print(PosHardwareScope::printerOf(this));
}

}  // namespace quillo
