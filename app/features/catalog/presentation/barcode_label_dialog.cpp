/*
 * Builds the shelf-label printing dialog: a preview card of the first selected product, a painted
 * list with a copy stepper per product, bulk copy buttons, a sticker sheet choice, and thermal and
 * A4 outputs. All state lives in BarcodeLabelDialogViewModel. Widgets forward clicks to it, and
 * render() refreshes every widget whenever it emits changed. Both outputs run through TaskLauncher
 * as coroutines that await the view model. Its notify and closeRequested signals go to the
 * messenger and the close callback. show() places the dialog in the dialog host and reduces its
 * bool result to a plain completion future.
 */
#include "features/catalog/presentation/barcode_label_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/paper_ink.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace quillo {
namespace {

// The frame cannot grow past this. sizeHint asks for the same width but only 600 tall.
constexpr QSize kMaxSize(720, 680);
// Every row has this height, which is what lets the list use uniform item sizes.
constexpr int kLabelRowHeight = 56;
constexpr int kStepButton = 30;
constexpr int kCountWidth = 44;

// Decorative bars that only suggest a barcode on the preview card.
class PreviewBars : public QWidget {
public:
    explicit PreviewBars(QWidget* parent) : QWidget(parent) {
        setFixedHeight(34);
        setAccessibleName(QStringLiteral("Barcode preview"));
    }

protected:
    // Each width is doubled and the pattern is centred. The doubled widths total 62 px, so on a
    // 300 px wide widget drawing starts at x = 119.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        static constexpr int kWidths[] = {2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2, 1, 1, 3};
        int total = 0;
        for (int w : kWidths) total += w * 2;
        int x = (width() - total) / 2;
        for (std::size_t i = 0; i < std::size(kWidths); ++i) {
            // Even entries are bars and odd entries are gaps. x advances on both.
            if (i % 2 == 0) p.fillRect(x, 0, kWidths[i] * 2, height(), paper_ink::kText);
            x += kWidths[i] * 2;
        }
    }
};

// One selected product per row: name, price and code, and its copy count between minus and plus.
// Rows are painted, not built from widgets, so a large selection stays light.
class CopiesDelegate : public QStyledItemDelegate {
public:
    CopiesDelegate(BarcodeLabelDialogViewModel* vm, QObject* parent)
        : QStyledItemDelegate(parent), vm_(vm) {}

    // The stepper is laid out from the right edge inward. For row.right() = 500, plus spans x
    // 462–491, the count starts at 418 and minus at 388. Painting and hit-testing share these
    // helpers, so a click lands on what is drawn.
    static QRect plusRect(const QRect& row) {
        return {row.right() - 8 - kStepButton, row.center().y() - kStepButton / 2, kStepButton,
                kStepButton};
    }
    static QRect countRect(const QRect& row) {
        const QRect plus = plusRect(row);
        return {plus.left() - kCountWidth, plus.top(), kCountWidth, kStepButton};
    }
    static QRect minusRect(const QRect& row) {
        const QRect count = countRect(row);
        return {count.left() - kStepButton, count.top(), kStepButton, kStepButton};
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kLabelRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const int row = index.row();
        // Rows are appended once in the constructor, one per product. This guard only stops
        // painting of rows past the view model's items.
        if (row >= vm_->productCount()) return;
        const BarcodeLabelItem& item = vm_->items()[row];
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(theme.border);
        // A separator is drawn above every row except the first, so lines appear only between
        // rows.
        if (row > 0) p->drawLine(r.topLeft(), r.topRight());

        // The text area runs from a 12 px inset to 12 px short of the minus button. The name fills
        // its top half and rowDetail its bottom half, each elided to that width.
        const QRect text(r.left() + 12, r.top() + 8, minusRect(r).left() - r.left() - 24,
                         r.height() - 16);
        QFont name = option.font;
        name.setBold(true);
        p->setFont(name);
        p->setPen(theme.text);
        p->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(name).elidedText(item.name, Qt::ElideRight, text.width()));
        p->setFont(option.font);
        p->setPen(theme.secondaryText);
        p->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(option.font)
                        .elidedText(BarcodeLabelDialogViewModel::rowDetail(item), Qt::ElideRight,
                                    text.width()));

        // While busy, both steppers look disabled and editorEvent ignores clicks. Minus is also
        // greyed out when canDecrement is false for the row.
        const bool busy = vm_->isBusy();
        drawStep(p, minusRect(r), QStringLiteral("−"), vm_->canDecrement(row) && !busy, theme);
        drawStep(p, plusRect(r), QStringLiteral("+"), !busy, theme);
        QFont count = option.font;
        count.setBold(true);
        p->setFont(count);
        p->setPen(theme.text);
        p->drawText(countRect(r), Qt::AlignCenter, QString::number(item.copies));
        p->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Steps act on release. Returning true consumes the click, and clicks on the text or count
        // fall through with false.
        if (event->type() != QEvent::MouseButtonRelease || vm_->isBusy()) return false;
        // Event positions are in viewport coordinates, the same space as option.rect, so the rect
        // helpers can test them directly.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (minusRect(option.rect).contains(at)) {
            vm_->decrement(index.row());
            return true;
        }
        if (plusRect(option.rect).contains(at)) {
            vm_->increment(index.row());
            return true;
        }
        return false;
    }

