/*
 * Holds the dispatch dialog's state: the origin branch, the live branch and catalogue lists, the
 * draft lines and the errors. It also turns a filled form into a CreateTransferCommand for the
 * repository. start() reads the origin first and only then subscribes to the branch and catalogue
 * feeds, and every state change emits changed, which the dialog answers by redrawing. dispatch()
 * validates synchronously before its first wait and ignores calls while a dispatch is in flight.
 */
#include "features/transfers/presentation/create_transfer_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/domain/typed_count.h"
#include "features/catalog/application/product_repository.h"
#include "features/transfers/application/transfers_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

namespace {

// Empty or whitespace-only text becomes no value, so blank optional fields are stored as absent.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

CreateTransferViewModel::CreateTransferViewModel(Services services, QObject* parent)
    : QObject(parent), services_(services) {}

QCoro::Task<> CreateTransferViewModel::start() {
    // The guard lets each resumption return without touching members if the view model was deleted
    // while it waited.
    QPointer<CreateTransferViewModel> self(this);
    try {
        auto reading = services_.transfers.getCurrentBranch();
        BranchRecord origin = co_await reading;
        if (!self) co_return;
        origin_ = std::move(origin);
    } catch (const std::exception& error) {
        // When the origin cannot be read, the feeds are never opened, so destinations and products
        // stay empty and only the error shows.
        qCWarning(lcQuillo) << "dispatch origin not read:" << error.what();
        if (!self) co_return;
        setError(staffTextOf(error));
        co_return;
    }
    // Builds one error handler per feed. Each handler tags the log with the feed's name and turns
    // the exception into staff-facing text.
    auto failed = [this](const char* what) {
        return [this, what](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                qCWarning(lcQuillo) << what << "not read:" << e.what();
                setError(staffTextOf(e));
            }
        };
    };
    branchesFeed_ = services_.transfers.watchBranches().listen(
        this,
        [this](const std::vector<BranchRecord>& branches) {
            branches_ = branches;
            emit changed();
        },
        failed("branch list"));
    catalogueFeed_ = services_.products.watchCatalogue().listen(
        this,
        [this](const CatalogueRows& products) {
            catalogue_ = products;
            emit changed();
        },
        failed("catalogue"));
    // A single changed after both subscriptions lets the dialog show the origin even before either
    // feed has delivered.
    emit changed();
}

// Lists every branch except the origin. Before the origin is known, all branches are listed.
std::vector<BranchRecord> CreateTransferViewModel::destinations() const {
    std::vector<BranchRecord> shown;
    for (const BranchRecord& branch : branches_)
        if (!origin_ || branch.id != origin_->id) shown.push_back(branch);
    return shown;
}

QString CreateTransferViewModel::destinationLabel(const BranchRecord& branch) {
    return branch.name + QStringLiteral(" (") + branch.code + QStringLiteral(")");
}

std::vector<CatalogProduct> CreateTransferViewModel::offeredProducts() const {
    std::vector<CatalogProduct> shown;
    for (const CatalogProduct& product : catalogue_)
        if (product.stockOnHand > 0) shown.push_back(product);
    return shown;
}

QString CreateTransferViewModel::productLabel(const CatalogProduct& product) {
    return product.name + QStringLiteral(" (Stock: ") + QString::number(product.stockOnHand) +
           QStringLiteral(")");
}

bool CreateTransferViewModel::addLine(const CatalogProduct& product, const QString& quantityText) {
    // Text that cannot be parsed counts as 0 and so fails the positive check.
    const qint64 quantity = typedCount(quantityText).value_or(0);
    if (quantity <= 0) {
        setError(kQuantityNotPositive);
        return false;
    }
    if (product.stockOnHand < quantity) {
        setError(QStringLiteral("Cannot transfer ") + QString::number(quantity) +
                 QStringLiteral(" units. Only ") + QString::number(product.stockOnHand) +
                 QStringLiteral(" available."));
        return false;
    }
    auto line = std::find_if(lines_.begin(), lines_.end(), [&](const TransferLineDraft& draft) {
        return draft.product.id == product.id;
    });
    // A product already in the shipment has the new quantity added to its line, and the sum is
    // checked against stock. For example, 6 on the line plus 5 more, with 10 in stock, gives 11
    // and is refused, leaving the line at 6.
    if (line != lines_.end()) {
        const qint64 sum = line->quantity + quantity;
        if (sum > product.stockOnHand) {
            setError(QStringLiteral("Total quantity (") + QString::number(sum) +
                     QStringLiteral(") exceeds available stock (") +
                     QString::number(product.stockOnHand) + QStringLiteral(")."));
            return false;
        }
        line->quantity = sum;
    } else {
        lines_.push_back({product, quantity});
    }
    error_.reset();
    emit changed();
    return true;
}

