#pragma once

#include <QProxyStyle>

namespace quillo {

// The controls the style sheet cannot draw without image files: check-box and radio indicators
// and the arrows of drop-downs and spin boxes, drawn in the theme's colours over Fusion.
class ThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace quillo
