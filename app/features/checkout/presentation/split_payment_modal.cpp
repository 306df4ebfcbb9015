/*
 * Builds and runs the split tender dialog as a thin view over SplitPaymentViewModel. show finds
 * the DialogHost above the given widget and has it create the modal. The constructor lays out a
 * heading with the total due, an optional customer credit strip, one row per tender with the
 * transfer reference under the transfer row, a status notice and the Cancel and Complete buttons.
 * Edits flow one way into the view model, and its changed signal drives render, which rewrites
 * every row, the status and the Complete button from the view model's state. Cancel dismisses the
 * DialogResult; submit completes it only when the view model returns a result.
 */
#include "features/checkout/presentation/split_payment_modal.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/money_field.h"
#include "core/widgets/notice_box.h"
#include "features/checkout/presentation/tender_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kMaxWidth = 540;
constexpr int kTenderIconSize = 20;
// A row's icon and the gap after it.
constexpr int kTenderIconColumn = kTenderIconSize + 10;

}  // namespace

// Without a dialog host, the call logs a warning and returns a future that is already finished and
// holds nullopt, the same value a cancel gives.
QFuture<std::optional<SplitPaymentResult>> SplitPaymentModal::show(QWidget* context,
                                                                   std::optional<Customer> customer,
                                                                   qint64 totalKobo) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcQuillo) << "split payment: no dialog host above the screen; not shown";
        return QtFuture::makeReadyFuture(std::optional<SplitPaymentResult>());
    }
    // The host calls the factory with the DialogResult that the modal must later complete or
    // dismiss; the customer and the total are captured by value for it.
    return host->show<SplitPaymentResult>(
        [customer, totalKobo](DialogResult<SplitPaymentResult> result) -> QWidget* {
            return new SplitPaymentModal(customer, totalKobo, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

SplitPaymentModal::SplitPaymentModal(std::optional<Customer> customer, qint64 totalKobo,
                                     DialogResult<SplitPaymentResult> result, QWidget* parent)
    : QFrame(parent),
      viewModel_(new SplitPaymentViewModel(std::move(customer), totalKobo, this)),
      result_(std::move(result)) {
    setObjectName(QStringLiteral("splitPaymentDialog"));
    setAccessibleName(QStringLiteral("Split Tender Payment"));
    setProperty("card", true);
    setMaximumWidth(kMaxWidth);
    setMinimumWidth(460);
    const AppTheme& theme = AppTheme::lightTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &TenderIcons::split, MessageKind::Accent,
                                  QStringLiteral("Split Tender Payment"), {});
    auto* dueColumn = new QVBoxLayout;
    auto* dueCaption = new QLabel(QStringLiteral("Total Due"), this);
    dueCaption->setProperty("role", QStringLiteral("hint"));
    dueCaption->setAlignment(Qt::AlignRight);
    auto* due = new QLabel(Money::formatNaira(totalKobo), this);
    due->setObjectName(QStringLiteral("splitTotalDue"));
    due->setAccessibleName(QStringLiteral("Total due"));
    // As large as the title beside it, which keeps to one line.
    due->setProperty("role", QStringLiteral("figure"));
    due->setAlignment(Qt::AlignRight);
    // The title keeps to one line so that the large total figure beside it lines up with it.
    heading.title->setWordWrap(false);
    dueColumn->addWidget(dueCaption);
    dueColumn->addWidget(due);
    // The due column goes in just before the heading's close button, which puts the total at the
    // right end of the title row.
    heading.row->insertLayout(heading.row->indexOf(heading.close), dueColumn);

    // The strip is built only when a customer is given. It shows the available credit once, at
    // construction, in the critical ink when that credit is zero.
    if (const std::optional<Customer>& c = viewModel_->customer()) {
        auto* strip = new QFrame(this);
        strip->setObjectName(QStringLiteral("splitCustomerStrip"));
        strip->setProperty("chip", true);
        auto* row = new QHBoxLayout(strip);
        auto* person = new QLabel(strip);
        person->setPixmap(LineIcons::person(theme.text).pixmap(20, 20));
        auto* name = new QLabel(c->fullName, strip);
        name->setObjectName(QStringLiteral("splitCustomerName"));
        const qint64 available = viewModel_->availableCreditKobo();
        auto* credit =
            new QLabel(QStringLiteral("Available Credit: ") + Money::formatNaira(available), strip);
        credit->setObjectName(QStringLiteral("splitAvailableCredit"));
        credit->setAccessibleName(QStringLiteral("Available credit"));
        form_parts::setInk(credit, available == 0 ? Tone::critical : Tone::accent);
        row->addWidget(person);
        row->addWidget(name, 1);
        row->addWidget(credit);
        column->addWidget(strip);
    }

    // Rows are added in the order cash, card, transfer, and the reference box comes between
    // transfer and credit, so it reads as part of the transfer row.
    column->addWidget(buildRow(Tender::Cash, QStringLiteral("cash")));
    column->addWidget(buildRow(Tender::Card, QStringLiteral("card")));
    column->addWidget(buildRow(Tender::Transfer, QStringLiteral("transfer")));

    referenceBox_ = new QWidget(this);
    auto* referenceColumn = new QVBoxLayout(referenceBox_);
    // Under the transfer row's field, past its icon.
    referenceColumn->setContentsMargins(kTenderIconColumn, 0, 0, 0);
    auto* referenceLabel =
        new QLabel(QStringLiteral("Transfer Reference (Optional)"), referenceBox_);
    reference_ = new QLineEdit(referenceBox_);
    reference_->setObjectName(QStringLiteral("transferReference"));
    reference_->setAccessibleName(QStringLiteral("Transfer Reference (Optional)"));
    reference_->setPlaceholderText(QStringLiteral("e.g. GTB/Ref12903"));
    referenceLabel->setBuddy(reference_);
    // Only textEdited is forwarded, so the reference reaches the view model from the user's typing
    // alone, not from changes made in code.
    connect(reference_, &QLineEdit::textEdited, viewModel_, &SplitPaymentViewModel::setReference);
    referenceColumn->addWidget(referenceLabel);
    referenceColumn->addWidget(reference_);
    column->addWidget(referenceBox_);

    column->addWidget(buildRow(Tender::Credit, QStringLiteral("credit")));

    status_ = new NoticeBox(QStringLiteral("splitStatus"), this);
    status_->textLabel()->setAccessibleName(QStringLiteral("Allocation status"));
    allocated_ = new QLabel;
    allocated_->setObjectName(QStringLiteral("splitAllocated"));
    allocated_->setAccessibleName(QStringLiteral("Allocated amount"));
    // The running allocated total sits at the trailing end of the status notice.
    status_->addTrailing(allocated_);
    column->addWidget(status_);

    QPushButton* cancel =
        form_parts::button(QStringLiteral("Cancel"), QStringLiteral("cancelSplitButton"),
                           QStringLiteral("text"), this);
    // Cancel dismisses the result directly and does not go through the view model.
    connect(cancel, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    complete_ =
        form_parts::button(QStringLiteral("Complete Sale"), QStringLiteral("completeSplitButton"),
                           QStringLiteral("filled"), this);
    complete_->setIcon(LineIcons::check(theme.surface));
    complete_->setDefault(true);
    // Complete leads to submit, and render keeps the button enabled only while the view model's
    // canComplete holds.
    connect(complete_, &QPushButton::clicked, this, &SplitPaymentModal::submit);
    column->addLayout(form_parts::actionRow(cancel, complete_));

    // render is connected before its first call; that call fills the widgets from the view model's
    // starting state before the dialog is shown.
    connect(viewModel_, &SplitPaymentViewModel::changed, this, &SplitPaymentModal::render);
    render();
}

// Credit goes on to the return after the switch, which also covers any value outside the four
// tenders.
QIcon SplitPaymentModal::tenderIcon(Tender tender, const QColor& colour) {
    switch (tender) {
        case Tender::Cash:
            return TenderIcons::of(PaymentMethod::cash, colour);
        case Tender::Card:
            return TenderIcons::of(PaymentMethod::card, colour);
        case Tender::Transfer:
            return TenderIcons::of(PaymentMethod::transfer, colour);
        case Tender::Credit:
            break;
    }
    return TenderIcons::of(PaymentMethod::credit, colour);
}

QWidget* SplitPaymentModal::buildRow(Tender tender, const QString& key) {
    // The slot is the tender's numeric value cast to an index into the four-slot rows_ array that
    // render reads back the same way.
    Row& row = rows_[static_cast<std::size_t>(tender)];
    row.box = new QWidget(this);
    row.box->setObjectName(key + QStringLiteral("TenderRow"));
    auto* column = new QVBoxLayout(row.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    const QString label = SplitPaymentViewModel::label(tender);
    row.icon = new QLabel(row.box);
    row.icon->setObjectName(key + QStringLiteral("TenderIcon"));
    row.icon->setFixedWidth(kTenderIconSize);
    auto* caption = new QLabel(label, row.box);
    caption->setMinimumWidth(180);
    auto* money = new MoneyField(row.box);
    // amount is the MoneyField's inner line edit; the edit signal and render both work through it.
    row.amount = money->edit();
    row.amount->setObjectName(key + QStringLiteral("Amount"));
    row.amount->setAccessibleName(label);
    row.amount->setPlaceholderText(QStringLiteral("0"));
    caption->setBuddy(row.amount);
    // Each keystroke goes to the view model as raw text; the text is only turned into kobo inside
    // the view model.
    connect(row.amount, &QLineEdit::textEdited, this,
            [this, tender](const QString& text) { viewModel_->setText(tender, text); });
    row.fillRest = new QPushButton(QStringLiteral("Fill Rest"), row.box);
    row.fillRest->setObjectName(key + QStringLiteral("FillRest"));
    row.fillRest->setAccessibleName(QStringLiteral("Fill Rest: ") + label);
    row.fillRest->setProperty("variant", QStringLiteral("outlined"));
    // Fill Rest asks the view model to put the unallocated rest into this row; the new text comes
    // back into the field through changed and render.
    connect(row.fillRest, &QPushButton::clicked, this,
            [this, tender] { viewModel_->fillRest(tender); });
    line->addWidget(row.icon);
    line->addWidget(caption);
    line->addWidget(money, 1);
    line->addWidget(row.fillRest);
    column->addLayout(line);
    row.hint = new QLabel(row.box);
    row.hint->setObjectName(key + QStringLiteral("Hint"));
    // Why the tender cannot be used, in the ink of a refusal.
    form_parts::setInk(row.hint, Tone::critical);
    row.hint->setWordWrap(true);
    // The hint is indented by the icon column so it lines up under the caption; render shows it
    // only while the row is disabled.
    row.hint->setContentsMargins(kTenderIconColumn, 0, 0, 0);
    column->addWidget(row.hint);
    return row.box;
}

void SplitPaymentModal::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    for (Tender tender : SplitPaymentViewModel::kTenders) {
        Row& row = rows_[static_cast<std::size_t>(tender)];
        // A disabled row locks both its field and Fill Rest, and its icon switches to the hint
        // colour.
        const bool enabled = viewModel_->isEnabled(tender);
        row.amount->setEnabled(enabled);
        row.fillRest->setEnabled(enabled);
        row.icon->setPixmap(tenderIcon(tender, enabled ? theme.secondaryText : theme.hint)
                                .pixmap(kTenderIconSize, kTenderIconSize));
        // The text is set only when it differs, because setText on the field being typed in would
        // move its cursor to the end.
        if (row.amount->text() != viewModel_->text(tender))
            row.amount->setText(viewModel_->text(tender));
        row.hint->setText(viewModel_->disabledHint(tender));
        row.hint->setVisible(!enabled);
    }
    // The reference box is shown or hidden whenever the view model's showsReference changes, on
    // every render.
    referenceBox_->setVisible(viewModel_->showsReference());

    // Ready, still short and over each have their tint and icon; still short waits on a clock.
    switch (viewModel_->status()) {
        case SplitPaymentViewModel::Status::Ready:
            status_->setNotice(MessageKind::Success, viewModel_->statusText());
            break;
        case SplitPaymentViewModel::Status::Overallocated:
            status_->setNotice(MessageKind::Error, viewModel_->statusText());
            break;
        case SplitPaymentViewModel::Status::Remaining:
            status_->setNotice(MessageKind::Warning, viewModel_->statusText(), &LineIcons::clock);
            break;
    }
    allocated_->setText(viewModel_->allocatedText());
    // The button follows canComplete, but submit still runs its own checks on negative amounts and
    // the credit limit.
    complete_->setEnabled(viewModel_->canComplete());
}

// A result completes the dialog and closes it. A nullopt with no error has nothing to report; a
// nullopt with an error is shown on the nearest message bar, or only logged when there is none. In
// both cases the dialog stays open.
void SplitPaymentModal::submit() {
    std::optional<SplitPaymentResult> result = viewModel_->submit();
    if (result) {
        result_.complete(std::move(*result));
        return;
    }
    if (viewModel_->error().isEmpty()) return;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(viewModel_->error(), MessageKind::Error);
    else
        qCWarning(lcQuillo).noquote() << "No message bar for:" << viewModel_->error();
}

}  // namespace quillo
