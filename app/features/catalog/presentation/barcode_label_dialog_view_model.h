#pragma once

#include "core/domain/clock.h"
#include "core/domain/message_kind.h"
#include "core/platform/url_opener.h"
#include "features/catalog/domain/barcode_label_item.h"
#include "features/catalog/domain/label_sheet_layout.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quillo {

class PosHardware;

// The rules of the shelf-label dialog: copy counts, the sheet choice, and the two outputs
// (thermal labels through the print queue, or an A4 sticker-sheet PDF opened on the desktop).
class BarcodeLabelDialogViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 999;
    static inline const int kBulkChoices[] = {1, 2, 5, 10};

    struct Ports {
        // The print queue of the screen the dialog was opened from; null when there is none.
        std::function<PosHardware*()> hardware;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<UrlOpener> urlOpener;
        // Where the sheets are kept, so the owner can print one again later.
        QString documentFolder;
    };

    BarcodeLabelDialogViewModel(std::vector<BarcodeLabelItem> items, QString storeName, Ports ports,
                                QObject* parent = nullptr);

    const std::vector<BarcodeLabelItem>& items() const { return items_; }
    const QString& storeName() const { return storeName_; }
    int productCount() const { return static_cast<int>(items_.size()); }
    int labelTotal() const;
    QString headerLine() const;
    bool showsBulkBar() const { return items_.size() > 1; }
    int bulkCopies() const { return bulkCopies_; }
    bool canDecrement(int index) const;
    // The barcode as stored, or the start of the id when there is none (the preview card).
    static QString previewCode(const BarcodeLabelItem& item);
    // "₦1,500.00 • 4006", or "No code" when the item has no barcode (the list rows).
    static QString rowDetail(const BarcodeLabelItem& item);

    int layoutIndex() const { return layoutIndex_; }
    const LabelSheetLayout& layout() const;
    bool isBusy() const { return busy_; }
    QString thermalLabel() const;

    void applyToAll(int copies);
    void increment(int index);
    void decrement(int index);
    void setLayoutIndex(int index);

    // Both outputs report through notify() and never fail.
    QCoro::Task<> printThermal();
    QCoro::Task<> openSheet();

signals:
    void changed();
    void notify(const QString& text, MessageKind kind);
    void closeRequested();

private:
    void setCopies(int index, int copies);
    void setBusy(bool busy);

    std::vector<BarcodeLabelItem> items_;
    QString storeName_;
    Ports ports_;
    bool busy_ = false;
    int bulkCopies_ = 1;
    int layoutIndex_ = 0;
};

}  // namespace quillo
