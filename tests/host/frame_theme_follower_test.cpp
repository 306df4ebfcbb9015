/*
 * Tests that FrameThemeFollower asks its reader for the colour scheme once, passes each answer to
 * the apply callback with the window's native handle, and holds an answer that comes before the
 * native window exists until winId() creates it. The fixture gives the fake reader to the follower
 * and keeps a raw pointer to drive its answers.
 */
#include "frame_theme_follower.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <vector>

namespace quillo::host {
namespace {

// Answers only when the test says so; a reader that never answers is an unreadable desktop.
class FakeColorSchemeReader : public ColorSchemeReader {
public:
    void requestScheme() override { ++requests; }
    void answer(ColorScheme scheme) { emit schemeRead(scheme); }
    int requests = 0;
};

struct FollowedWindow {
    QWidget window;
    FakeColorSchemeReader* reader = nullptr;
    std::vector<ColorScheme> applied;
    std::vector<WId> appliedTo;

    FollowedWindow() {
        auto fake = std::make_unique<FakeColorSchemeReader>();
        reader = fake.get();
        // No pointer to the follower is kept; tests see it only through the fake reader and this
        // callback.
        new FrameThemeFollower(window, std::move(fake), [this](QWidget& w, ColorScheme scheme) {
            applied.push_back(scheme);
            appliedTo.push_back(w.winId());
        });
    }
};

TEST(FrameThemeFollower, AsksOnceAndLeavesTheFrameAloneWhileThePreferenceIsUnknown) {
    FollowedWindow followed;
    // Creating the native window must not apply anything while no answer has come.
    followed.window.winId();
    EXPECT_EQ(followed.reader->requests, 1);
    EXPECT_TRUE(followed.applied.empty());
}

TEST(FrameThemeFollower, AppliesToTheExistingNativeWindowAndOnEveryChange) {
    FollowedWindow followed;
    const WId id = followed.window.winId();
    followed.reader->answer(ColorScheme::Dark);
    followed.reader->answer(ColorScheme::Light);
    EXPECT_EQ(followed.applied, (std::vector{ColorScheme::Dark, ColorScheme::Light}));
    EXPECT_EQ(followed.appliedTo, (std::vector{id, id}));
}

TEST(FrameThemeFollower, AnAnswerBeforeTheNativeWindowExistsIsAppliedWhenItIsCreated) {
    FollowedWindow followed;
    followed.reader->answer(ColorScheme::Dark);
    // No native window exists yet, so the Dark answer must wait.
    EXPECT_TRUE(followed.applied.empty());
    const WId id = followed.window.winId();
    EXPECT_EQ(followed.applied, std::vector{ColorScheme::Dark});
    EXPECT_EQ(followed.appliedTo, std::vector{id});
}

}  // namespace
}  // namespace quillo::host
