/*
 * Builds and runs the dialog that writes units of one batch off stock. show places it through the
 * window's DialogHost; the constructor lays out a summary box for the batch, the quantity
 * (prefilled with all remaining units), a live loss line, the reason, the authoriser and notes.
 * Confirm runs submit as a coroutine: it shows field errors, turns the input into a command,
 * awaits the repository write and resolves with the units written off; a failed write keeps the
 * dialog open with the message in the red notice box and the buttons enabled again.
 */
#include "features/inventory/presentation/write_off_batch_dialog.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/inventory/application/batch_repository.h"
#include "features/inventory/domain/batch_write_off_input.h"

#include <qcoro/qcorofuture.h>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Adds the "fieldLabel" role property to every caption this dialog makes.
QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent) {
    QLabel* label = form_parts::fieldCaption(text, field, parent);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    return label;
}

}  // namespace

QFuture<std::optional<qint64>> WriteOffBatchDialog::show(QWidget* context, BatchRepository& batches,
                                                         ProductBatchRecord batch) {
    DialogHost* host = DialogHost::of(context);
    // With no dialog host above context nothing is shown and the returned future is ready at once,
    // holding no value.
    if (!host) return QtFuture::makeReadyFuture(std::optional<qint64>());
    return host->show<qint64>(
        [&batches, batch](DialogResult<qint64> result) -> QWidget* {
            return new WriteOffBatchDialog(batches, batch, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

WriteOffBatchDialog::WriteOffBatchDialog(BatchRepository& batches, ProductBatchRecord batch,
                                         DialogResult<qint64> result, QWidget* parent)
    : QFrame(parent), batches_(batches), batch_(std::move(batch)), result_(result) {
    setObjectName(QStringLiteral("writeOffBatchDialog"));
    setAccessibleName(QStringLiteral("Write Off Batch Stock"));
    setProperty("card", true);
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(6);

    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::trash, MessageKind::Error,
                                  QStringLiteral("Write Off Batch Stock"), {});
    // Red, as what it does cannot be taken back.
    form_parts::setInk(heading.title, Tone::critical);
    QPushButton* close = heading.close;
    close->setObjectName(QStringLiteral("writeOffClose"));

    auto* box = new QFrame(this);
    box->setProperty("card", true);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 8, 12, 8);
    QLabel* product = form_parts::label(batch_.productName, QStringLiteral("section"), box);
    boxColumn->addWidget(product);
    QLabel* line = form_parts::label(
        QStringLiteral("Batch: ") + batch_.batchNumber + QStringLiteral("  ·  Remaining: ") +
            QString::number(batch_.quantityRemaining) + QStringLiteral(" units  ·  Unit Cost: ") +
            Money::formatNaira(batch_.costPriceKobo),
        QStringLiteral("hint"), box);
    line->setObjectName(QStringLiteral("writeOffBatchLine"));
    line->setWordWrap(true);
    boxColumn->addWidget(line);
    column->addWidget(box);

    error_ = new NoticeBox(QStringLiteral("writeOffError"), this);
    column->addWidget(error_);

    // Prefilled with every remaining unit, so the default is to write off the whole batch; the
    // caption below shows the same maximum.
    quantity_ = new QLineEdit(QString::number(batch_.quantityRemaining), this);
    quantity_->setObjectName(QStringLiteral("writeOffQuantity"));
    // Only a hint to input methods; any text can still be typed, and checkBatchWriteOff is what
    // rejects it.
    quantity_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(fieldLabel(QStringLiteral("Quantity to Write Off * (Max: ") +
                                     QString::number(batch_.quantityRemaining) +
                                     QStringLiteral(")"),
                                 quantity_, this));
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantity_, 1);
    quantityRow->addWidget(
        form_parts::label(QStringLiteral("units"), QStringLiteral("prefix"), this));
    column->addLayout(quantityRow);
    quantityError_ = new FieldError(quantity_, this);
    column->addWidget(quantityError_);

    loss_ = form_parts::label({}, {}, this);
    loss_->setObjectName(QStringLiteral("writeOffLoss"));
    QFont bold = loss_->font();
    bold.setBold(true);
    loss_->setFont(bold);
    form_parts::setInk(loss_, Tone::critical);
    column->addWidget(loss_);

    reason_ = new QComboBox(this);
    reason_->setObjectName(QStringLiteral("writeOffReason"));
    reason_->addItems(batchWriteOffReasons());
    column->addWidget(fieldLabel(QStringLiteral("Write-Off Reason *"), reason_, this));
    column->addWidget(reason_);

    // Prefilled so the required field starts out filled.
    authorizedBy_ = new QLineEdit(QStringLiteral("Store Manager"), this);
    authorizedBy_->setObjectName(QStringLiteral("writeOffAuthorizedBy"));
    authorizedBy_->setPlaceholderText(QStringLiteral("e.g. Pharmacist / Store Supervisor"));
    column->addWidget(fieldLabel(QStringLiteral("Authorized By *"), authorizedBy_, this));
    column->addWidget(authorizedBy_);
    authorizedByError_ = new FieldError(authorizedBy_, this);
    column->addWidget(authorizedByError_);

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("writeOffNotes"));
    notes_->setTabChangesFocus(true);
    // Two text lines tall plus 22 px.
    notes_->setFixedHeight(QFontMetrics(notes_->font()).lineSpacing() * 2 + 22);
    column->addWidget(
        fieldLabel(QStringLiteral("Disposal Notes / Incident Report # (Optional)"), notes_, this));
    column->addWidget(notes_);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("writeOffCancel"),
                                 QStringLiteral("text"), this);
    confirm_ =
        form_parts::button(QStringLiteral("Confirm Write-Off"), QStringLiteral("writeOffConfirm"),
                           QStringLiteral("destructive"), this);
    confirm_->setDefault(true);
    spinner_ = new ProgressSpinner(18, 2.5, this);
    spinner_->setAccessibleName(QStringLiteral("Writing off"));
    spinner_->hide();
    QHBoxLayout* actions = form_parts::actionRow(cancel_, confirm_);
    // The spinner sits just left of Confirm and is visible only while saving.
    actions->insertWidget(actions->indexOf(confirm_), spinner_);
    column->addSpacing(8);
    column->addLayout(actions);

    // Close and Cancel both dismiss the dialog, which resolves with no value.
    connect(close, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    connect(quantity_, &QLineEdit::textChanged, this, &WriteOffBatchDialog::renderLoss);
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // submit runs through TaskLauncher with the dialog, the Confirm button and "write off
        // batch" as its label.
        TaskLauncher::run(this, confirm_, &WriteOffBatchDialog::submit, "write off batch");
    });
    // Fills the loss line for the prefilled quantity: the text was set before the textChanged
    // connection, so no signal fired for it.
    renderLoss();
}

