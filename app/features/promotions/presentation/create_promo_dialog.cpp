/*
 * Builds and runs the "New Promotion" dialog over a PromotionsRepository. show() asks the
 * DialogHost above the context widget for a dialog, whose factory makes a view model and a dialog
 * that takes ownership of it, and completes the host's result with the promotion once the view
 * model emits created. The constructor lays out every field once inside a scroll area, one
 * FieldRow each, and feeds user edits and chip choices into the view model. Each changed signal
 * from the view model re-runs render(), which copies captions, visibility, refusals, chip
 * selection and the saving state back onto the widgets. Typed text flows only from the line edits
 * into the view model; render never writes texts back.
 */
#include "features/promotions/presentation/create_promo_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/money_field.h"
#include "core/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Uses the same category name as the view model's file, so both files log under one name.
Q_LOGGING_CATEGORY(lcCreatePromoDialog, "quillo.promotions.create")

using Field = PromotionForm::Field;

// Fixed card width in pixels; the height follows the fields on view through FittingScrollArea.
constexpr int kWidth = 520;

// Only what staff read on a chip; the chip's key is the type's code, which the selection handler
// turns back into a type.
QString typeChip(PromotionType type) {
    switch (type) {
        case PromotionType::percentage:
            return QStringLiteral("% Off");
        case PromotionType::fixed:
            return QStringLiteral("Fixed ₦");
        case PromotionType::buyXGetY:
            return QStringLiteral("BOGO");
        case PromotionType::volume:
            return QStringLiteral("Volume");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("% Off");
}

// Chip labels for targets; as with types, the key stays the code.
QString targetChip(PromotionTargetType target) {
    switch (target) {
        case PromotionTargetType::all:
            return QStringLiteral("All Products");
        case PromotionTargetType::category:
            return QStringLiteral("Category");
        case PromotionTargetType::product:
            return QStringLiteral("Product ID");
    }
    return QStringLiteral("All Products");
}

// The label above a field; the shared percent and amount fields read differently for a volume
// promotion, whose two discounts are alternatives.
QString caption(Field field, const PromotionForm& form) {
    const bool volume = form.type == PromotionType::volume;
    switch (field) {
        case Field::name:
            return QStringLiteral("Promotion Name *");
        case Field::percent:
            return volume ? QStringLiteral("Discount % (or ₦ below)")
                          : QStringLiteral("Discount Percentage (%) *");
        case Field::amount:
            return volume ? QStringLiteral("Fixed Discount ₦ (leave blank if using %)")
                          : QStringLiteral("Discount Amount (₦) *");
        case Field::buyQuantity:
            return QStringLiteral("Buy Qty *");
        case Field::getQuantity:
            return QStringLiteral("Get Free Qty *");
        case Field::minimumSpend:
            return QStringLiteral("Minimum Spend (₦) — optional");
        case Field::minimumQuantity:
            return QStringLiteral("Min Quantity *");
        case Field::targetId:
            // Any target other than product, category included, labels the field "Category Name".
            return form.target == PromotionTargetType::product ? QStringLiteral("Product ID")
                                                               : QStringLiteral("Category Name");
    }
    return {};
}

// A scroll area as tall as what it holds, so the dialog asks for the room its fields need and
// scrolls only when the window is smaller.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The width leaves room for the vertical bar so it does not cover the fields when it appears;
    // the height is the fields' own hint, so 300 px of fields asks for 300 px.
    QSize sizeHint() const override {
        const QSize inner = widget() ? widget()->sizeHint() : QSize();
        return {inner.width() + verticalScrollBar()->sizeHint().width(), inner.height()};
    }
    // A small minimum lets the host shrink the dialog in a short window, keeping 120 px of fields
    // and scrolling the rest.
    QSize minimumSizeHint() const override { return {0, 120}; }
};

}  // namespace