private:
    static void drawStep(QPainter* p, const QRect& rect, const QString& sign, bool enabled,
                         const AppTheme& theme) {
        // The ring is inset 2 px inside the 30 px button square.
        p->setPen(QPen(enabled ? theme.primary : theme.border, 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(rect.adjusted(2, 2, -2, -2));
        QFont f = p->font();
        f.setPixelSize(18);
        f.setBold(true);
        p->setFont(f);
        p->setPen(enabled ? theme.primary : theme.border);
        p->drawText(rect, Qt::AlignCenter, sign);
    }

    BarcodeLabelDialogViewModel* vm_;
};

// Section caption: bold, letter-spaced, and tagged with the "hint" role property.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("hint"));
    QFont f = label->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(f);
    return label;
}

}  // namespace

QFuture<void> BarcodeLabelDialog::show(QWidget* context, std::vector<BarcodeLabelItem> items,
                                       std::shared_ptr<const Clock> clock,
                                       std::shared_ptr<UrlOpener> urlOpener,
                                       QString documentFolder) {
    // Without a dialog host above context, nothing is shown and the returned future has already
    // finished.
    DialogHost* host = DialogHost::of(context);
    if (!host) return QtFuture::makeReadyFuture();
    // QPointer makes the hardware lookup, which runs each time the port is called rather than at
    // show time, get null instead of a dangling pointer if the screen has been destroyed.
    QPointer<QWidget> screen(context);
    Ports ports{.hardware = [screen] { return PosHardwareScope::maybeOf(screen.data()); },
                .clock = std::move(clock),
                .urlOpener = std::move(urlOpener),
                .documentFolder = std::move(documentFolder)};
    // The dialog never answers a value. Its close button and the view model's closeRequested both
    // end in result.dismiss().
    QFuture<std::optional<bool>> closed = host->show<bool>(
        [items = std::move(items), ports](DialogResult<bool> result) -> QWidget* {
            return new BarcodeLabelDialog(items, ports, [result] { result.dismiss(); });
        },
        DialogHost::Options{.barrierDismissible = true});
    // The optional bool is dropped, so callers learn only that the dialog has closed.
    return closed.then([](const std::optional<bool>&) {});
}

