#pragma once

#include <qcoro/qcorotask.h>
#include <QFrame>

#include <memory>

class QLabel;
class QPushButton;

namespace quillo {

class CheckoutHeaderViewModel;
class UrlOpener;

// The notice of a newer program version above the product search, with its download and
// dismiss buttons; it follows the header's view model.
class UpdateBanner : public QFrame {
    Q_OBJECT
public:
    UpdateBanner(CheckoutHeaderViewModel& model, std::shared_ptr<UrlOpener> opener,
                 QWidget* parent = nullptr);

private:
    void render();
    QCoro::Task<> openDownload();

    CheckoutHeaderViewModel& model_;
    std::shared_ptr<UrlOpener> opener_;
    QLabel* title_;
    QPushButton* download_;
};

}  // namespace quillo
