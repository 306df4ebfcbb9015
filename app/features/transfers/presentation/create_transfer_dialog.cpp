/*
 * Builds and drives the dispatch dialog. A stacked body shows a spinner while the view model
 * loads, then a scrolling form for the destination, the courier details, the dispatcher, the notes
 * and the product lines. The dialog owns its view model and redraws everything from it in render()
 * each time the model emits changed; the widgets only read input and forward clicks to the model.
 * show() places the dialog on the nearest DialogHost, and its future resolves when the model emits
 * dispatched or the dialog is closed. The constructor connects changed to render before it calls
 * start(), so that the first state updates reach the screen.
 */
#include "features/transfers/presentation/create_transfer_dialog.h"

#include "core/domain/log.h"
#include "core/domain/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "features/transfers/presentation/transfer_dialog_parts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillo {

namespace {

namespace parts = transfer_dialog_parts;
using form_parts::label;

// The dispatch button swaps between these two captions through showBusy while the model is
// submitting.
const QString kDispatch = QStringLiteral("Dispatch Transfer & Print Waybill");
const QString kDispatching = QStringLiteral("Dispatching...");

// Adds a column with stretch 1 to the row, so two such halves share the row's width equally.
QVBoxLayout* half(QHBoxLayout* row) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    row->addLayout(column, 1);
    return column;
}

}  // namespace

