/*
 * Exercises PageNavigator, which stacks pages over a root widget set by the fixture. push returns
 * a QFuture<void> that finishes when the page closes. isTopmost and isShown answer for any widget
 * inside a page, and closing a page also closes every page above it. Dialogs shown through the
 * fixture's dialog host count as lying above the pages, and closeAboveRoot ends both pages and
 * dialogs. A coroutine on a page checks, after each wait, that its page still exists and is still
 * shown before it does any work.
 */
#include "core/widgets/page_navigator.h"

#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/page_frame.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <qcoro/qcorofuture.h>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

// Builds a bare page holding one label named "pageText", so tests can pick out a widget that sits
// inside the page and not the page itself.
QWidget* labelled(const QString& text) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("pageText"));
    layout->addWidget(label);
    return page;
}

// A page whose continuation after a wait must not touch anything once the page has gone.
class WaitingPage : public PageFrame {
public:
    WaitingPage() : PageFrame(QStringLiteral("Waiting")) {}

    // The QPointer becomes null if the page is deleted during the wait. The isShown check stops
    // the work when the page is closed but not yet deleted.
    QCoro::Task<> saveAfter(QFuture<void> answer) {
        QPointer<WaitingPage> self(this);
        co_await answer;
        if (!self || !PageNavigator::of(this)->isShown(this)) co_return;
        ++*saves;
    }
    // The counter is shared, so a test can still read it after the navigator has deleted the page.
    std::shared_ptr<int> saves = std::make_shared<int>(0);
};

class PageNavigatorTest : public ScreenFixture {
protected:
    PageNavigatorTest() { showRoot(labelled(QStringLiteral("Selling screen"))); }
    // The fixture's root ("Selling screen") stays at the bottom of the stack.
    QWidget* home() { return navigator().root(); }
};

}  // namespace

TEST_F(PageNavigatorTest, APushedPageShowsOverTheRootAndItsFutureEndsWhenItCloses) {
    QSignalSpy topChanges(&navigator(), &PageNavigator::topChanged);
    auto* page = new PageFrame(QStringLiteral("Customers"), labelled(QStringLiteral("Body")));
    auto* add = new QPushButton(QStringLiteral("Add Customer"));
    add->setProperty("variant", "filled");
    page->addAction(add);
    QFuture<void> closed = navigator().push(page);
    settle();

    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(home()->isVisible());
    EXPECT_TRUE(navigator().isTopmost(page));
    // The button is a child of the page, and isTopmost walks up from it to the page.
    EXPECT_TRUE(navigator().isTopmost(add)) << "any widget inside the page answers for it";
    EXPECT_FALSE(navigator().isTopmost(home()));
    // The root is hidden but still counts as shown, so isShown means "in the stack and not closed"
    // and not "visible".
    EXPECT_TRUE(navigator().isShown(home()));
    EXPECT_EQ(topChanges.count(), 1);
    screenshot(QStringLiteral("page_frame"), QStringLiteral("with-actions"));
    resizeWindow(1024, 600);
    // At a 1024 by 600 window, the app bar stretches at least across the full width.
    EXPECT_GE(page->findChild<QWidget*>(QStringLiteral("appBar"))->width(), 1024);
    screenshot(QStringLiteral("page_frame"), QStringLiteral("small-screen"));

    ASSERT_TRUE(click(page, QStringLiteral("pageBackButton")));
    // The future is already finished right after the click, with no settle, so closing finishes it
    // at once.
    EXPECT_TRUE(closed.isFinished());
    EXPECT_FALSE(navigator().isShown(page));
    EXPECT_TRUE(navigator().isTopmost(home()));
    EXPECT_TRUE(home()->isVisible());
    EXPECT_EQ(topChanges.count(), 2);
    settle();
    // pages() is read only after settle, so the check holds even if the closed page leaves the
    // list through posted events.
    EXPECT_TRUE(navigator().pages().isEmpty());
}

