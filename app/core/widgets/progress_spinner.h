#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillo {

// An indeterminate circular progress indicator: an arc that turns while the widget is visible.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int diameter = 36, qreal strokeWidth = 4, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override { return QSize(diameter_, diameter_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    qreal strokeWidth_;
    QColor color_;
    int angle_ = 0;
    QVariantAnimation* turn_;
};

}  // namespace quillo
