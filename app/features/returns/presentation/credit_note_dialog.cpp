/*
 * Shows a processed return as a credit note preview and lets the cashier print it. show finds the
 * dialog host above a widget and has it build the dialog. The dialog hands the record to a
 * CreditNoteModel, which holds the preview text, the printing state and any failure. The dialog
 * redraws its failure box, print button and spinner from the model on each changed signal. It
 * completes with true once the model reports printed, while the close icon and the Close button
 * both dismiss it without a result.
 */
#include "features/returns/presentation/credit_note_dialog.h"

#include "core/domain/log.h"
#include "core/hardware/latin1_line_writer.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/paper_preview.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::button;
using form_parts::label;

constexpr int kWidth = 520;
constexpr int kPreviewHeight = 340;

}  // namespace

// Without a host the record is dropped with only a log warning. The record is moved into the
// factory, so the dialog is created only when the host calls it.
void CreditNoteDialog::show(QWidget* context, ReturnRecord record) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; credit note not shown";
        return;
    }
    // The factory's result handle is what the dialog later completes or dismisses; the host
    // decides when to build the widget.
    host->show<bool>([record = std::move(record)](DialogResult<bool> result) -> QWidget* {
        return new CreditNoteDialog(record, result);
    });
}

CreditNoteDialog::CreditNoteDialog(ReturnRecord record, DialogResult<bool> result, QWidget* parent)
    : QFrame(parent), result_(std::move(result)) {
    setObjectName(QStringLiteral("creditNoteDialog"));
    setAccessibleName(QStringLiteral("Return Processed Successfully"));
    setProperty("card", true);
    setFixedWidth(kWidth);
    const AppTheme& theme = AppTheme::lightTheme();
    // The printer is looked up when printing, so it is the one of the window at that moment.
    QPointer<CreditNoteDialog> self(this);
    // A QPointer is captured, not this, so a lookup made after the dialog is destroyed sees null
    // rather than a dangling pointer. The model is parented to the dialog and goes away with it.
    model_ = new CreditNoteModel(
        std::move(record), [self] { return PosHardwareScope::printerOf(self.data()); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 16);
    column->setSpacing(10);

    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::check, MessageKind::Success,
                                  QStringLiteral("Return Processed Successfully"),
                                  QStringLiteral("Voucher: ") + model_->record().returnNumber);
    heading.title->setObjectName(QStringLiteral("creditNoteTitle"));
    heading.subtitle->setObjectName(QStringLiteral("creditNoteVoucher"));
    heading.close->setObjectName(QStringLiteral("creditNoteCloseIcon"));
    heading.close->setAccessibleName(QStringLiteral("Close credit note"));
    connect(heading.close, &QPushButton::clicked, this, [this] { result_.dismiss(); });

    column->addWidget(label(QStringLiteral("80mm Thermal Credit Note Preview:"),
                            QStringLiteral("fieldLabel"), this));
    auto* preview = new PaperPreview(QStringLiteral("creditNotePreview"),
                                     QStringLiteral("Credit note preview"), this);
    // The preview is filled once here; render leaves it as set.
    preview->setPaper(model_->previewText());
    // The paper's whole width; the height is fixed and the box scrolls.
    preview->fitColumns(Latin1LineWriter::kColumns);
    preview->setFixedHeight(kPreviewHeight);
    column->addWidget(preview);

    failure_ = new NoticeBox(QStringLiteral("creditNoteFailure"), this);
    column->addWidget(failure_);

    QPushButton* close = button(QStringLiteral("Close"), QStringLiteral("creditNoteClose"),
                                QStringLiteral("text"), this);
    connect(close, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    print_ = button(QStringLiteral("Print 80mm Credit Note"), QStringLiteral("creditNotePrint"),
                    QStringLiteral("filled"), this);
    print_->setIcon(LineIcons::printer(theme.surface));
    // Makes Enter start printing, as the primary action of the dialog.
    print_->setDefault(true);
    connect(print_, &QPushButton::clicked, this, [this] { model_->print(); });
    QHBoxLayout* actions = form_parts::actionRow(close, print_);
    printing_ = new ProgressSpinner(18, 2.5, this);
    printing_->setObjectName(QStringLiteral("creditNotePrinting"));
    printing_->setAccessibleName(QStringLiteral("Printing"));
    printing_->setColor(theme.primary);
    // The spinner sits just before the print button in the action row, so it shows beside it while
    // the button is disabled.
    actions->insertWidget(actions->indexOf(print_), printing_);
    column->addLayout(actions);

    connect(model_, &CreditNoteModel::changed, this, &CreditNoteDialog::render);
    connect(model_, &CreditNoteModel::printed, this, &CreditNoteDialog::printed);
    // An initial render makes the failure box, button and spinner match the model before any
    // signal arrives.
    render();
}

void CreditNoteDialog::render() {
    // An absent failure is passed as an empty notice text.
    failure_->setNotice(MessageKind::Error, model_->failure().value_or(QString()));
    // Disabling print while a job runs keeps a second print from starting before the first ends.
    print_->setEnabled(!model_->isPrinting());
    printing_->setVisible(model_->isPrinting());
}

void CreditNoteDialog::printed() {
    // The model can report printed after the dialog was already dismissed; then no message is
    // shown and the result is not completed again.
    if (!result_.isOpen()) return;
    // Without a messenger above the dialog the success message is skipped, but the dialog still
    // completes with true.
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(CreditNoteModel::kPrinted, MessageKind::Success);
    result_.complete(true);
}

}  // namespace quillo