TEST_F(PageNavigatorTest, ClosingAPageClosesThoseAboveItTopmostFirst) {
    QStringList order;
    QWidget* lower = labelled(QStringLiteral("Reports"));
    QWidget* upper = labelled(QStringLiteral("Receipt"));
    // Each continuation records its page's name when that page's future finishes, which shows the
    // order in which the pages closed.
    navigator().push(lower).then([&] { order << QStringLiteral("lower"); });
    navigator().push(upper).then([&] { order << QStringLiteral("upper"); });
    EXPECT_FALSE(navigator().isTopmost(lower));

    // Closing through a label inside the lower page also closes the upper page, and upper finishes
    // first.
    navigator().close(lower->findChild<QLabel*>(QStringLiteral("pageText")));
    EXPECT_EQ(order, (QStringList{QStringLiteral("upper"), QStringLiteral("lower")}));
    EXPECT_TRUE(navigator().isTopmost(home()));

    navigator().close(home());
    // Neither close(root) nor back() with only the root left has any effect.
    navigator().back();
    EXPECT_TRUE(navigator().isShown(home())) << "the root never closes";
}

TEST_F(PageNavigatorTest, ADialogOverAPageKeepsItShownButNotTopmost) {
    QWidget* page = labelled(QStringLiteral("Settings"));
    navigator().push(page);
    QSignalSpy topChanges(&navigator(), &PageNavigator::topChanged);
    QFuture<bool> answer =
        ConfirmDialog::show(&dialogs(), QStringLiteral("Discard changes?"),
                            QStringLiteral("Your edits will be lost."), QStringLiteral("Discard"));
    EXPECT_TRUE(navigator().isShown(page));
    EXPECT_FALSE(navigator().isTopmost(page));
    // Showing the dialog counts as one top change, even though no page was pushed.
    EXPECT_EQ(topChanges.count(), 1);
    ASSERT_TRUE(click(dialogs().topRoute(), QStringLiteral("cancelButton")));
    EXPECT_TRUE(navigator().isTopmost(page));
    EXPECT_EQ(topChanges.count(), 2);
    // Cancel makes the confirm future answer false.
    EXPECT_FALSE(await(answer));
}

TEST_F(PageNavigatorTest, CloseAboveRootClosesEveryPageAndDialog) {
    QFuture<void> first = navigator().push(labelled(QStringLiteral("Catalogue")));
    QFuture<void> second = navigator().push(labelled(QStringLiteral("Import")));
    // The picker cannot be dismissed by its barrier, but closeAboveRoot still ends it with
    // nullopt.
    QFuture<std::optional<int>> picker =
        dialogs().show<int>([](DialogResult<int>) { return labelled(QStringLiteral("Pick")); },
                            {.barrierDismissible = false});
    QFuture<bool> confirm =
        ConfirmDialog::show(&dialogs(), QStringLiteral("Delete?"), QStringLiteral("For good."),
                            QStringLiteral("Delete"), {}, true);

    navigator().closeAboveRoot();
    // Both page futures finish inside the closeAboveRoot call, before any settle.
    EXPECT_TRUE(first.isFinished() && second.isFinished());
    ASSERT_TRUE(picker.isFinished());
    EXPECT_EQ(picker.result(), std::nullopt) << "even a dialog that must be answered goes";
    EXPECT_FALSE(await(confirm));
    EXPECT_TRUE(dialogs().routes().isEmpty());
    EXPECT_TRUE(navigator().pages().isEmpty());
    EXPECT_TRUE(navigator().isTopmost(home()));
}

TEST_F(PageNavigatorTest, AContinuationAfterItsPageClosedChangesNothing) {
    auto* page = new WaitingPage;
    navigator().push(page);
    std::shared_ptr<int> saves = page->saves;

    QPromise<void> answer;
    answer.start();
    // The coroutine is waiting on the promise when back() closes the page. Once the promise
    // finishes and events settle, the guard stops the increment.
    page->saveAfter(answer.future());
    navigator().back();
    answer.finish();
    settle();
    EXPECT_EQ(*saves, 0);

    // The same continuation on a page still shown does its work.
    auto* shown = new WaitingPage;
    navigator().push(shown);
    QPromise<void> second;
    second.start();
    shown->saveAfter(second.future());
    second.finish();
    settle();
    // The page is still shown when the wait ends, so the count goes from 0 to 1.
    EXPECT_EQ(*shown->saves, 1);
}

TEST_F(PageNavigatorTest, AwaitersLearnThePageWentWithTheWindow) {
    QFuture<void> closed;
    {
        // A navigator of its own on the stack, apart from the fixture's, so its destructor runs at
        // the closing brace.
        PageNavigator navigator;
        navigator.setRoot(labelled(QStringLiteral("Home")));
        closed = navigator.push(labelled(QStringLiteral("Page")));
    }
    // Destroying the navigator finishes the futures of the pages it still held, so no awaiter is
    // left waiting.
    EXPECT_TRUE(closed.isFinished());
}
