/*
 * Shows a transfer's waybill in a modal card. show looks for the DialogHost above the given
 * widget; without one it logs and returns a finished future with no value. Otherwise the host
 * builds the dialog through a factory that creates a WaybillViewModel from the transfer. The
 * dialog takes ownership of that view model, wires both close controls to dismiss the result,
 * sends Print to the view model with the printer of the surrounding hardware scope, and forwards
 * the view model's notices to the nearest Messenger.
 */
#include "features/transfers/presentation/waybill_dialog.h"

#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/paper_preview.h"
#include "core/widgets/pos_hardware_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kPreviewHeight = 300;

}  // namespace

QFuture<std::optional<bool>> WaybillDialog::show(QWidget* context, StockTransferRecord transfer) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; waybill not shown";
        // The caller gets an already finished future that holds no value.
        return QtFuture::makeReadyFuture(std::optional<bool>());
    }
    return host->show<bool>(
        [&](DialogResult<bool> result) -> QWidget* {
            auto* vm = new WaybillViewModel(std::move(transfer));
            // Both the heading cross and the Close button call this callback, which dismisses the
            // host's result.
            return new WaybillDialog(vm, [result] { result.dismiss(); });
        },
        DialogHost::Options{.barrierDismissible = true});
}

WaybillDialog::WaybillDialog(WaybillViewModel* viewModel, std::function<void()> close,
                             QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // Reparenting makes the view model a child of the dialog, so Qt deletes it together with the
    // dialog.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("waybillDialog"));
    setAccessibleName(QStringLiteral("Inter-Branch Waybill"));
    setProperty("card", true);
    setFixedWidth(520);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(12);
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::truck, MessageKind::Accent,
                                  QStringLiteral("Inter-Branch Waybill"), viewModel_->numberText());
    heading.title->setObjectName(QStringLiteral("waybillTitle"));
    heading.subtitle->setObjectName(QStringLiteral("waybillNumber"));
    heading.close->setObjectName(QStringLiteral("waybillCloseCross"));
    heading.close->setAccessibleName(QStringLiteral("Close waybill"));
    connect(heading.close, &QPushButton::clicked, this, [close] { close(); });

    preview_ =
        new PaperPreview(QStringLiteral("waybillPreview"), QStringLiteral("Waybill preview"), this);
    // The paper text is set once here and is not refreshed later in this file.
    preview_->setPaper(viewModel_->previewText());
    // At least this tall, and it takes whatever height the dialog has to spare, so the spare
    // height never opens a gap under the heading.
    preview_->setMinimumHeight(kPreviewHeight);
    preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(preview_);

    QPushButton* closeButton = form_parts::button(
        QStringLiteral("Close"), QStringLiteral("waybillClose"), QStringLiteral("text"), this);
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    print_ = form_parts::button(QStringLiteral("Print 80mm Waybill"),
                                QStringLiteral("waybillPrint"), QStringLiteral("filled"), this);
    print_->setIcon(LineIcons::printer(theme.surface));
    print_->setDefault(true);
    connect(print_, &QPushButton::clicked, this, &WaybillDialog::print);
    column->addLayout(form_parts::actionRow(closeButton, print_));

    // When no Messenger is found above the dialog, the notice is dropped.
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
