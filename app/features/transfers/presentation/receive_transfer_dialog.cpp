/*
 * Builds the dialog where the receiving store counts an incoming shipment and books it into stock.
 * show() finds the DialogHost above a widget, builds the view model and the dialog, and resolves
 * with the view model's received transfer or with none when the dialog is closed. The constructor
 * lays out the header, a driver and manifest strip, a scrolling count table with three edits per
 * transfer line, the receiver and notes fields and the action row. The view model's changed signal
 * drives render(), and submit() gathers the edits in line order and passes them to accept().
 */
#include "features/transfers/presentation/receive_transfer_dialog.h"

#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "features/transfers/presentation/transfer_dialog_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

namespace parts = transfer_dialog_parts;
using form_parts::label;

const QString kAccept = QStringLiteral("Accept into Inventory");
const QString kConfirming = QStringLiteral("Confirming...");

QLabel* boldLabel(const QString& text, QWidget* parent) {
    return label(text, QStringLiteral("section"), parent);
}

}  // namespace

QFuture<std::optional<StockTransferRecord>> ReceiveTransferDialog::show(
    QWidget* context, StockTransferRecord transfer, TransfersRepository& transfers) {
    DialogHost* host = DialogHost::of(context);
    // Without a host nothing is shown and the caller gets an already finished future holding none,
    // so it never waits forever.
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; receive dialog not shown";
        return QtFuture::makeReadyFuture(std::optional<StockTransferRecord>());
    }
    return host->show<StockTransferRecord>(
        [&](DialogResult<StockTransferRecord> result) -> QWidget* {
            // The view model is made without a parent here; the dialog's constructor reparents it,
            // so the two are deleted together.
            auto* vm = new ReceiveTransferViewModel(std::move(transfer), transfers);
            // The same close callback serves the header's close button and Cancel, and both only
            // dismiss the result without a transfer.
            auto* dialog = new ReceiveTransferDialog(vm, [result] { result.dismiss(); });
            // Completing the result is tied to the view model's received signal, which accept()
            // emits only after the repository has stored the receipt.
            QObject::connect(
                vm, &ReceiveTransferViewModel::received, dialog,
                [result](const StockTransferRecord& received) { result.complete(received); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

ReceiveTransferDialog::ReceiveTransferDialog(ReceiveTransferViewModel* viewModel,
                                             std::function<void()> close, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // Owning the view model ties its life to the dialog; accept() checks a QPointer after its
    // wait, so closing the dialog during a receipt leaves the coroutine to return without touching
    // freed members.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("receiveTransferDialog"));
    setAccessibleName(QStringLiteral("Receive Incoming Shipment"));
    setProperty("card", true);
    // Only the width is fixed; sizeHint below adjusts the height alone.
    setFixedWidth(780);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(12);
    QPushButton* closeButton = parts::addHeader(
        column, this, &LineIcons::inbox, QStringLiteral("Receive Incoming Shipment"),
        viewModel_->subtitle(), QStringLiteral("receiveTransfer"));
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    error_ = new NoticeBox(QStringLiteral("receiveTransferError"), this);
    error_->textLabel()->setAccessibleName(QStringLiteral("Error"));
    column->addWidget(error_);

    auto* driverBox = new QFrame(this);
    driverBox->setObjectName(QStringLiteral("receiveTransferDriverBox"));
    driverBox->setProperty("card", true);
    auto* driverRow = new QHBoxLayout(driverBox);
    driverRow->setContentsMargins(14, 10, 14, 10);
    auto* truck = new QLabel(driverBox);
    truck->setPixmap(LineIcons::truck(theme.primary).pixmap(20, 20));
    driverRow->addWidget(truck);
    QLabel* driver = label(viewModel_->driverText(), QStringLiteral("body"), driverBox);
    driver->setObjectName(QStringLiteral("receiveTransferDriver"));
    driverRow->addWidget(driver, 1);
    QLabel* manifest = boldLabel(viewModel_->manifestText(), driverBox);
    manifest->setObjectName(QStringLiteral("receiveTransferManifest"));
    driverRow->addWidget(manifest);
    column->addWidget(driverBox);

    column->addWidget(boldLabel(QStringLiteral("Verify Delivered Quantities"), this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("receiveTransferLines"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // table_ and scroll_ are kept because sizeHint compares their heights to let the dialog grow
    // to the full table.
    table_ = buildCountTable();
    scroll->setWidget(table_);
    scroll_ = scroll;
    // Keeps the lines from collapsing to nothing when the host has to shrink the dialog to fit the
    // window.
    scroll->setMinimumHeight(64);
    column->addWidget(scroll, 1);

    auto* people = new QHBoxLayout;
    people->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    // Prefilled with kDefaultReceiver; a blank or all-space entry is refused by the view model's
    // command() with its receiver error.
    receivedBy_ = parts::captionedField(left, this, QStringLiteral("receiveTransferReceivedBy"),
                                        QStringLiteral("Received By (Staff / Supervisor Name) *"),
                                        ReceiveTransferViewModel::kDefaultReceiver);
    receivedBy_->setAccessibleName(QStringLiteral("Received By (Staff / Supervisor Name)"));
    // The receiver error shown here comes from receiverError(), which render() copies on every
    // change.
    receivedByError_ = parts::fieldError(
        left, this, QStringLiteral("receiveTransferReceivedByError"), receivedBy_);
    left->addStretch(1);
    people->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    notes_ = parts::captionedField(right, this, QStringLiteral("receiveTransferNotes"),
                                   QStringLiteral("Receiving Notes / Condition"), {},
                                   QStringLiteral("e.g. Arrived in good condition"));
    right->addStretch(1);
    people->addLayout(right, 1);
    column->addLayout(people);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("receiveTransferCancel"),
                                 QStringLiteral("text"), this);
    connect(cancel_, &QPushButton::clicked, this, [close] { close(); });
    accept_ = form_parts::button(kAccept, QStringLiteral("receiveTransferAccept"),
                                 QStringLiteral("filled"), this);
    // Accept goes through submit() so the typed texts are gathered before the view model sees
    // them.
    connect(accept_, &QPushButton::clicked, this, &ReceiveTransferDialog::submit);
    accepting_ = new ProgressSpinner(18, 2.5, this);
    accepting_->setObjectName(QStringLiteral("receiveTransferAccepting"));
    accepting_->setAccessibleName(QStringLiteral("Confirming"));
    accepting_->setVisible(false);
    column->addLayout(form_parts::actionRow(cancel_, accepting_, accept_));

    // Every state change of the view model repaints the error, the busy button and Cancel; the
    // direct call then matches the widgets to the starting state.
    connect(viewModel_, &ReceiveTransferViewModel::changed, this, &ReceiveTransferDialog::render);
    render();
}

// Row 0 holds the headings and transfer line i sits in grid row i + 1. counts comes from
// defaultCounts(), which has one entry per line in the same order, so counts[i] exists for each i.
// lineFields_ is filled in that order too, and submit() relies on it.
QWidget* ReceiveTransferDialog::buildCountTable() {
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("receiveTransferTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const QStringList headings{QStringLiteral("Product"), QStringLiteral("Sent"),
                               QStringLiteral("Received"), QStringLiteral("Damaged"),
                               QStringLiteral("Damage Reason")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(label(headings[c], QStringLiteral("fieldLabel"), table), 0, c);
    const std::vector<LineCountDraft> counts = viewModel_->defaultCounts();
    const std::vector<StockTransferLineRecord>& lines = viewModel_->transfer().lines;
    for (int i = 0; i < int(lines.size()); ++i) {
        const StockTransferLineRecord& line = lines[std::size_t(i)];
        const LineCountDraft& count = counts[std::size_t(i)];
        QLabel* name = label(line.productName, QStringLiteral("body"), table);
        name->setWordWrap(true);
        grid->addWidget(name, i + 1, 0);
        grid->addWidget(
            label(QString::number(line.quantityDispatched), QStringLiteral("body"), table), i + 1,
            1);
        // Gives each edit an object name such as receiveLine0_received and an accessible name
        // ending in the product, so the same caption stays distinct across rows.
        auto field = [&](int columnAt, const QString& kind, const QString& text,
                         const QString& caption) {
            auto* edit = new QLineEdit(text, table);
            edit->setObjectName(QStringLiteral("receiveLine%1_%2").arg(i).arg(kind));
            edit->setAccessibleName(caption + QStringLiteral(", ") + line.productName);
            grid->addWidget(edit, i + 1, columnAt);
            return edit;
        };
        LineFields fields{
            .received =
                field(2, QStringLiteral("received"), count.received, QStringLiteral("Received")),
            .damaged =
                field(3, QStringLiteral("damaged"), count.damaged, QStringLiteral("Damaged")),
            .reason =
                field(4, QStringLiteral("reason"), count.reason, QStringLiteral("Damage Reason"))};
        // The digits hint only guides input methods and blocks no characters; the view model
        // parses whatever text arrives.
        fields.received->setInputMethodHints(Qt::ImhDigitsOnly);
        fields.damaged->setInputMethodHints(Qt::ImhDigitsOnly);
        fields.received->setFixedWidth(90);
        fields.damaged->setFixedWidth(90);
        fields.reason->setPlaceholderText(QStringLiteral("Optional"));
        // The reason edit is connected too, so any change in a row clears a standing line error.
        for (QLineEdit* edit : {fields.received, fields.damaged, fields.reason})
            connect(edit, &QLineEdit::textChanged, viewModel_,
                    &ReceiveTransferViewModel::lineEdited);
        lineFields_.push_back(fields);
    }
    // Only the product name and reason columns stretch; the counts keep their fixed 90 px.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(4, 2);
    return table;
}

// Example: if the table wants 400 px and the scroll area hints 150 px, the hint grows by 400 − 150
// + 4 = 254 px.
QSize ReceiveTransferDialog::sizeHint() const {
    // As tall as every line; the dialog host keeps it inside the window and the lines scroll
    // when they must.
    QSize hint = QFrame::sizeHint();
    hint.rheight() += table_->sizeHint().height() - scroll_->sizeHint().height() + 4;
    return hint;
}

void ReceiveTransferDialog::render() {
    const ReceiveTransferViewModel& vm = *viewModel_;
    // With no error the notice and the field error are given empty text.
    error_->setNotice(MessageKind::Error, vm.error().value_or(QString()));
    receivedByError_->setError(vm.receiverError().value_or(QString()));
    // While submitting, the accept button shows kConfirming in place of kAccept, the spinner
    // appears and Cancel is disabled.
    parts::showBusy(accept_, kAccept, kConfirming, LineIcons::box(AppTheme::lightTheme().onFill),
                    vm.isSubmitting());
    accepting_->setVisible(vm.isSubmitting());
    cancel_->setEnabled(!vm.isSubmitting());
}

void ReceiveTransferDialog::submit() {
    // Counts are built in lineFields_ order, which is the transfer's line order that command()
    // pairs them with by index.
    std::vector<LineCountDraft> counts;
    for (const LineFields& fields : lineFields_)
        counts.push_back({fields.received->text(), fields.damaged->text(), fields.reason->text()});
    // The form is checked before the first wait, so its verdict stands by now.
    viewModel_->accept(receivedBy_->text(), notes_->text(), std::move(counts));
    FieldError::recheck(this);
}

}  // namespace quillo
