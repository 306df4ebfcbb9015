/*
 * Tests DialogHost, which stacks modal dialog routes over its child screen and hands each caller a
 * future for the dialog's result. A dialog is built by a function that receives a DialogResult
 * handle; completing or dismissing that handle settles the future once and removes the route. The
 * fixture puts a host over a search-field screen in an 800 by 600 window and gives the field
 * focus. The tests check placement, focus, barrier and Escape dismissal, Enter, stacking, host
 * lookup, and how a panel is measured and placed when text grows or room is left for a message
 * bar.
 */
#include "core/widgets/dialog_host.h"

#include "support/await.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A small dialog: a field and an OK button that hands back the field's text.
QWidget* nameDialog(DialogResult<QString> result) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("nameDialog"));
    box->setFixedSize(240, 120);
    auto* layout = new QVBoxLayout(box);
    auto* field = new QLineEdit(box);
    field->setObjectName(QStringLiteral("nameField"));
    auto* ok = new QPushButton(QStringLiteral("OK"), box);
    ok->setObjectName(QStringLiteral("okButton"));
    QObject::connect(ok, &QPushButton::clicked, box,
                     [result, field] { result.complete(field->text()); });
    layout->addWidget(field);
    layout->addWidget(ok);
    return box;
}

class DialogHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = new DialogHost(&window);
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        search = new QLineEdit(screen);
        layout->addWidget(search);
        host->setChild(screen);
        window.resize(800, 600);
        // The window and the host get the same size, so the route fills 800 by 600 and the
        // placement figures below follow from it.
        host->resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Focus starts in the search field so the tests can see it move into a dialog and come
        // back.
        search->setFocus();
    }

    QFuture<std::optional<QString>> open(DialogHost::Options options) {
        // nameDialog serves as the builder; show passes it a fresh result handle.
        return host->show<QString>(&nameDialog, options);
    }

    // Clicks land on the top route itself, so a point outside the panel hits its barrier.
    void clickAt(QPoint pos) { QTest::mouseClick(host->topRoute(), Qt::LeftButton, {}, pos); }

    QWidget window;
    DialogHost* host;
    QLineEdit* search;
};

}  // namespace

TEST_F(DialogHostTest, ShowsTheDialogCentredWithTheFocusInsideAndResolvesWithItsValue) {
    auto future = open({.barrierDismissible = false});
    // show returns at once with an unfinished future; the answer arrives later through events.
    EXPECT_FALSE(future.isFinished()) << "showing never waits for the dialog";
    ASSERT_EQ(host->routes().size(), 1);
    DialogRoute* route = host->topRoute();
    EXPECT_EQ(route->geometry(), host->rect());
    QWidget* box = route->content();
    EXPECT_EQ(box->geometry().center(), host->rect().center());
    auto* field = box->findChild<QLineEdit*>(QStringLiteral("nameField"));
    EXPECT_EQ(QApplication::focusWidget(), field);

    QTest::keyClicks(field, QStringLiteral("Ada"));
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_EQ(await(future), QStringLiteral("Ada"));
    EXPECT_EQ(future.resultCount(), 1);
    EXPECT_TRUE(host->routes().isEmpty());
    // After the route closes, focus returns to the widget that had it before the dialog opened.
    EXPECT_EQ(QApplication::focusWidget(), search) << "the focus goes back where it was";
}