// Without a host nothing opens, and the caller gets a ready future holding no promotion.
QFuture<std::optional<Promotion>> CreatePromoDialog::show(QWidget* context,
                                                          PromotionsRepository& promotions) {
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcCreatePromoDialog) << "no dialog host above the screen; dialog not shown";
        return QtFuture::makeReadyFuture(std::optional<Promotion>());
    }
    // The factory captures the repository by reference, and the view model keeps that reference,
    // so the repository must outlive the dialog.
    return host->show<Promotion>(
        [&promotions](DialogResult<Promotion> result) -> QWidget* {
            auto* vm = new CreatePromoDialogViewModel(promotions);
            // Cancel goes through the result handle; the dialog itself never sees the future.
            auto* dialog = new CreatePromoDialog(vm, [result] { result.dismiss(); });
            // With the dialog as context, this handler is dropped once the dialog is destroyed.
            // The success message is sent before complete(), while the dialog can still find its
            // Messenger.
            connect(vm, &CreatePromoDialogViewModel::created, dialog,
                    [dialog, result](const Promotion& promotion) {
                        if (Messenger* messenger = Messenger::of(dialog))
                            messenger->showMessage(
                                CreatePromoDialogViewModel::createdText(promotion),
                                MessageKind::Success);
                        result.complete(promotion);
                    });
            // A failure only shows the message and never completes the result, so the dialog stays
            // open for another try.
            connect(vm, &CreatePromoDialogViewModel::failed, dialog, [dialog](const QString& text) {
                if (Messenger* messenger = Messenger::of(dialog))
                    messenger->showMessage(text, MessageKind::Error);
            });
            return dialog;
        },
        DialogHost::Options{.barrierDismissible = false});
}

