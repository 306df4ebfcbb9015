/*
 * Shows the end-of-day reconciliation card for a CloseShiftViewModel as three stacked panels: a
 * loading spinner, a load failure with only Cancel, and the form. render shows exactly one of
 * them, chosen by the view model's loading and load-error state. Loading begins on the first show,
 * not during construction. The form lists seven summary figures, takes the counted cash and notes,
 * redraws the variance on each edit of the count, and passes submits to the view model.
 */
#include "features/register/presentation/close_shift_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/money_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "features/register/presentation/shift_dialog_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace parts = shift_dialog_parts;

namespace {

// buildForm and render both index rows 0 to 6, so summaryRows must give at least this many
// entries. The last one is set apart by a divider and drawn in bold.
constexpr int kSummaryRows = 7;

}  // namespace

CloseShiftDialog::CloseShiftDialog(CloseShiftViewModel* viewModel, std::function<void()> cancel,
                                   QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // The dialog owns the view model, so the view model is deleted with it.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("closeShiftDialog"));
    setAccessibleName(QStringLiteral("End-of-Day Shift Reconciliation"));
    setProperty("card", true);
    setFixedWidth(540);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    // All three panels are built now; render only switches which one is visible.
    loading_ = buildLoading();
    failure_ = buildFailure(cancel);
    form_ = buildForm(cancel);
    column->addWidget(loading_);
    column->addWidget(failure_);
    column->addWidget(form_);

    connect(viewModel_, &CloseShiftViewModel::changed, this, &CloseShiftDialog::render);
    render();
}

QWidget* CloseShiftDialog::buildLoading() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("closeShiftLoading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 24);
    auto* spinner = new ProgressSpinner(36, 4, box);
    spinner->setColor(AppTheme::lightTheme().primary);
    spinner->setAccessibleName(QStringLiteral("Loading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("Calculating shift reconciliation\u2026"), box);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return box;
}

QWidget* CloseShiftDialog::buildFailure(const std::function<void()>& cancel) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("closeShiftLoadFailure"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    parts::addHeading(column, box, &LineIcons::cashRegister, MessageKind::Accent,
                      QStringLiteral("End-of-Day Shift Reconciliation"), {},
                      QStringLiteral("closeShiftFailureTitle"));
    failureText_ = parts::errorLabel(box, QStringLiteral("closeShiftLoadError"));
    column->addWidget(failureText_);
    QPushButton* close =
        form_parts::button(QStringLiteral("Cancel"), QStringLiteral("closeShiftFailureCancel"),
                           QStringLiteral("text"), box);
    // The lambda copies cancel because the reference parameter lives only during construction.
    connect(close, &QPushButton::clicked, this, [cancel] { cancel(); });
    // Nothing to confirm while the shift cannot be read: Cancel is the row's one button.
    column->addLayout(form_parts::actionRow(nullptr, close));
    return box;
}

QWidget* CloseShiftDialog::buildForm(const std::function<void()>& cancel) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("closeShiftForm"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const form_parts::DialogHeading heading =
        parts::addHeading(column, box, &LineIcons::cashRegister, MessageKind::Accent,
                          QStringLiteral("End-of-Day Shift Reconciliation"),
                          QStringLiteral("Cashier: ") + viewModel_->shift().cashierName,
                          QStringLiteral("closeShiftTitle"));
    heading.subtitle->setObjectName(QStringLiteral("closeShiftCashier"));
    heading.close->setObjectName(QStringLiteral("closeShiftDismiss"));
    // With NoFocus, the dismiss button never takes focus, so focus can go to the counted-cash
    // field.
    heading.close->setFocusPolicy(Qt::NoFocus);
    connect(heading.close, &QPushButton::clicked, this, [cancel] { cancel(); });

    auto* summaryBox = new QFrame(box);
    summaryBox->setObjectName(QStringLiteral("closeShiftSummary"));
    summaryBox->setProperty("card", true);
    summaryBox->setProperty("muted", true);
    auto* grid = new QGridLayout(summaryBox);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setVerticalSpacing(6);
    // Rows are read here only for their labels, which stay fixed afterwards; render fills in the
    // figures.
    const auto rows = viewModel_->summaryRows();
    for (int i = 0; i < kSummaryRows; ++i) {
        const bool last = i == kSummaryRows - 1;
        int gridRow = i;
        // For the last row, i = 6, the divider takes grid row 6 and the label and figure move to
        // grid row 7; rows 0 to 5 keep their own index.
        if (last) {
            auto* divider = new QFrame(summaryBox);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            grid->addWidget(divider, i, 0, 1, 2);
            gridRow = i + 1;
        }
        auto* label = new QLabel(rows[i].first, summaryBox);
        summary_[i] = new QLabel(summaryBox);
        summary_[i]->setObjectName(QStringLiteral("closeShiftFigure%1").arg(i));
        summary_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (last) {
            QFont bold = label->font();
            bold.setWeight(QFont::Bold);
            label->setFont(bold);
            summary_[i]->setFont(bold);
        }
        grid->addWidget(label, gridRow, 0);
        grid->addWidget(summary_[i], gridRow, 1);
    }
    column->addWidget(summaryBox);

    counted_ = new MoneyField(box);
    counted_->edit()->setObjectName(QStringLiteral("countedCashField"));
    counted_->setPlaceholderText(QStringLiteral("Enter total counted cash"));
    column->addWidget(parts::fieldLabel(
        box, QStringLiteral("Counted Physical Cash in Drawer (\u20A6)"), counted_->edit()));
    column->addWidget(counted_);
    // textEdited fires on user edits, so the variance follows typing without a submit.
    connect(counted_, &MoneyField::textEdited, this, &CloseShiftDialog::renderVariance);
    connect(counted_, &MoneyField::returnPressed, this, &CloseShiftDialog::submit);

    variance_ = new QFrame(box);
    variance_->setObjectName(QStringLiteral("closeShiftVariance"));
    auto* varianceRow = new QHBoxLayout(variance_);
    varianceRow->setContentsMargins(12, 8, 12, 8);
    varianceLabel_ = new QLabel(variance_);
    varianceLabel_->setObjectName(QStringLiteral("closeShiftVarianceLabel"));
    varianceAmount_ = new QLabel(variance_);
    varianceAmount_->setObjectName(QStringLiteral("closeShiftVarianceAmount"));
    varianceRow->addWidget(varianceLabel_, 1);
    varianceRow->addWidget(varianceAmount_);
    column->addWidget(variance_);

    notes_ = new QLineEdit(box);
    notes_->setObjectName(QStringLiteral("closeShiftNotes"));
    column->addWidget(parts::fieldLabel(
        box, QStringLiteral("Shift notes / Reason for variance (optional)"), notes_));
    column->addWidget(notes_);

    error_ = parts::errorLabel(box, QStringLiteral("closeShiftError"));
    column->addWidget(error_);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("closeShiftCancel"),
                                 QStringLiteral("text"), box);
    connect(cancel_, &QPushButton::clicked, this, [cancel] { cancel(); });
    submit_ = form_parts::button({}, QStringLiteral("closeShiftSubmit"),
                                 QStringLiteral("destructive"), box);
    connect(submit_, &QPushButton::clicked, this, &CloseShiftDialog::submit);
    column->addLayout(form_parts::actionRow(cancel_, submit_));
    return box;
}

// started_ makes load run once, on the first show; hiding and showing the dialog again does not
// reload.
void CloseShiftDialog::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (started_) return;
    started_ = true;
    viewModel_->load();
}

