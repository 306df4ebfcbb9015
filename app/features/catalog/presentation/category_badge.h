#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

class QPainter;

namespace quillo {

// A category's round badge: a tinted disc with a tag glyph in the category's colour. The
// categories list paints it into its rows; dialogs show it as a widget.
class CategoryBadge : public QWidget {
    Q_OBJECT
public:
    explicit CategoryBadge(int diameter, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {diameter_, diameter_}; }

    static void paint(QPainter& painter, const QRect& box, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
    QColor color_;
};

}  // namespace quillo