CreatePromoDialog::CreatePromoDialog(CreatePromoDialogViewModel* viewModel,
                                     std::function<void()> cancel, QWidget* parent)
    : QFrame(parent), viewModel_(viewModel) {
    // The dialog owns the view model from here, so both are destroyed together, and connections
    // that use the view model as context end with it.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("createPromoDialog"));
    setAccessibleName(QStringLiteral("New Promotion"));
    setProperty("card", true);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    form_parts::dialogHeading(this, column, &LineIcons::percent, MessageKind::Accent,
                              QStringLiteral("New Promotion"), {})
        .title->setObjectName(QStringLiteral("createPromoTitle"));

    scroll_ = new FittingScrollArea(this);
    scroll_->setObjectName(QStringLiteral("createPromoScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // widgetResizable stretches fields_ to the viewport width; horizontal scrolling is off because
    // the card width is fixed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card shows through the scrolling part.
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setProperty("clear", true);
    fields_ = new QWidget(scroll_);
    fields_->setObjectName(QStringLiteral("createPromoFields"));
    fields_->setAutoFillBackground(false);
    auto* form = new QVBoxLayout(fields_);
    form->setContentsMargins(0, 0, 4, 0);
    form->setSpacing(6);
    // Set after the layout exists, so the scroll area takes the fields' size hint from the start.
    scroll_->setWidget(fields_);
    column->addWidget(scroll_, 1);

    // With no layout given, a field goes into the form column; the name comes first, above the
    // type chips.
    addField(Field::name, QStringLiteral("promoName"), false);

    form->addWidget(form_parts::fieldLabel(QStringLiteral("Promotion Type"), fields_));
    types_ = new ChipRow(fields_);
    types_->setObjectName(QStringLiteral("promoTypeChips"));
    types_->setAccessibleName(QStringLiteral("Promotion Type"));
    QList<ChipRow::Chip> typeChips;
    // This list sets the order of the chips on screen; each chip's key is the type's code.
    for (PromotionType type : {PromotionType::percentage, PromotionType::fixed,
                               PromotionType::buyXGetY, PromotionType::volume})
        typeChips.append({type.code(), typeChip(type)});
    types_->setChips(typeChips);
    form->addWidget(types_);

    // A volume promotion shows its three fields in this order; the other types show subsets. The
    // short counts pair up side by side, so the longest form fits the till without scrolling.
    auto* countAndPercent = new QHBoxLayout;
    countAndPercent->setSpacing(12);
    form->addLayout(countAndPercent);
    // Minimum quantity and percent share one row and take half its width each.
    addField(Field::minimumQuantity, QStringLiteral("promoMinimumQuantity"), false,
             countAndPercent);
    addField(Field::percent, QStringLiteral("promoPercent"), false, countAndPercent);
    // The amount uses a money field, full width, and so has no FieldError of its own.
    addField(Field::amount, QStringLiteral("promoAmount"), true);
    auto* buyAndGet = new QHBoxLayout;
    buyAndGet->setSpacing(12);
    form->addLayout(buyAndGet);
    // Buy and get quantities share the next row in the same way.
    addField(Field::buyQuantity, QStringLiteral("promoBuyQuantity"), false, buyAndGet);
    addField(Field::getQuantity, QStringLiteral("promoGetQuantity"), false, buyAndGet);

    form->addWidget(form_parts::fieldLabel(QStringLiteral("Apply To"), fields_));
    targets_ = new ChipRow(fields_);
    targets_->setObjectName(QStringLiteral("promoTargetChips"));
    targets_->setAccessibleName(QStringLiteral("Apply To"));
    QList<ChipRow::Chip> targetChips;
    for (PromotionTargetType target :
         {PromotionTargetType::all, PromotionTargetType::category, PromotionTargetType::product})
        targetChips.append({target.code(), targetChip(target)});
    targets_->setChips(targetChips);
    // The product chip and the product field it brings up both read "Product ID" on screen.
    for (const ChipRow::Chip& chip : targetChips)
        targets_->chip(chip.key)->setAccessibleName(QStringLiteral("Apply To: ") + chip.label);
    form->addWidget(targets_);
    // The target id sits right under the target chips that decide its caption.
    addField(Field::targetId, QStringLiteral("promoTargetId"), false);
    addField(Field::minimumSpend, QStringLiteral("promoMinimumSpend"), true);
    // row() finds minimum spend only because it was added on the line before; as a money field,
    // its row has money set.
    row(Field::minimumSpend).money->setPlaceholderText(QStringLiteral("e.g. 5000"));
    form->addStretch(1);

    QPushButton* cancelButton = form_parts::button(
        QStringLiteral("Cancel"), QStringLiteral("promoCancel"), QStringLiteral("text"), this);
    // The cancel callback is copied into the lambda, so it stays callable for as long as the
    // button can be clicked.
    connect(cancelButton, &QPushButton::clicked, this, [cancel] { cancel(); });
    create_ = form_parts::button(QStringLiteral("Create Promotion"), QStringLiteral("promoCreate"),
                                 QStringLiteral("filled"), this);
    create_->setAccessibleName(QStringLiteral("Create Promotion"));
    create_->setDefault(true);
    // The width is pinned to the labelled size, so clearing the text while saving does not shrink
    // the button around the spinner.
    create_->setMinimumWidth(create_->sizeHint().width());
    // The spinner sits in a layout inside the button itself, centred where the label was.
    auto* inside = new QHBoxLayout(create_);
    inside->setContentsMargins(0, 0, 0, 0);
    saving_ = new ProgressSpinner(18, 2.5, create_);
    saving_->setObjectName(QStringLiteral("promoSaving"));
    saving_->setAccessibleName(QStringLiteral("Creating promotion"));
    saving_->setColor(AppTheme::lightTheme().onFill);
    inside->addWidget(saving_, 0, Qt::AlignCenter);
    // Qt emits pressed before clicked, so FieldError::recheck runs on the dialog before create()
    // is reached.
    connect(create_, &QPushButton::pressed, this, [this] { FieldError::recheck(this); });
    // The click only starts create(); the view model ignores further calls while a save is under
    // way.
    connect(create_, &QPushButton::clicked, viewModel_, [vm = viewModel_] { vm->create(); });
    column->addLayout(form_parts::actionRow(cancelButton, create_));

    // The key is a type code, so fromString maps it straight back; setType ignores a repeat of the
    // current type.
    connect(types_, &ChipRow::selectionChanged, viewModel_,
            [vm = viewModel_](const QString& key) { vm->setType(PromotionType::fromString(key)); });
    connect(targets_, &ChipRow::selectionChanged, viewModel_,
            [vm = viewModel_](const QString& key) {
                vm->setTarget(PromotionTargetType::fromString(key));
            });
    // render runs on every change, and once here so captions and visibility are right before the
    // first show.
    connect(viewModel_, &CreatePromoDialogViewModel::changed, this, &CreatePromoDialog::render);
    render();
}

void CreatePromoDialog::addField(Field field, const QString& name, bool money, QBoxLayout* into) {
    auto* box = new QWidget(fields_);
    box->setObjectName(name + QStringLiteral("Row"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel* label = form_parts::fieldLabel(QString(), box);
    layout->addWidget(label);
    // The row starts with field, box and caption only. A money row later gets money and edit but
    // no FieldError; a plain row gets edit and error but no MoneyField.
    FieldRow row{field, box, label, nullptr, nullptr, nullptr};
    if (money) {
        row.money = new MoneyField(box);
        // The money field's inner line edit becomes row.edit, so the input hints, first text and
        // buddy below treat both kinds alike.
        row.edit = row.money->edit();
        layout->addWidget(row.money);
        connect(row.money, &MoneyField::textEdited, viewModel_,
                [vm = viewModel_, field](const QString& text) { vm->setText(field, text); });
    } else {
        row.edit = new QLineEdit(box);
        layout->addWidget(row.edit);
        row.error = new FieldError(row.edit, box);
        row.error->setObjectName(name + QStringLiteral("Error"));
        layout->addWidget(row.error);
        // textEdited fires only for user edits, not for setText, so filling the first text below
        // does not echo back into the view model.
        connect(row.edit, &QLineEdit::textEdited, viewModel_,
                [vm = viewModel_, field](const QString& text) { vm->setText(field, text); });
    }
    row.edit->setObjectName(name);
    // Count fields get a digits-only hint; percent gets a formatted-number hint that allows a
    // decimal point.
    if (field == Field::buyQuantity || field == Field::getQuantity ||
        field == Field::minimumQuantity)
        row.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    if (field == Field::percent) row.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Starts from the form's texts, such as "2", "1" and "3" for buy, get and minimum quantity.
    row.edit->setText(viewModel_->form().text(field));
    label->setBuddy(row.edit);
    // The cast relies on fields_ having the QVBoxLayout made in the constructor.
    if (into == nullptr) into = static_cast<QVBoxLayout*>(fields_->layout());
    // Stretch 1 splits a shared row evenly, and AlignTop keeps a box at the top when its neighbour
    // grows taller with an error line.
    into->addWidget(box, 1, Qt::AlignTop);
    rows_.push_back(row);
}

// A linear search. A field that was never added returns the first row instead of failing, so
// callers should ask only for added fields.
CreatePromoDialog::FieldRow& CreatePromoDialog::row(Field field) {
    for (FieldRow& r : rows_)
        if (r.field == field) return r;
    return rows_.front();
}

void CreatePromoDialog::render() {
    const PromotionForm& form = viewModel_->form();
    const bool saving = viewModel_->isSaving();
    // Chip selection is set from the form, so a chip click comes back here through the view model.
    types_->setSelectedKey(form.type.code());
    targets_->setSelectedKey(form.target.code());
    for (FieldRow& r : rows_) {
        // Recomputed on each pass, because the percent and amount captions depend on the type and
        // the target id caption on the target.
        const QString text = caption(r.field, form);
        r.caption->setText(text);
        r.edit->setAccessibleName(text);
        // Hidden fields keep their widgets and text; only the box is hidden.
        r.box->setVisible(form.isVisible(r.field));
        // Before the first attempt the view model gives none, and the empty string clears any
        // refusal still on view.
        const QString error = viewModel_->error(r.field).value_or(QString());
        r.edit->setAccessibleDescription(error);
        if (r.money) {
            r.money->setError(error);
        } else {
            r.error->setError(error);
        }
    }
    // While saving, Create is disabled and its text cleared, so the spinner shows in its place.
    create_->setEnabled(!saving);
    create_->setText(saving ? QString() : QStringLiteral("Create Promotion"));
    saving_->setVisible(saving);
    // The fields on view set the height the dialog asks for; the host centres it again.
    fields_->layout()->invalidate();
    // Tells the layout that the scroll area's size hint changed, so the new field height is asked
    // for.
    scroll_->updateGeometry();
}

}  // namespace quillo
