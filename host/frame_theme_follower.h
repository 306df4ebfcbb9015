#pragma once

#include "color_scheme_reader.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillo::host {

// Keeps a window's frame in the desktop's light or dark scheme: applies the preference once it
// is read, again on every announced change, and again on each new native window, which starts
// with the default frame. Until a preference is read the frame is left alone.
class FrameThemeFollower : public QObject {
    Q_OBJECT

public:
    using Apply = std::function<void(QWidget& window, ColorScheme scheme)>;

    // Lives as a child of the window and asks the reader at once.
    FrameThemeFollower(QWidget& window, std::unique_ptr<ColorSchemeReader> reader, Apply apply);

    std::optional<ColorScheme> scheme() const { return scheme_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSchemeRead(ColorScheme scheme);
    void applyToNativeWindow();

    QWidget& window_;
    Apply apply_;
    std::optional<ColorScheme> scheme_;
};

}  // namespace quillo::host
