/*
 * Checks that HostWindow waits for a first painted frame before showing itself. A PaintProbe child
 * records the window's visibility at its first paint, and the test pumps events until the window
 * appears.
 */
#include "host_window.h"

#include "support/await.h"

#include <gtest/gtest.h>
#include <QPaintEvent>

namespace quillo::host {
namespace {

// Notes whether its window was already on screen when it first painted.
class PaintProbe : public QWidget {
public:
    using QWidget::QWidget;
    std::optional<bool> windowVisibleAtFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        // Only the first paint is recorded, so repaints after the window shows cannot overwrite
        // the answer.
        if (!windowVisibleAtFirstPaint) windowVisibleAtFirstPaint = window()->isVisible();
    }
};

TEST(HostWindow, IsShownOnlyAfterItsFirstFrameHasBeenPainted) {
    HostWindow window;
    auto* probe = new PaintProbe(&window);
    probe->resize(100, 100);

    window.showAfterFirstFrame();
    EXPECT_FALSE(window.isVisible());

    test::pumpUntil([&] { return window.isVisible(); });
    ASSERT_TRUE(probe->windowVisibleAtFirstPaint.has_value());
    EXPECT_FALSE(*probe->windowVisibleAtFirstPaint);
}

}  // namespace
}  // namespace quillo::host