BarcodeLabelDialog::BarcodeLabelDialog(std::vector<BarcodeLabelItem> items, Ports ports,
                                       std::function<void()> close, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("barcodeLabelDialog"));
    setAccessibleName(QStringLiteral("Print Barcode Shelf Labels"));
    setProperty("card", true);
    setMaximumSize(kMaxSize);
    const AppTheme& theme = AppTheme::lightTheme();
    // The view model is created before any widget so that the connections below can target it.
    viewModel_ =
        new BarcodeLabelDialogViewModel(std::move(items), kStoreName, std::move(ports), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);

    // Header.
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::tag, MessageKind::Accent,
                                  QStringLiteral("Print Barcode Shelf Labels"), {});
    header_ = heading.subtitle;
    header_->setObjectName(QStringLiteral("labelHeaderLine"));
    heading.close->setObjectName(QStringLiteral("labelCloseButton"));
    connect(heading.close, &QPushButton::clicked, this, [close] { close(); });

    // Copies for every product at once.
    bulkBar_ = new QWidget(this);
    bulkBar_->setObjectName(QStringLiteral("labelBulkBar"));
    auto* bulk = new QHBoxLayout(bulkBar_);
    bulk->setContentsMargins(0, 0, 0, 0);
    bulk->addWidget(new QLabel(QStringLiteral("Set copies for all selected:"), bulkBar_));
    // One button per bulk choice. A choice of n gives the text "n ea" and the object name
    // "labelBulkn".
    for (int copies : BarcodeLabelDialogViewModel::kBulkChoices) {
        auto* button = new QPushButton(QStringLiteral("%1 ea").arg(copies), bulkBar_);
        button->setObjectName(QStringLiteral("labelBulk%1").arg(copies));
        button->setProperty("variant", QStringLiteral("outlined"));
        connect(button, &QPushButton::clicked, viewModel_,
                [this, copies] { viewModel_->applyToAll(copies); });
        bulk->addWidget(button);
    }
    bulk->addStretch(1);
    column->addWidget(bulkBar_);

    // Preview and selection side by side.
    auto* panes = new QHBoxLayout;
    panes->setSpacing(20);
    // Preview and list share the width 4 to 5.
    panes->addWidget(buildPreview(), 4);
    auto* right = new QVBoxLayout;
    right->addWidget(caption(QStringLiteral("SELECTED PRODUCTS"), this));
    rows_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("labelProductList"));
    list_->setAccessibleName(QStringLiteral("Selected products"));
    list_->setModel(rows_);
    // The delegate paints from the view model by row index. rows_ only gives the view the right
    // number of rows.
    list_->setItemDelegate(new CopiesDelegate(viewModel_, list_));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(list_, 1);
    panes->addLayout(right, 5);
    column->addLayout(panes, 1);

    // Outputs.
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    sheet_ = new QComboBox(this);
    sheet_->setObjectName(QStringLiteral("labelSheetChoice"));
    sheet_->setAccessibleName(QStringLiteral("Sticker sheet"));
    // The combo's order matches presets(), so a combo index is passed straight to setLayoutIndex.
    for (const LabelSheetLayout& layout : LabelSheetLayout::presets())
        sheet_->addItem(layout.label);
    connect(sheet_, &QComboBox::currentIndexChanged, viewModel_,
            [this](int index) { viewModel_->setLayoutIndex(index); });
    actions->addWidget(sheet_);
    sheetButton_ = new QPushButton(QStringLiteral("A4 Sticker Sheet (PDF)"), this);
    sheetButton_->setObjectName(QStringLiteral("labelSheetButton"));
    sheetButton_->setProperty("variant", QStringLiteral("outlined"));
    connect(sheetButton_, &QPushButton::clicked, this, [this] {
        // Both outputs are launched with the clicked button and a short task name. Busy state
        // still comes from the view model through render.
        TaskLauncher::run(this, sheetButton_, &BarcodeLabelDialog::openSheet, "open label sheet");
    });
    actions->addWidget(sheetButton_);
    spinner_ = new ProgressSpinner(18, 2.5, this);
    spinner_->setObjectName(QStringLiteral("labelPrinting"));
    spinner_->setAccessibleName(QStringLiteral("Printing"));
    spinner_->setColor(theme.primary);
    actions->addWidget(spinner_);
    thermalButton_ = new QPushButton(this);
    thermalButton_->setObjectName(QStringLiteral("labelThermalButton"));
    thermalButton_->setProperty("variant", QStringLiteral("filled"));
    connect(thermalButton_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, thermalButton_, &BarcodeLabelDialog::printThermal, "print labels");
    });
    actions->addWidget(thermalButton_);
    column->addLayout(actions);

    // Any change in the view model redraws the whole dialog.
    connect(viewModel_, &BarcodeLabelDialogViewModel::changed, this, &BarcodeLabelDialog::render);
    connect(viewModel_, &BarcodeLabelDialogViewModel::notify, this,
            [this](const QString& text, MessageKind kind) {
                // The message is dropped when no messenger is found above the dialog.
                if (Messenger* messenger = Messenger::of(this)) messenger->showMessage(text, kind);
            });
    connect(viewModel_, &BarcodeLabelDialogViewModel::closeRequested, this, [close] { close(); });
    // One empty item per product, added once, so the list length is fixed at construction.
    for (int i = 0; i < viewModel_->productCount(); ++i) rows_->appendRow(new QStandardItem);
    // Renders the starting state before the dialog is first shown.
    render();
}

