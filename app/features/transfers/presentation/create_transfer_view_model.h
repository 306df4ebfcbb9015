#pragma once

#include "core/domain/catalogue_rows.h"
#include "core/domain/stream.h"
#include "features/transfers/domain/branch_record.h"
#include "features/transfers/domain/create_transfer_command.h"
#include "features/transfers/domain/stock_transfer_record.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

class ProductRepository;
class TransfersRepository;

// One product line of the shipment being put together. The stock on hand that limits it is the
// figure the catalogue entry carried when it was added; the dispatch compares again.
struct TransferLineDraft {
    CatalogProduct product;
    qint64 quantity = 0;

    qint64 totalKobo() const { return quantity * product.costPriceKobo; }
};

// The dispatch dialog's fields as typed.
struct TransferDispatchForm {
    std::optional<BranchRecord> destination;
    QString driver;
    QString vehicle;
    QString dispatchedBy = QStringLiteral("Store Manager");
    QString notes;
};

// The rules of the dispatch dialog: the origin and the branches it may send to, the products it
// may send, the shipment lines with their stock checks, and the dispatch itself.
class CreateTransferViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        TransfersRepository& transfers;
        ProductRepository& products;
    };
    struct FieldErrors {
        std::optional<QString> destination;
        std::optional<QString> dispatchedBy;

        bool any() const { return destination || dispatchedBy; }
        bool operator==(const FieldErrors&) const = default;
    };

    static inline const QString kQuantityNotPositive =
        QStringLiteral("Quantity must be greater than zero.");
    static inline const QString kNoLines =
        QStringLiteral("Please add at least one product line to transfer.");
    static inline const QString kDestinationRequired =
        QStringLiteral("Destination branch is required");
    static inline const QString kDispatcherRequired = QStringLiteral("Dispatcher name required");

    explicit CreateTransferViewModel(Services services, QObject* parent = nullptr);

    // Reads the origin, then follows the branches and the catalogue while the dialog is open.
    QCoro::Task<> start();

    bool isLoading() const { return !origin_; }
    bool isSubmitting() const { return submitting_; }
    const std::optional<BranchRecord>& origin() const { return origin_; }
    // The active branches other than the origin.
    std::vector<BranchRecord> destinations() const;
    static QString destinationLabel(const BranchRecord& branch);
    // The catalogue's products with stock on hand.
    std::vector<CatalogProduct> offeredProducts() const;
    static QString productLabel(const CatalogProduct& product);

    // Adds the quantity of the product to the shipment, merging with its line; false (with the
    // error set and nothing changed) when refused.
    bool addLine(const CatalogProduct& product, const QString& quantityText);
    void removeLine(int index);
    const std::vector<TransferLineDraft>& lines() const { return lines_; }
    qint64 totalKobo() const;

    const std::optional<QString>& error() const { return error_; }
    const FieldErrors& fieldErrors() const { return fieldErrors_; }

    // The field checks of the form, without the shipment lines.
    static FieldErrors validate(const TransferDispatchForm& form);
    // The dispatch request of the form and the lines; none (with the field errors or the error
    // set) when it may not be sent.
    std::optional<CreateTransferCommand> command(const TransferDispatchForm& form);
    // Sends the dispatch; `dispatched` on success, the failure's text as the error otherwise.
    QCoro::Task<> dispatch(TransferDispatchForm form);

signals:
    void changed();
    void dispatched(const StockTransferRecord& transfer);

private:
    void setError(std::optional<QString> error);

    Services services_;
    std::optional<BranchRecord> origin_;
    std::vector<BranchRecord> branches_;
    CatalogueRows catalogue_;
    std::vector<TransferLineDraft> lines_;
    std::optional<QString> error_;
    FieldErrors fieldErrors_;
    bool submitting_ = false;
    Subscription branchesFeed_;
    Subscription catalogueFeed_;
};

}  // namespace quillo