TEST_F(DialogHostTest, ADismissibleDialogClosesOnAClickOutsideButNotInside) {
    auto future = open({.barrierDismissible = true});
    // A click inside the panel must not count as a barrier click.
    clickAt(host->topRoute()->content()->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(future.isFinished());

    clickAt(QPoint(5, 5));
    EXPECT_EQ(await(future), std::nullopt);
    EXPECT_TRUE(host->routes().isEmpty());
}

TEST_F(DialogHostTest, ANonDismissibleDialogStaysOnAClickOutside) {
    auto future = open({.barrierDismissible = false});
    clickAt(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(future.isFinished());
    EXPECT_EQ(host->routes().size(), 1);
}

TEST_F(DialogHostTest, TheFutureResolvesOnceWhateverHappensAfterwards) {
    std::optional<DialogResult<QString>> handle;
    auto future = host->show<QString>([&](DialogResult<QString> result) {
        handle = result;
        return nameDialog(result);
    });
    // Only the first completion counts; the second and the dismiss have no effect, and the handle
    // is closed afterwards.
    handle->complete(QStringLiteral("first"));
    handle->complete(QStringLiteral("second"));
    handle->dismiss();
    EXPECT_FALSE(handle->isOpen());
    EXPECT_EQ(await(future), QStringLiteral("first"));
    EXPECT_EQ(future.resultCount(), 1);
}

TEST_F(DialogHostTest, DialogsStackAndAHostThatGoesAwaySettlesEveryCaller) {
    auto lower = open({.barrierDismissible = true});
    auto upper = open({.barrierDismissible = true});
    ASSERT_EQ(host->routes().size(), 2);
    // The newest dialog is the last route and the one on top; a barrier click closes only it.
    EXPECT_EQ(host->topRoute(), host->routes().last());

    clickAt(QPoint(5, 5));
    EXPECT_EQ(await(upper), std::nullopt);
    EXPECT_FALSE(lower.isFinished());
    EXPECT_EQ(host->routes().size(), 1);

    // Deleting the host settles every open future, here the lower one, with nullopt.
    delete host;
    EXPECT_TRUE(lower.isFinished());
    EXPECT_EQ(lower.result(), std::nullopt);
}

TEST_F(DialogHostTest, ScreensFindTheirHost) {
    auto* deep = new QWidget(search);
    // Lookup walks up from any descendant of the host's child; the window above the host has no
    // host.
    EXPECT_EQ(DialogHost::of(deep), host);
    EXPECT_EQ(DialogHost::of(&window), nullptr);
}

TEST_F(DialogHostTest, EscapeDismissesOnlyWhatTheBarrierWouldDismiss) {
    auto fixed = open({.barrierDismissible = false});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(fixed.isFinished()) << "a dialog that must be answered stays";

    // With default options Escape closes the dialog, while the fixed one beneath stays, leaving
    // one route.
    auto loose = open({});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(loose.isFinished());
    EXPECT_EQ(loose.result(), std::nullopt);
    EXPECT_EQ(host->routes().size(), 1);
}

TEST_F(DialogHostTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    auto typed = open({});
    auto* field = host->topRoute()->findChild<QLineEdit*>(QStringLiteral("nameField"));
    // Marking OK as default lets Return in the field press it.
    host->topRoute()->findChild<QPushButton*>(QStringLiteral("okButton"))->setDefault(true);
    QTest::keyClicks(field, QStringLiteral("Ada"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(typed.isFinished());
    EXPECT_EQ(typed.result(), QStringLiteral("Ada"));

    // Without a default button, Enter in the field does nothing; on a focused button it presses it.
    auto plain = open({});
    auto* plainField = host->topRoute()->findChild<QLineEdit*>(QStringLiteral("nameField"));
    QTest::keyClick(plainField, Qt::Key_Enter);
    EXPECT_FALSE(plain.isFinished());
    auto* ok = host->topRoute()->findChild<QPushButton*>(QStringLiteral("okButton"));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Enter);
    ASSERT_TRUE(plain.isFinished());
    // The field was left empty, so the result is an empty string rather than nullopt.
    EXPECT_EQ(plain.result(), QString());
}

TEST_F(DialogHostTest, AFixedWidthPanelWithLongTextIsMeasuredAtItsWidthAndCentred) {
    const QString longText = QStringLiteral(
        "This will restore all store profile, tax, receipt and checkout settings to their "
        "defaults. Products, customers and sales are kept. Are you sure you want to proceed? ");
    QLabel* body = nullptr;
    QFuture<std::optional<QString>> shown =
        host->show<QString>([&](DialogResult<QString>) -> QWidget* {
            auto* panel = new QWidget;
            panel->setFixedWidth(440);
            auto* layout = new QVBoxLayout(panel);
            body = new QLabel(longText + longText, panel);
            body->setWordWrap(true);
            layout->addWidget(body);
            return panel;
        });
    QWidget* panel = host->topRoute()->content();
    const auto centred = [&] {
        const QRect box = panel->geometry();
        const QRect area = host->topRoute()->rect();
        EXPECT_EQ(box.width(), 440);
        // Comparing left-plus-right sums avoids halving: a difference of at most 4 means the
        // centres differ by at most 2 px, and the same holds for top and bottom.
        EXPECT_LE(qAbs((box.left() + box.right()) - (area.left() + area.right())), 2 * 2);
        EXPECT_LE(qAbs((box.top() + box.bottom()) - (area.top() + area.bottom())), 2 * 2);
        // The label is at least as tall as its wrapped text needs at its width, so no line is cut
        // off.
        EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    };
    centred();

    // More text: the panel is measured and centred again.
    body->setText(longText + longText + longText);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A second pass handles any layout request posted while the first was handled, before
    // measuring.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    centred();
    host->topRoute()->dismiss();
}

namespace {

// A scrolling body that would take more height than any window has, as a long list does.
class LongBody : public QScrollArea {
public:
    // 900 px is taller than the 600 px window, so the panel is held to the height the host allows.
    QSize sizeHint() const override { return {360, 900}; }
};

}  // namespace

// Room left for a message bar comes out of the scrolling body alone: wrapped text keeps its
// lines however much room is asked, the dialog stays centred, and it grows back when told 0.
TEST_F(DialogHostTest, ADialogLeavingRoomGivesUpOnlyItsScrollingBodysHeight) {
    QLabel* notice = nullptr;
    QWidget* body = nullptr;
    host->show<QString>([&](DialogResult<QString>) -> QWidget* {
        auto* panel = new QWidget;
        panel->setFixedWidth(400);
        auto* layout = new QVBoxLayout(panel);
        notice = new QLabel(QStringLiteral("1 event cannot be sent and is set aside: The event's "
                                           "data is not valid JSON. It stays in the outbox until "
                                           "a restored backup or support removes it."),
                            panel);
        notice->setWordWrap(true);
        layout->addWidget(notice);
        body = new LongBody;
        layout->addWidget(body, 1);
        return panel;
    });
    DialogRoute* route = host->topRoute();
    QWidget* panel = route->content();
    // 600 minus a 24 px margin above and below gives 552.
    ASSERT_EQ(panel->height(), 600 - 2 * 24) << "as tall as the window lets it be";

    struct Case {
        int edge;
        int height;  // 0: as small as the layout lets it be
    };
    // Room of 80 px at top and bottom leaves 600 - 160 = 440. Room of 290 px would leave 20, below
    // what the layout needs, so the panel keeps its minimum height. Room of 0 restores 552.
    for (const Case c : {Case{80, 600 - 2 * 80}, Case{290, 0}, Case{0, 600 - 2 * 24}}) {
        SCOPED_TRACE(c.edge);
        route->leaveRoom(c.edge);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The panel's place must match what the route itself computes for the same room.
        EXPECT_EQ(panel->geometry(), route->placementLeaving(c.edge));
        if (c.height > 0)
            EXPECT_EQ(panel->height(), c.height);
        else
            EXPECT_EQ(panel->height(), panel->layout()->totalMinimumHeightForWidth(400));
        EXPECT_LE(qAbs(panel->y() - (600 - panel->y() - panel->height())), 1) << "centred";
        // The wrapped notice keeps all its lines; only the scrolling body shrinks, and never to
        // nothing.
        EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
        EXPECT_GT(body->height(), 0);
    }
    route->dismiss();
}