void WriteOffBatchDialog::renderLoss() {
    // The raw text goes straight to batchWriteOffLossKobo, so empty or invalid quantities are
    // priced by that function.
    loss_->setText(QStringLiteral("Financial Loss: ") +
                   Money::formatNaira(batchWriteOffLossKobo(batch_, quantity_->text())));
}

void WriteOffBatchDialog::setSaving(bool saving) {
    // Disabling both buttons stops a second submit and a Cancel mid-write; the heading's Close is
    // left enabled.
    cancel_->setEnabled(!saving);
    confirm_->setEnabled(!saving);
    confirm_->setText(saving ? QStringLiteral("Writing Off...")
                             : QStringLiteral("Confirm Write-Off"));
    spinner_->setVisible(saving);
}

QCoro::Task<> WriteOffBatchDialog::submit() {
    // Lets the code after the co_await tell whether the dialog was destroyed while the write ran.
    QPointer self(this);
    const BatchWriteOffInput input{.quantity = quantity_->text(),
                                   .reason = reason_->currentText(),
                                   .authorizedBy = authorizedBy_->text(),
                                   .notes = notes_->toPlainText()};
    // Both field errors are set on every attempt, so a message from an earlier attempt is replaced
    // by this one's result.
    const BatchWriteOffErrors errors = checkBatchWriteOff(batch_, input);
    quantityError_->setError(errors.quantity);
    authorizedByError_->setError(errors.authorizedBy);
    FieldError::recheck(this);
    // No command means the input did not pass; the field errors above are then the only feedback
    // and nothing is written.
    const std::optional<WriteOffBatchCommand> command = readBatchWriteOff(batch_, input);
    if (!command) co_return;

    setSaving(true);
    // A notice left by an earlier failed attempt is cleared before trying again.
    error_->clear();
    try {
        auto writing = batches_.writeOffExpiredBatch(*command);
        co_await writing;
    } catch (const std::exception& error) {
        // The dialog was destroyed during the write: its widgets are gone, so neither the notice
        // nor the buttons may be touched.
        if (!self) co_return;
        // The log gets the display text of the failure; staff see staffTextOf in the red box, and
        // setSaving(false) lets them retry.
        qCWarning(lcQuillo).noquote() << "batch write-off failed:" << displayTextOf(error);
        error_->setNotice(MessageKind::Error, staffTextOf(error));
        setSaving(false);
        co_return;
    }
    if (!self) co_return;
    // Resolves with the command's parsed quantity, not the raw field text.
    result_.complete(command->quantityWrittenOff);
}

}  // namespace quillo
