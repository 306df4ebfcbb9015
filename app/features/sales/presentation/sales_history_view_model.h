#pragma once

#include "core/database/rows.h"
#include "features/returns/domain/return_record.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quillo {

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;
class ReturnsRepository;
class SalesRepository;

// The rules of the sales history: both live lists, the three figures over every sale and the
// texts of the sale cards and return rows. The lists are not bounded: the figures are the whole
// store's.
class SalesHistoryViewModel : public QObject {
    Q_OBJECT
public:
    struct Figures {
        QString totalRevenue;
        QString transactions;
        QString averageBasket;
        QString heading;
    };

    SalesHistoryViewModel(SalesRepository& sales, ReturnsRepository& returns,
                          std::optional<QString> openShiftId, std::optional<QString> staffName,
                          bool showProcessReturn, QObject* parent = nullptr);
    ~SalesHistoryViewModel() override;

    SalesRepository& salesRepository() const { return sales_; }
    ReturnsRepository& returnsRepository() const { return returns_; }
    const std::optional<QString>& openShiftId() const { return openShiftId_; }
    const std::optional<QString>& staffName() const { return staffName_; }
    bool showProcessReturn() const { return showProcessReturn_; }

    LiveListModel<Sale>* sales() const { return saleRows_; }
    LiveListModel<ReturnRecord>* returns() const { return returnRows_; }
    const Figures& figures() const { return figures_; }

    // Starts following both lists: when the screen is built, and again for "Try again".
    void start();

    static Figures figuresOf(const std::vector<Sale>& sales);
    // Texts of one sale card.
    static QString paymentTag(const Sale& sale);
    static std::optional<QString> customerTag(const Sale& sale);
    static QString completedText(const Sale& sale);
    // The line under a return's number: its receipt, customer and time.
    static QString returnDetail(const ReturnRecord& record);

signals:
    void changed();

private:
    SalesRepository& sales_;
    ReturnsRepository& returns_;
    std::optional<QString> openShiftId_;
    std::optional<QString> staffName_;
    bool showProcessReturn_;
    LiveListModel<Sale>* saleRows_;
    LiveListModel<ReturnRecord>* returnRows_;
    Figures figures_;
};

}  // namespace quillo
