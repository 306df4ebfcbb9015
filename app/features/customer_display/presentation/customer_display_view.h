#pragma once

#include "features/customer_display/domain/customer_display_state.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace quillo {

class FittedTextLabel;

// The customer's screen for one state: the welcome, the running sale or the thank-you.
class CustomerDisplayView : public QWidget {
    Q_OBJECT

public:
    // From this width on the line list and the totals stand side by side.
    static constexpr int kSideBySideWidth = 900;

    explicit CustomerDisplayView(QWidget* parent = nullptr);

    void setState(const CustomerDisplayState& state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildWelcome();
    QWidget* buildSale();
    QWidget* buildThanks();
    void showSale(const CustomerDisplayState& state);
    void arrangeSale();

    QStackedWidget* pages_ = nullptr;
    QWidget* welcome_ = nullptr;
    QLabel* welcomeTitle_ = nullptr;
    QWidget* sale_ = nullptr;
    QBoxLayout* saleLayout_ = nullptr;
    QWidget* lineList_ = nullptr;
    QVBoxLayout* lineRows_ = nullptr;
    QWidget* totals_ = nullptr;
    QVBoxLayout* totalRows_ = nullptr;
    FittedTextLabel* totalValue_ = nullptr;
    QWidget* thanks_ = nullptr;
    QLabel* thanksTitle_ = nullptr;
    QLabel* thanksTotal_ = nullptr;
    QLabel* thanksInvitation_ = nullptr;
};

}  // namespace quillo