QFuture<std::optional<StockTransferRecord>> CreateTransferDialog::show(
    QWidget* context, CreateTransferViewModel::Services services) {
    DialogHost* host = DialogHost::of(context);
    // With no DialogHost above the context there is nowhere to show the dialog, so the future
    // resolves at once with no transfer.
    if (!host) {
        qCWarning(lcQuillo) << "no dialog host above the screen; dispatch dialog not shown";
        return QtFuture::makeReadyFuture(std::optional<StockTransferRecord>());
    }
    // The host calls this factory to build the widget, and a fresh view model is made for each
    // showing. Closing dismisses the result, and the model's dispatched signal completes it with
    // the sent transfer.
    return host->show<StockTransferRecord>(
        [services](DialogResult<StockTransferRecord> result) -> QWidget* {
            auto* vm = new CreateTransferViewModel(services);
            auto* dialog = new CreateTransferDialog(vm, [result] { result.dismiss(); });
            QObject::connect(vm, &CreateTransferViewModel::dispatched, dialog,
                             [result](const StockTransferRecord& sent) { result.complete(sent); });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

CreateTransferDialog::CreateTransferDialog(CreateTransferViewModel* viewModel,
                                           std::function<void()> close, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // Reparenting hands the view model to the dialog, so the view model is deleted together with
    // the dialog.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("createTransferDialog"));
    setAccessibleName(QStringLiteral("New Stock Transfer Dispatch"));
    setProperty("card", true);
    setFixedWidth(760);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(12);
    QPushButton* closeButton = parts::addHeader(column, this, &LineIcons::outbox,
                                                QStringLiteral("New Stock Transfer Dispatch"), {},
                                                QStringLiteral("createTransfer"));
    // Finds the subtitle label that addHeader created under this name. render() writes the origin
    // into it without a null check, so this name must match the one the header uses.
    origin_ = findChild<QLabel*>(QStringLiteral("createTransferSubtitle"));
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    error_ = new NoticeBox(QStringLiteral("createTransferError"), this);
    error_->textLabel()->setAccessibleName(QStringLiteral("Error"));
    column->addWidget(error_);

    // Page 0 is the loading spinner and page 1 is the scrolling form. render() picks the page from
    // isLoading, and sizeHint() relies on this order.
    stack_ = new QStackedWidget(this);
    auto* loading = new QWidget(stack_);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    auto* spinner = new ProgressSpinner(36, 4, loading);
    spinner->setObjectName(QStringLiteral("createTransferLoading"));
    spinner->setAccessibleName(QStringLiteral("Loading branch details..."));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    QLabel* loadingText =
        label(QStringLiteral("Loading branch details..."), QStringLiteral("body"), loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch(1);
    stack_->addWidget(loading);

    auto* scroll = new QScrollArea(stack_);
    scroll->setObjectName(QStringLiteral("createTransferBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_ = buildForm();
    scroll->setWidget(form_);
    // The card's own white shows through the scrolling form, as in every dialog.
    scroll->viewport()->setAutoFillBackground(false);
    form_->setAutoFillBackground(false);
    scroll_ = scroll;
    // Keeps at least 160 px of the form visible however little height the host allows.
    scroll->setMinimumHeight(160);
    stack_->addWidget(scroll);
    column->addWidget(stack_, 1);

    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("createTransferCancel"),
                                 QStringLiteral("text"), this);
    // Cancel and the header's close button both call the same close callback, which dismisses the
    // result without a transfer.
    connect(cancel_, &QPushButton::clicked, this, [close] { close(); });
    dispatching_ = new ProgressSpinner(18, 2.5, this);
    dispatching_->setObjectName(QStringLiteral("createTransferDispatching"));
    dispatching_->setAccessibleName(QStringLiteral("Dispatching"));
    // Hidden until render() sees the model submitting.
    dispatching_->setVisible(false);
    dispatch_ = form_parts::button(kDispatch, QStringLiteral("createTransferDispatch"),
                                   QStringLiteral("filled"), this);
    connect(dispatch_, &QPushButton::clicked, this, &CreateTransferDialog::submit);
    column->addLayout(form_parts::actionRow(cancel_, dispatching_, dispatch_));

    // Connected before start() so that any changed the model emits, even from start's first
    // synchronous steps, redraws the dialog. render() runs once beforehand to show the initial
    // state.
    connect(viewModel_, &CreateTransferViewModel::changed, this, &CreateTransferDialog::render);
    render();
    viewModel_->start();
}

// Builds the form page once. Later updates change only the widgets' contents and visibility, apart
// from the line grid, which renderLines() rebuilds.
QWidget* CreateTransferDialog::buildForm() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(6);

    destination_ = new QComboBox(form);
    destination_->setObjectName(QStringLiteral("transferDestination"));
    destination_->setAccessibleName(QStringLiteral("Destination Branch"));
    // With a placeholder and no index set, no branch is chosen until the user picks one. form()
    // turns that into a missing destination.
    destination_->setPlaceholderText(QStringLiteral("Select destination branch"));
    column->addWidget(
        form_parts::fieldCaption(QStringLiteral("Destination Branch *"), destination_, form));
    column->addWidget(destination_);
    destinationError_ =
        parts::fieldError(column, form, QStringLiteral("transferDestinationError"), destination_);
    column->addSpacing(6);

    auto* people = new QHBoxLayout;
    people->setSpacing(16);
    driver_ = parts::captionedField(half(people), form, QStringLiteral("transferDriver"),
                                    QStringLiteral("Driver / Courier Name"), {},
                                    QStringLiteral("e.g. Musa Ibrahim"));
    vehicle_ = parts::captionedField(half(people), form, QStringLiteral("transferVehicle"),
                                     QStringLiteral("Vehicle / Plate #"), {},
                                     QStringLiteral("e.g. KJA-123-XY"));
    column->addLayout(people);
    column->addSpacing(6);

    auto* officer = new QHBoxLayout;
    officer->setSpacing(16);
    QVBoxLayout* left = half(officer);
    // The dispatcher field starts with the default value of TransferDispatchForm::dispatchedBy, so
    // the dialog and the form struct begin alike.
    dispatchedBy_ = parts::captionedField(left, form, QStringLiteral("transferDispatchedBy"),
                                          QStringLiteral("Dispatched By *"),
                                          TransferDispatchForm{}.dispatchedBy);
    dispatchedBy_->setAccessibleName(QStringLiteral("Dispatched By"));
    dispatchedByError_ =
        parts::fieldError(left, form, QStringLiteral("transferDispatchedByError"), dispatchedBy_);
    QVBoxLayout* right = half(officer);
    notes_ = parts::captionedField(right, form, QStringLiteral("transferNotes"),
                                   QStringLiteral("Transfer Purpose / Notes"), {},
                                   QStringLiteral("e.g. Weekend stock rebalancing"));
    right->addStretch(1);
    column->addLayout(officer);

    auto* divider = new QFrame(form);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("createTransferDivider"));
    column->addSpacing(6);
    column->addWidget(divider);
    QLabel* heading =
        label(QStringLiteral("Add Products to Transfer"), QStringLiteral("body"), form);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    auto* picker = new QHBoxLayout;
    picker->setSpacing(10);
    product_ = new QComboBox(form);
    product_->setObjectName(QStringLiteral("transferProduct"));
    product_->setAccessibleName(QStringLiteral("Select Product"));
    product_->setPlaceholderText(QStringLiteral("Select Product"));
    product_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    product_->setMinimumContentsLength(20);
    picker->addWidget(product_, 1);
    QLabel* qtyCaption = label(QStringLiteral("Qty"), QStringLiteral("fieldLabel"), form);
    // Starts at 1, and addLine() puts it back to 1 after each line it accepts.
    quantity_ = new QLineEdit(QStringLiteral("1"), form);
    quantity_->setObjectName(QStringLiteral("transferQuantity"));
    quantity_->setAccessibleName(QStringLiteral("Qty"));
    quantity_->setInputMethodHints(Qt::ImhDigitsOnly);
    quantity_->setFixedWidth(80);
    qtyCaption->setBuddy(quantity_);
    picker->addWidget(qtyCaption);
    picker->addWidget(quantity_);
    add_ = form_parts::button(QStringLiteral("Add"), QStringLiteral("transferAddLine"),
                              QStringLiteral("outlined"), form);
    add_->setIcon(LineIcons::plus(theme.primary));
    // Add stays off until a product is picked. This handler and renderChoices() both keep it in
    // step with the product selection.
    add_->setEnabled(false);
    connect(product_, &QComboBox::currentIndexChanged, this,
            [this](int index) { add_->setEnabled(index >= 0); });
    connect(add_, &QPushButton::clicked, this, &CreateTransferDialog::addLine);
    // Enter in the quantity field adds a line only when Add itself could be pressed, so addLine
    // never runs with no product chosen.
    connect(quantity_, &QLineEdit::returnPressed, this, [this] {
        if (add_->isEnabled()) addLine();
    });
    picker->addWidget(add_);
    column->addLayout(picker);

    lines_ = new QFrame(form);
    lines_->setObjectName(QStringLiteral("transferLines"));
    lines_->setProperty("card", true);
    // Rebuilt from scratch by renderLines(): row 0 holds the headings, row i+1 holds the i-th
    // line, and column 4 holds that line's remove button.
    lineGrid_ = new QGridLayout(lines_);
    lineGrid_->setContentsMargins(14, 8, 8, 8);
    lineGrid_->setHorizontalSpacing(16);
    lineGrid_->setVerticalSpacing(4);
    column->addWidget(lines_);
    // Shown in place of the grid and the total whenever the shipment has no lines.
    noLines_ =
        label(QStringLiteral("No products added to shipment yet."), QStringLiteral("body"), form);
    noLines_->setObjectName(QStringLiteral("transferNoLines"));
    noLines_->setAlignment(Qt::AlignCenter);
    noLines_->setMinimumHeight(48);
    column->addWidget(noLines_);
    total_ = label({}, QStringLiteral("section"), form);
    total_->setObjectName(QStringLiteral("transferTotal"));
    total_->setAlignment(Qt::AlignRight);
    column->addWidget(total_);
    column->addStretch(1);
    return form;
}

QSize CreateTransferDialog::sizeHint() const {
    // As tall as the whole form; the dialog host keeps it inside the window and the body
    // scrolls when it must.
    QSize hint = QFrame::sizeHint();
    // Only while the form page is showing, the frame's hint grows by the form's full height minus
    // the scroll area's own hint, plus 4. For example, a frame hint of 400, a scroll hint of 160
    // and a form of 520 give 764.
    if (stack_->currentIndex() == 1)
        hint.rheight() += form_->sizeHint().height() - scroll_->sizeHint().height() + 4;
    return hint;
}

// Redraws the whole dialog from the view model's state on every changed. Nothing here is
// incremental, so any model state the dialog shows has to be read in this method or the methods it
// calls.
void CreateTransferDialog::render() {
    const CreateTransferViewModel& vm = *viewModel_;
    stack_->setCurrentIndex(vm.isLoading() ? 0 : 1);
    origin_->setText(vm.origin() ? QStringLiteral("Origin: ") + vm.origin()->name : QString());
    origin_->setVisible(vm.origin().has_value());
    error_->setNotice(MessageKind::Error, vm.error().value_or(QString()));
    const CreateTransferViewModel::FieldErrors& errors = vm.fieldErrors();
    destinationError_->setError(errors.destination.value_or(QString()));
    dispatchedByError_->setError(errors.dispatchedBy.value_or(QString()));
    parts::showBusy(dispatch_, kDispatch, kDispatching,
                    LineIcons::truck(AppTheme::lightTheme().onFill), vm.isSubmitting());
    // Dispatch is off while the model is loading or submitting. Cancel is off only while it is
    // submitting.
    dispatch_->setEnabled(!vm.isSubmitting() && !vm.isLoading());
    dispatching_->setVisible(vm.isSubmitting());
    cancel_->setEnabled(!vm.isSubmitting());
    renderChoices();
    renderLines();
    // The body scrolls, so a new line does not reach the dialog host by itself: ask to be
    // measured again once the form has laid its lines out.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* route = parentWidget())
            QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
    });
}

// Rebuilds both combo boxes from the model and keeps each choice by its stored id, because clear()
// drops the selection and the rows may differ between updates.
void CreateTransferDialog::renderChoices() {
    // Signals are blocked so that clear() and addItem() do not emit currentIndexChanged
    // mid-rebuild. For the product box that handler would toggle Add, so Add is set once at the
    // end instead.
    const QSignalBlocker quietDestination(destination_);
    const QString chosen = destination_->currentData().toString();
    const std::vector<BranchRecord> destinations = viewModel_->destinations();
    destination_->clear();
    for (const BranchRecord& branch : destinations)
        destination_->addItem(CreateTransferViewModel::destinationLabel(branch), branch.id);
    // An empty id leaves nothing chosen. An id that is no longer listed gets -1 from findData,
    // which clears the choice.
    destination_->setCurrentIndex(chosen.isEmpty() ? -1 : destination_->findData(chosen));

    const QSignalBlocker quietProduct(product_);
    const QString picked = product_->currentData().toString();
    product_->clear();
    // Only products with stock above zero are listed, so a product that runs out leaves the box
    // and its pick is cleared.
    for (const CatalogProduct& product : viewModel_->offeredProducts())
        product_->addItem(CreateTransferViewModel::productLabel(product), product.id);
    product_->setCurrentIndex(picked.isEmpty() ? -1 : product_->findData(picked));
    add_->setEnabled(product_->currentIndex() >= 0);
}

// Tears down the line grid and rebuilds it from the model's lines on every render.
void CreateTransferDialog::renderLines() {
    const AppTheme& theme = AppTheme::lightTheme();
    // Later: a remove button being pressed is among them.
    while (QLayoutItem* item = lineGrid_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // hide() takes the old widget off screen at once, while deleteLater holds the actual
            // deletion until control returns to the event loop.
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<TransferLineDraft>& lines = viewModel_->lines();
    lines_->setVisible(!lines.empty());
    noLines_->setVisible(lines.empty());
    total_->setVisible(!lines.empty());
    total_->setText(QStringLiteral("Total Shipment Value: ") +
                    Money::formatNaira(viewModel_->totalKobo()));
    if (lines.empty()) return;
    const QStringList headings{QStringLiteral("Product"), QStringLiteral("Qty"),
                               QStringLiteral("Unit Cost"), QStringLiteral("Total (\u20A6)"),
                               QStringLiteral("Action")};
    // Column 0 is left aligned and the number columns are right aligned, for headings and cells
    // alike.
    for (int c = 0; c < headings.size(); ++c) {
        QLabel* heading = label(headings[c], QStringLiteral("fieldLabel"), lines_);
        heading->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                     : Qt::AlignRight | Qt::AlignVCenter);
        lineGrid_->addWidget(heading, 0, c);
    }
    for (int i = 0; i < int(lines.size()); ++i) {
        const TransferLineDraft& line = lines[std::size_t(i)];
        const QStringList cells{line.product.name, QString::number(line.quantity),
                                Money::formatNaira(line.product.costPriceKobo),
                                Money::formatNaira(line.totalKobo())};
        for (int c = 0; c < cells.size(); ++c) {
            QLabel* cell = label(cells[c], QStringLiteral("body"), lines_);
            // Object names encode the row and column, e.g. transferLine2_3 for the third line's
            // total.
            cell->setObjectName(QStringLiteral("transferLine%1_%2").arg(i).arg(c));
            cell->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                      : Qt::AlignRight | Qt::AlignVCenter);
            lineGrid_->addWidget(cell, i + 1, c);
        }
        auto* remove = new QPushButton(lines_);
        remove->setObjectName(QStringLiteral("transferRemoveLine%1").arg(i));
        remove->setProperty("variant", QStringLiteral("icon"));
        remove->setIcon(LineIcons::trash(theme.error));
        remove->setAccessibleName(QStringLiteral("Remove ") + line.product.name);
        remove->setToolTip(QStringLiteral("Remove line"));
        // The captured i is the line's index at this render. Every change rebuilds these buttons
        // with new indices, and removeLine ignores an index that is out of range.
        connect(remove, &QPushButton::clicked, this, [this, i] { viewModel_->removeLine(i); });
        lineGrid_->addWidget(remove, i + 1, 4, Qt::AlignRight);
    }
    // Column 0 takes the spare width, so the number columns sit against the right edge.
    lineGrid_->setColumnStretch(0, 1);
}