void CreateTransferViewModel::removeLine(int index) {
    if (index < 0 || index >= int(lines_.size())) return;
    lines_.erase(lines_.begin() + index);
    emit changed();
}

qint64 CreateTransferViewModel::totalKobo() const {
    qint64 total = 0;
    for (const TransferLineDraft& line : lines_) total += line.totalKobo();
    return total;
}

CreateTransferViewModel::FieldErrors CreateTransferViewModel::validate(
    const TransferDispatchForm& form) {
    FieldErrors errors;
    if (!form.destination) errors.destination = kDestinationRequired;
    if (form.dispatchedBy.trimmed().isEmpty()) errors.dispatchedBy = kDispatcherRequired;
    return errors;
}

std::optional<CreateTransferCommand> CreateTransferViewModel::command(
    const TransferDispatchForm& form) {
    // Field errors are replaced on every attempt, so a passing form clears the previous messages.
    fieldErrors_ = validate(form);
    // A missing origin stops the dispatch without a message of its own.
    if (fieldErrors_.any() || !origin_) {
        emit changed();
        return std::nullopt;
    }
    // Lines are checked only after the fields pass, so the no-lines error never shows beside field
    // errors.
    if (lines_.empty()) {
        setError(kNoLines);
        return std::nullopt;
    }
    CreateTransferCommand command{.sourceBranchId = origin_->id,
                                  .sourceBranchName = origin_->name,
                                  .destinationBranchId = form.destination->id,
                                  .destinationBranchName = form.destination->name,
                                  .lines = {},
                                  .courierOrDriver = trimmedOrNone(form.driver),
                                  .vehicleNumber = trimmedOrNone(form.vehicle),
                                  .notes = trimmedOrNone(form.notes),
                                  .dispatchedBy = form.dispatchedBy.trimmed()};
    // Requested and dispatched both take the drafted quantity. The unit cost is the catalogue cost
    // price copied into the draft when the line was added.
    for (const TransferLineDraft& line : lines_) {
        command.lines.push_back({.productId = line.product.id,
                                 .productName = line.product.name,
                                 .quantityRequested = line.quantity,
                                 .quantityDispatched = line.quantity,
                                 .unitCostKobo = line.product.costPriceKobo});
    }
    return command;
}

QCoro::Task<> CreateTransferViewModel::dispatch(TransferDispatchForm form) {
    // Ignores a second call while a dispatch is still awaiting the repository.
    if (submitting_) co_return;
    std::optional<CreateTransferCommand> request = command(form);
    if (!request) co_return;
    QPointer<CreateTransferViewModel> self(this);
    // Set before the wait, so render() disables Dispatch and Cancel and any repeated call returns
    // at the guard above.
    submitting_ = true;
    setError(std::nullopt);

    std::optional<StockTransferRecord> sent;
    std::optional<QString> failure;
    try {
        auto dispatching = services_.transfers.createAndDispatchTransfer(std::move(*request));
        sent = co_await dispatching;
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "transfer not dispatched:" << error.what();
        failure = staffTextOf(error);
    }
    // If the view model was deleted during the wait, no member is touched.
    if (!self) co_return;
    submitting_ = false;
    // Sets or clears the error, emitting changed, before dispatched is emitted, so the dialog
    // redraws before the host completes with the transfer.
    setError(failure);
    if (sent) emit dispatched(*sent);
}

// Every error change emits changed, including a change to no error.
void CreateTransferViewModel::setError(std::optional<QString> error) {
    error_ = std::move(error);
    emit changed();
}

}  // namespace quillo