QWidget* BarcodeLabelDialog::buildPreview() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(caption(QStringLiteral("LABEL PREVIEW"), pane));

    auto* card = new QFrame(pane);
    card->setObjectName(QStringLiteral("labelPreviewCard"));
    card->setAccessibleName(QStringLiteral("Label preview"));
    card->setProperty("card", true);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(16, 14, 16, 14);
    lines->setSpacing(4);
    // Plain text keeps product names with markup characters literal.
    const auto centred = [card](const QString& name) {
        auto* label = new QLabel(card);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    previewStore_ = centred(QStringLiteral("labelPreviewStore"));
    previewStore_->setProperty("role", QStringLiteral("hint"));
    previewName_ = centred(QStringLiteral("labelPreviewName"));
    previewName_->setWordWrap(true);
    QFont bold = previewName_->font();
    bold.setBold(true);
    previewName_->setFont(bold);
    previewPrice_ = centred(QStringLiteral("labelPreviewPrice"));
    QFont price = bold;
    price.setPixelSize(22);
    previewPrice_->setFont(price);
    previewCode_ = centred(QStringLiteral("labelPreviewCode"));
    previewCode_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    previewCategory_ = centred(QStringLiteral("labelPreviewCategory"));
    previewCategory_->setProperty("role", QStringLiteral("hint"));
    QFont small = previewCategory_->font();
    small.setPixelSize(12);
    previewCategory_->setFont(small);
    // Card order, top to bottom: store, name, price, bars, code, category.
    for (QLabel* label : {previewStore_, previewName_, previewPrice_}) lines->addWidget(label);
    lines->addWidget(new PreviewBars(card));
    lines->addWidget(previewCode_);
    lines->addWidget(previewCategory_);
    column->addWidget(card);

    auto* note = new QLabel(
        QStringLiteral("<b>Printing Options</b><br>• Thermal: Prints directly to your connected "
                       "ESC/POS receipt or label roll.<br>• A4 Sheet: A PDF laid out for 24- or "
                       "21-label sticker sheets. Print it at 100% (Actual size)."),
        pane);
    note->setObjectName(QStringLiteral("labelPrintingOptions"));
    note->setWordWrap(true);
    note->setProperty("role", QStringLiteral("hint"));
    column->addWidget(note);
    column->addStretch(1);
    return pane;
}

QSize BarcodeLabelDialog::sizeHint() const {
    // Takes the smaller of each dimension: 720 × 600.
    return kMaxSize.boundedTo(QSize(720, 600));
}

QCoro::Task<> BarcodeLabelDialog::printThermal() {
    // Awaits the view model's print so the launcher's task lasts for the whole run.
    auto printing = viewModel_->printThermal();
    co_await printing;
}

QCoro::Task<> BarcodeLabelDialog::openSheet() {
    auto opening = viewModel_->openSheet();
    co_await opening;
}

void BarcodeLabelDialog::render() {
    const BarcodeLabelDialogViewModel& vm = *viewModel_;
    header_->setText(vm.headerLine());
    // The header hides when empty, so no blank line is left under the title.
    header_->setVisible(!vm.headerLine().isEmpty());
    bulkBar_->setVisible(vm.showsBulkBar());

    const bool hasItem = vm.productCount() > 0;
    // With no products, the preview labels keep their earlier text, which starts empty.
    if (hasItem) {
        const BarcodeLabelItem& first = vm.items().front();
        previewStore_->setText(vm.storeName().toUpper());
        const QFontMetrics metrics(previewName_->font());
        // At most two lines: anything longer is cut with an ellipsis.
        previewName_->setText(metrics.elidedText(first.name, Qt::ElideRight, 2 * 220));
        previewPrice_->setText(first.formattedPrice());
        previewCode_->setText(BarcodeLabelDialogViewModel::previewCode(first));
        // The category line hides when the name is missing or empty.
        const bool category = first.categoryName && !first.categoryName->isEmpty();
        previewCategory_->setVisible(category);
        previewCategory_->setText(category ? *first.categoryName : QString());
    }

    const bool busy = vm.isBusy();
    sheet_->setEnabled(!busy);
    // Only set when it differs. Setting the index fires currentIndexChanged, which would call
    // setLayoutIndex again from inside render.
    if (sheet_->currentIndex() != vm.layoutIndex()) sheet_->setCurrentIndex(vm.layoutIndex());
    sheetButton_->setEnabled(!busy);
    thermalButton_->setEnabled(!busy);
    thermalButton_->setText(vm.thermalLabel());
    thermalButton_->setAccessibleName(vm.thermalLabel());
    spinner_->setVisible(busy);
    // Rows are painted, not widgets, so the viewport is repainted to show new copy counts and
    // stepper states.
    list_->viewport()->update();
}

}  // namespace quillo
