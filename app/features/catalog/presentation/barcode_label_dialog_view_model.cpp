/*
 * Holds the editable label list of the shelf-label dialog and turns it into either a thermal print
 * job or a saved PDF sheet. Copy counts change through applyToAll, increment and decrement, each
 * clamped to 1..999, and every state change emits changed() so the view rereads the getters. The
 * two outputs share the busy_ flag: each returns at once while busy_ is set, and setLayoutIndex is
 * refused too. Results reach the view only through notify(), plus closeRequested() after a
 * successful thermal print.
 */
#include "features/catalog/presentation/barcode_label_dialog_view_model.h"

#include "core/domain/errors.h"
#include "core/domain/notice.h"
#include "core/hardware/pos_hardware.h"
#include "core/pdf/pdf_files.h"
#include "features/catalog/application/barcode_label_service.h"
#include "features/catalog/application/label_sheet_pdf.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace quillo {
namespace {

Q_LOGGING_CATEGORY(lcLabels, "quillo.catalog.labels")

}  // namespace

BarcodeLabelDialogViewModel::BarcodeLabelDialogViewModel(std::vector<BarcodeLabelItem> items,
                                                         QString storeName, Ports ports,
                                                         QObject* parent)
    : QObject(parent),
      items_(std::move(items)),
      storeName_(std::move(storeName)),
      ports_(std::move(ports)) {}

// Sums copies over all items; copies of 2, 1 and 5 give 8, and an empty list gives 0.
int BarcodeLabelDialogViewModel::labelTotal() const {
    int total = 0;
    for (const auto& item : items_) total += item.copies;
    return total;
}

// With three products of 2, 1 and 5 copies this reads "3 product(s) selected • 8 total labels to
// print".
QString BarcodeLabelDialogViewModel::headerLine() const {
    return QStringLiteral("%1 product(s) selected • %2 total labels to print")
        .arg(productCount())
        .arg(labelTotal());
}

bool BarcodeLabelDialogViewModel::canDecrement(int index) const {
    // Requires at least two copies so a decrement never goes below kMinCopies; an out-of-range
    // index answers false, which also guards decrement().
    return index >= 0 && index < productCount() && items_[index].copies >= 2;
}

QString BarcodeLabelDialogViewModel::previewCode(const BarcodeLabelItem& item) {
    // Falls back to the first 12 characters of the product id; a shorter id is returned whole.
    return item.barcode ? *item.barcode : item.productId.left(12);
}

QString BarcodeLabelDialogViewModel::rowDetail(const BarcodeLabelItem& item) {
    return item.formattedPrice() + QStringLiteral(" • ") +
           (item.barcode ? *item.barcode : QStringLiteral("No code"));
}

const LabelSheetLayout& BarcodeLabelDialogViewModel::layout() const {
    // layoutIndex_ changes only through setLayoutIndex, which keeps it inside the preset list.
    return LabelSheetLayout::presets()[layoutIndex_];
}

QString BarcodeLabelDialogViewModel::thermalLabel() const {
    // While either output runs the button reads "Printing..."; otherwise it shows the current
    // total, e.g. "Print to Thermal (8)".
    return busy_ ? QStringLiteral("Printing...")
                 : QStringLiteral("Print to Thermal (%1)").arg(labelTotal());
}

void BarcodeLabelDialogViewModel::applyToAll(int copies) {
    // The request is clamped before it is remembered and applied, so 0 becomes 1 and 1500 becomes
    // 999; every item is replaced, overwriting its own count.
    bulkCopies_ = std::clamp(copies, kMinCopies, kMaxCopies);
    for (auto& item : items_) item = item.copyWith(bulkCopies_);
    emit changed();
}

void BarcodeLabelDialogViewModel::increment(int index) {
    // Bounds are checked here because setCopies does not check them; the upper limit is left to
    // setCopies' clamp, so an increment from 999 stays at 999.
    if (index >= 0 && index < productCount()) setCopies(index, items_[index].copies + 1);
}

void BarcodeLabelDialogViewModel::decrement(int index) {
    if (canDecrement(index)) setCopies(index, items_[index].copies - 1);
}

void BarcodeLabelDialogViewModel::setCopies(int index, int copies) {
    // Items are replaced through copyWith rather than edited in place; callers must pass a valid
    // index.
    items_[index] = items_[index].copyWith(std::clamp(copies, kMinCopies, kMaxCopies));
    emit changed();
}

void BarcodeLabelDialogViewModel::setLayoutIndex(int index) {
    const auto count = static_cast<int>(LabelSheetLayout::presets().size());
    // Refused while busy, so a running output keeps the sheet it started with, and refused for the
    // current index, so changed() fires only on a real switch.
    if (busy_ || index < 0 || index >= count || index == layoutIndex_) return;
    layoutIndex_ = index;
    emit changed();
}

