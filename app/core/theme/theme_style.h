#pragma once

#include <QProxyStyle>

namespace quillo {

// The controls the style sheet cannot draw without image files: check-box and radio indicators
// and the arrows of menus and buttons, drawn in the theme's colours over Fusion. (A drop-down's
// own arrow is a sub-control the sheet draws only from an image: it has one in the sheet.)
class ThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // A drop-down's list draws its entries through the sheet's item rules, like every other list,
    // not as the platform's menu entries.
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

}  // namespace quillo