// Looks the picked id up among the products currently offered; when nothing matches, nothing
// happens.
void CreateTransferDialog::addLine() {
    const QString id = product_->currentData().toString();
    for (const CatalogProduct& product : viewModel_->offeredProducts()) {
        if (product.id != id) continue;
        // The product pick and the quantity reset only on success, so a rejected quantity stays in
        // place for the user to correct, with the model's error shown.
        if (viewModel_->addLine(product, quantity_->text())) {
            product_->setCurrentIndex(-1);
            quantity_->setText(QStringLiteral("1"));
        }
        return;
    }
}

// Collects the field values. The destination is resolved against the current destination list, so
// an empty pick, or an id no longer offered, leaves it unset, and validation reports it as
// missing.
TransferDispatchForm CreateTransferDialog::form() const {
    std::optional<BranchRecord> destination;
    const QString id = destination_->currentData().toString();
    for (const BranchRecord& branch : viewModel_->destinations())
        if (branch.id == id) destination = branch;
    return {.destination = destination,
            .driver = driver_->text(),
            .vehicle = vehicle_->text(),
            .dispatchedBy = dispatchedBy_->text(),
            .notes = notes_->text()};
}

void CreateTransferDialog::submit() {
    // The form is checked before the first wait, so its verdict stands by now.
    viewModel_->dispatch(form());
    // By this point the changed emissions made during validation have already run render(), so the
    // field error widgets hold this attempt's messages.
    FieldError::recheck(this);
}

}  // namespace quillo