void BarcodeLabelDialogViewModel::setBusy(bool busy) {
    busy_ = busy;
    emit changed();
}

QCoro::Task<> BarcodeLabelDialogViewModel::printThermal() {
    if (busy_) co_return;
    // The hardware is asked for at each print; an empty function counts as no printer.
    PosHardware* hardware = ports_.hardware ? ports_.hardware() : nullptr;
    if (!hardware || !hardware->isConfigured()) {
        emit notify(QStringLiteral("No receipt or label printer configured. Go to Settings > "
                                   "Printers."),
                    MessageKind::Error);
        co_return;
    }
    // Guards against the view model being destroyed while the job is awaited; busy is set before
    // any await, so a second click returns at the top.
    QPointer<BarcodeLabelDialogViewModel> self(this);
    setBusy(true);
    // Taken before the await so the success message counts what was sent, even if copies change
    // meanwhile.
    const int total = labelTotal();
    std::optional<Notice> failure;
    try {
        auto job = hardware->send(BarcodeLabelService::encodeThermalLabels(items_, storeName_));
        co_await job;
    } catch (const std::exception& error) {
        failure = failureNotice(error, lcLabels(), QStringLiteral("label print failed:"),
                                QStringLiteral("Print error: "));
    }
    if (!self) co_return;  // closed meanwhile: nothing to tell
    if (failure) {
        emit notify(failure->text, failure->kind);
        // On failure the dialog stays open with busy cleared so the user can try again;
        // closeRequested() is emitted only after a successful send.
        setBusy(false);
        co_return;
    }
    emit notify(QStringLiteral("Sent %1 barcode labels to printer.").arg(total),
                MessageKind::Success);
    setBusy(false);
    emit closeRequested();
}

QCoro::Task<> BarcodeLabelDialogViewModel::openSheet() {
    if (busy_) co_return;
    QPointer<BarcodeLabelDialogViewModel> self(this);
    setBusy(true);
    // Items, layout and total are copied before the first await, so edits made while the PDF
    // builds change neither the file nor the message.
    const std::vector<BarcodeLabelItem> items = items_;
    const LabelSheetLayout sheet = layout();
    const int total = labelTotal();
    const QString fileName = QStringLiteral("QUILLO_Shelf_Labels_") +
                             PdfFiles::dateStamp(ports_.clock->now()) + QStringLiteral(".pdf");
    // An empty document folder falls back to the home directory.
    const QString folder =
        ports_.documentFolder.isEmpty() ? QDir::homePath() : ports_.documentFolder;
    std::optional<Notice> failure;
    try {
        auto built = LabelSheetPdf::build(items, sheet, storeName_);
        const QByteArray pdf = co_await built;
        // The folder is made just before saving; a folder that already exists counts as success.
        if (!QDir().mkpath(folder))
            throw StateError(QStringLiteral("Cannot make the folder %1").arg(folder));
        const QString saved = PdfFiles::save(pdf, QDir(folder).filePath(fileName));
        QCoro::Task<UrlOpener::Outcome> opening = ports_.urlOpener->open(saved);
        const UrlOpener::Outcome opened = co_await opening;
        // A nonzero exit from the opener raises no exception: the file is already saved, so the
        // outcome becomes a warning naming its path.
        if (opened.exitCode != 0) {
            // The opener's own words are for the log; the owner needs to know where the file is.
            qCWarning(lcLabels).noquote() << "no viewer opened" << saved << "- exit code"
                                          << opened.exitCode << ":" << opened.errorOutput;
            failure = Notice{QStringLiteral("No PDF viewer opened the labels. They are saved in ") +
                                 QDir::toNativeSeparators(saved),
                             MessageKind::Warning};
        }
    } catch (const std::exception& error) {
        failure = failureNotice(error, lcLabels(), QStringLiteral("label sheet failed:"),
                                QStringLiteral("Error opening sheet: "));
    }
    if (!self) co_return;
    if (failure) {
        emit notify(failure->text, failure->kind);
    } else {
        // Counted from the same copied items and layout that built the PDF, so the message matches
        // the file; one sheet reads "on 1 A4 sheet".
        const int sheets = LabelSheetPdf::sheetCount(items, sheet);
        emit notify(QStringLiteral("Opened %1 labels on %2 A4 %3. Print at 100% (Actual size) so "
                                   "they line up with the stickers.")
                        .arg(total)
                        .arg(sheets)
                        .arg(sheets == 1 ? QStringLiteral("sheet") : QStringLiteral("sheets")),
                    MessageKind::Success);
    }
    // Unlike printThermal, no close is requested, so the dialog stays open with busy cleared.
    setBusy(false);
}

}  // namespace quillo
