#pragma once

#include "core/database/rows.h"
#include "features/checkout/domain/payment_line.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quillo {

// What the split dialog hands back: the tenders in the order cash, card, transfer, credit.
struct SplitPaymentResult {
    std::vector<PaymentLine> lines;

    friend bool operator==(const SplitPaymentResult&, const SplitPaymentResult&) = default;
};

// The rules of the split dialog: the total due spread over cash, card, bank transfer and the
// attached customer's credit. Amounts live only as the fields' text and are read at every use,
// so the figures follow each keystroke.
class SplitPaymentViewModel : public QObject {
    Q_OBJECT
public:
    enum class Tender { Cash, Card, Transfer, Credit };
    enum class Status { Ready, Overallocated, Remaining };
    static constexpr std::array<Tender, 4> kTenders{Tender::Cash, Tender::Card, Tender::Transfer,
                                                    Tender::Credit};

    static inline const QString kNoCustomerHint =
        QStringLiteral("Select a customer at checkout to enable credit");
    static inline const QString kCreditExhaustedHint =
        QStringLiteral("Customer has reached their maximum credit limit");

    SplitPaymentViewModel(std::optional<Customer> customer, qint64 totalKobo,
                          QObject* parent = nullptr);

    // A typed amount in kobo: commas dropped, blank or unreadable text is 0, rounded to the kobo
    // with halves away from zero.
    static qint64 toKobo(const QString& text);
    // The amount as Fill Rest writes it: whole naira bare, otherwise two decimals; no separators.
    static QString fillText(qint64 kobo);
    static QString label(Tender tender);

    const std::optional<Customer>& customer() const { return customer_; }
    qint64 totalKobo() const { return totalKobo_; }

    QString text(Tender tender) const { return texts_[index(tender)]; }
    void setText(Tender tender, const QString& text);
    QString reference() const { return reference_; }
    void setReference(const QString& reference);

    qint64 kobo(Tender tender) const { return toKobo(text(tender)); }
    qint64 allocatedKobo() const;
    qint64 remainingKobo() const { return totalKobo_ - allocatedKobo(); }
    qint64 availableCreditKobo() const;

    bool isEnabled(Tender tender) const;
    // The red hint under a disabled row; empty for an enabled one.
    QString disabledHint(Tender tender) const;
    // The reference field shows only while some amount is being transferred.
    bool showsReference() const { return kobo(Tender::Transfer) > 0; }

    Status status() const;
    QString statusText() const;
    QString allocatedText() const;
    bool canComplete() const { return allocatedKobo() == totalKobo_; }

    // The row takes what the other rows leave of the total, never below 0 and, for credit, never
    // above the available credit.
    void fillRest(Tender tender);
    // The tenders to hand back, or none with error() set when the allocation cannot be taken.
    std::optional<SplitPaymentResult> submit();
    QString error() const { return error_; }

signals:
    void changed();

private:
    static std::size_t index(Tender tender) { return static_cast<std::size_t>(tender); }

    std::optional<Customer> customer_;
    qint64 totalKobo_;
    std::array<QString, 4> texts_;
    QString reference_;
    QString error_;
};

}  // namespace quillo
