#pragma once

#include "features/settings/presentation/receipt_preview_model.h"

#include <QWidget>

namespace quillo {

// The sample receipt painted on a white paper strip with a torn bottom edge, at most 380 pixels
// wide; its height follows its content.
class ReceiptPreviewSlip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 380;

    explicit ReceiptPreviewSlip(QWidget* parent = nullptr);

    void setReceipt(ReceiptPreviewModel receipt);
    const ReceiptPreviewModel& receipt() const { return receipt_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the receipt out at the width; paints it too when a painter is given. The height used.
    int layOut(QPainter* painter, int width) const;

    ReceiptPreviewModel receipt_;
};

}  // namespace quillo
