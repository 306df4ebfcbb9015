#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quillo {

class ReceiptPreviewSlip;
class SettingsScreenViewModel;

// "Live Receipt Preview": the paper width, a "Test Print" of the sample receipt on the printer
// on the form, and the sample receipt itself, which follows every edit of the form.
class ReceiptPreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPreviewPane(SettingsScreenViewModel* model, QWidget* parent = nullptr);

    ReceiptPreviewSlip* slip() const { return slip_; }

private:
    void follow();
    QCoro::Task<> testPrint();

    SettingsScreenViewModel* model_;
    QLabel* paper_;
    QPushButton* testPrint_;
    ReceiptPreviewSlip* slip_;
};

}  // namespace quillo