void CloseShiftDialog::submit() {
    viewModel_->submit(counted_->text(), notes_->text());
    // An error the count's edit hid shows again on every try.
    FieldError::recheck(this);
}

void CloseShiftDialog::render() {
    const CloseShiftViewModel& vm = *viewModel_;
    const bool failed = vm.loadError().has_value();
    // Visibility is read before the panels switch, so the focus move below happens only when the
    // form first appears, not on every change.
    const bool wasShowingForm = form_->isVisible();
    loading_->setVisible(vm.isLoading());
    failure_->setVisible(!vm.isLoading() && failed);
    failureText_->setNotice(MessageKind::Error, vm.loadError().value_or(QString()));
    form_->setVisible(!vm.isLoading() && !failed);
    // While loading or failed, the figures and errors of the hidden form are left untouched.
    if (vm.isLoading() || failed) return;

    const auto rows = vm.summaryRows();
    for (int i = 0; i < kSummaryRows; ++i) {
        summary_[i]->setText(rows[i].second);
        // Read on its own, a figure still says what it is.
        summary_[i]->setAccessibleName(rows[i].first + u' ' + rows[i].second);
    }
    // Any error not tied to the count, including a refusal by the store, goes to the form line.
    const bool onCount = vm.errorField() == CloseShiftViewModel::Field::Counted;
    counted_->setError(parts::errorIf(vm.error(), onCount).value_or(QString()));
    parts::showState(error_, parts::errorIf(vm.error(), !onCount), submit_, vm.buttonLabel(),
                     vm.isBusy());
    renderVariance();
    // Focus is set only when the dialog itself is visible.
    if (!wasShowingForm && isVisible()) counted_->setFocus(Qt::OtherFocusReason);
}

// Reads the variance from the current text. The box is hidden when the view model returns none,
// and otherwise restyled with the tone's key.
void CloseShiftDialog::renderVariance() {
    const std::optional<CloseShiftViewModel::Variance> variance =
        viewModel_->variance(counted_->text());
    variance_->setVisible(variance.has_value());
    if (!variance) return;
    form_parts::restyle(variance_, "statusBox", QLatin1String(toneKey(variance->tone)));
    varianceLabel_->setText(variance->label);
    varianceAmount_->setText(variance->amount);
}

}  // namespace quillo
