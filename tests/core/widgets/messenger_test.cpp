#include "core/widgets/messenger.h"
#include "core/domain/errors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "support/look_checks.h"
#include "support/screenshots.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;
using namespace std::chrono_literals;

namespace {

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override {
        messenger = new Messenger(timers, &window);
        messenger->setChild(new QWidget);
        window.resize(800, 600);
        messenger->resize(800, 600);
        window.show();
    }

    QWidget* bar() const { return messenger->findChild<QWidget*>(QStringLiteral("messageBar")); }

    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    QWidget window;
    Messenger* messenger;
};

}  // namespace

TEST_F(MessengerTest, ABarLastsFourSecondsUnlessToldOtherwise) {
    messenger->showMessage(QStringLiteral("Product saved."), MessageKind::Success);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(messenger->currentText(), QStringLiteral("Product saved."));
    EXPECT_EQ(messenger->currentKind(), MessageKind::Success);
    EXPECT_LE(bar()->geometry().bottom(), messenger->rect().bottom());
    timers->advance(3999ms);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1ms);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_FALSE(bar()->isVisible());

    messenger->showMessage(QStringLiteral("Receipt printer offline."), MessageKind::Warning, 8s);
    timers->advance(7s);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1s);
    EXPECT_FALSE(messenger->isShowing());
}

TEST_F(MessengerTest, ANewMessageReplacesTheOneShowingAndGetsItsOwnTime) {
    messenger->showMessage(QStringLiteral("first"));
    timers->advance(3s);
    messenger->showMessage(QStringLiteral("second"), MessageKind::Default);
    EXPECT_EQ(messenger->currentText(), QStringLiteral("second"));
    timers->advance(3s);
    EXPECT_TRUE(messenger->isShowing());
    timers->advance(1s);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(timers->pendingCount(), 0);
}

TEST_F(MessengerTest, FailuresShowTheirOwnTextInRed) {
    const AppTheme& theme = AppTheme::lightTheme();
    theme.applyTo(&window);
    messenger->showFailure(StateError(QStringLiteral("No open shift.")));
    EXPECT_EQ(messenger->currentText(), QStringLiteral("No open shift.")) << "no kind for staff";
    EXPECT_EQ(messenger->currentKind(), MessageKind::Error);
    // The theme draws the bar in the critical tone: its ground at the left edge, halfway down.
    const QImage shot = bar()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, shot.height() / 2), theme.barInk(Tone::critical).ground);
    messenger->hideCurrent();
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(Messenger::of(messenger->child()), messenger);
}

TEST_F(MessengerTest, AnActionBarStaysUntilDismissedOrReplacedAndNeverRunsLate) {
    int opened = 0;
    messenger->showAction(QStringLiteral("Saved labels.pdf"), QStringLiteral("Open"),
                          [&] { ++opened; });
    auto* action = messenger->findChild<QPushButton*>(QStringLiteral("messageAction"));
    auto* dismiss = messenger->findChild<QPushButton*>(QStringLiteral("messageDismiss"));
    ASSERT_TRUE(action && dismiss);
    EXPECT_TRUE(action->isVisible());
    EXPECT_EQ(action->text(), QStringLiteral("Open"));
    EXPECT_EQ(dismiss->accessibleName(), QStringLiteral("Dismiss"));
    timers->advance(60s);
    EXPECT_TRUE(messenger->isShowing());
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(opened, 0);

    // A plain message replaces the action bar, drops its action and hides its buttons.
    messenger->showAction(QStringLiteral("Saved report.pdf"), QStringLiteral("Open"),
                          [&] { ++opened; });
    messenger->showMessage(QStringLiteral("Sale completed."), MessageKind::Success);
    EXPECT_FALSE(action->isVisible());
    EXPECT_FALSE(dismiss->isVisible());
    timers->advance(4s);
    EXPECT_FALSE(messenger->isShowing());
    EXPECT_EQ(opened, 0);
}

TEST_F(MessengerTest, ABarNeverLiesOverAButtonThatCanBePressed) {
    // A charge button along the bottom of the page, where the bar would sit.
    auto* page = messenger->child();
    auto* charge = new QPushButton(QStringLiteral("Charge"), page);
    charge->setGeometry(400, 540, 380, 44);
    charge->show();
    messenger->showMessage(QStringLiteral("Scanned: Indomie"));
    EXPECT_FALSE(bar()->geometry().intersects(charge->geometry()));
    EXPECT_LT(bar()->geometry().right(), charge->geometry().left());

    // A row of buttons across the whole width: the bar rises above it.
    charge->setGeometry(0, 540, 800, 44);
    messenger->showMessage(QStringLiteral("Scanned: Indomie"));
    EXPECT_FALSE(bar()->geometry().intersects(charge->geometry()));
    EXPECT_LT(bar()->geometry().bottom(), charge->geometry().top());

    // With nothing in the way it goes back to the bottom.
    charge->hide();
    messenger->showMessage(QStringLiteral("Scanned: Milo"));
    EXPECT_GT(bar()->geometry().top(), 500);
}

TEST_F(MessengerTest, ABarKeepsClearOfADialogWhoseButtonsMoveAfterItOpened) {
    auto* host = new DialogHost;
    host->setChild(new QWidget);
    messenger->setChild(host);
    QLabel* later = nullptr;
    QPushButton* close = nullptr;
    QFuture<std::optional<bool>> shown = host->show<bool>([&](DialogResult<bool>) {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        later = new QLabel(QStringLiteral("A report that arrives after the dialog opened"));
        later->setMinimumHeight(360);
        later->hide();
        column->addWidget(later);
        close = new QPushButton(QStringLiteral("Close"));
        column->addWidget(close);
        panel->setFixedWidth(300);
        return panel;
    });
    messenger->showMessage(QStringLiteral("Register Shift closed and reconciled successfully."),
                           MessageKind::Success);
    QCoreApplication::processEvents();
    const auto closeBox = [&] {
        return QRect(close->mapTo(messenger, QPoint(0, 0)), close->size());
    };
    // The dialog grows and its button moves down, where the bar went first.
    later->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(bar()->geometry().intersects(closeBox()));
    // The window leaves room beside the dialog: the bar covers none of it.
    const QRect panel(close->parentWidget()->mapTo(messenger, QPoint(0, 0)),
                      close->parentWidget()->size());
    EXPECT_FALSE(bar()->geometry().intersects(panel));
    host->topRoute()->dismiss();
}

namespace {

// A scrolling body that would take more height than any window has, as a long list does.
class LongBody : public QScrollArea {
public:
    QSize sizeHint() const override { return {360, 900}; }
};

// A dialog as tall as the window lets it be: a heading, a body, and a footer line beside its
// button, where the bar at the bottom would lie once it kept clear of the button.
QWidget* tallDialog(QWidget* body) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("tallDialog"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 16, 20, 14);
    column->addWidget(new QLabel(QStringLiteral("Cloud Synchronization")));
    column->addWidget(body, 1);
    auto* footer = new QHBoxLayout;
    auto* target = new QLabel(QStringLiteral("Cloud Sync Target: http://127.0.0.1:8080/api/v1"));
    target->setObjectName(QStringLiteral("syncTargetText"));
    footer->addWidget(target, 1);
    footer->addWidget(new QPushButton(QStringLiteral("Close")));
    column->addLayout(footer);
    panel->setFixedWidth(480);
    return panel;
}

}  // namespace

// A dialog too tall to leave the bar room below it gives up height from its scrolling body
// while the bar shows, and stays centred; it has its height back once the bar goes.
TEST_F(MessengerTest, ATallDialogMakesRoomForTheBarFromItsScrollingBody) {
    auto* host = new DialogHost;
    host->setChild(new QWidget);
    messenger->setChild(host);
    auto* body = new LongBody;
    auto* lines = new QLabel(QStringList(40, QStringLiteral("SALE COMPLETED")).join(u'\n'));
    body->setWidget(lines);
    body->setWidgetResizable(true);
    host->show<bool>([&](DialogResult<bool>) { return tallDialog(body); });
    QCoreApplication::processEvents();
    QWidget* panel = host->topRoute()->content();
    const int tall = panel->height();
    ASSERT_EQ(tall, 600 - 2 * 24) << "the dialog fills the window but for its margins";

    messenger->showMessage(QStringLiteral("Successfully synchronized 2 event(s) to cloud."),
                           MessageKind::Success);
    QCoreApplication::processEvents();
    const QRect box(panel->mapTo(messenger, QPoint(0, 0)), panel->size());
    EXPECT_FALSE(bar()->geometry().intersects(box));
    EXPECT_LT(panel->height(), tall);
    const QStringList covered = test::coveredByBarFindings(window);
    EXPECT_EQ(covered, QStringList()) << covered.join(u'\n').toStdString();
    EXPECT_EQ(test::dialogPlacementFindings(window), QStringList());

    messenger->hideCurrent();
    EXPECT_EQ(panel->height(), tall);
    host->topRoute()->dismiss();
}

// A bar keeps its gap from a dialog: never on its edge or its blank body, never just under it. A
// dialog of fixed height gives up its blank room for that as a scrolling one does, and has its
// height back once the bar goes.
TEST_F(MessengerTest, ABarKeepsItsGapFromADialogOfFixedHeight) {
    auto* host = new DialogHost;
    host->setChild(new QWidget);
    messenger->setChild(host);
    const QString text = QStringLiteral("Successfully synchronized 2 event(s) to cloud.");
    messenger->showMessage(text, MessageKind::Success);
    const int home = bar()->geometry().top();
    messenger->hideCurrent();
    struct Case {
        const char* name;
        int height;
    };
    const Case cases[] = {
        {"as tall as the window lets it be", 600 - 2 * 24},
        // Centred, it ends 3 px above the bar's own place.
        {"ending just above the bar", 2 * (home - 3) - 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->show<bool>([&](DialogResult<bool>) {
            QWidget* panel = tallDialog(new QWidget);
            panel->setFixedHeight(c.height);
            return panel;
        });
        QCoreApplication::processEvents();
        QWidget* panel = host->topRoute()->content();
        ASSERT_EQ(panel->height(), c.height);

        messenger->showMessage(text, MessageKind::Success);
        QCoreApplication::processEvents();
        const QRect box(panel->mapTo(messenger, QPoint(0, 0)), panel->size());
        const int gap = Messenger::kGap;
        EXPECT_FALSE(bar()->geometry().intersects(box.adjusted(-gap, -gap, gap, gap)))
            << "the bar at y " << bar()->geometry().top() << ", the dialog's end at y "
            << box.bottom();
        const QStringList covered = test::coveredByBarFindings(window);
        EXPECT_EQ(covered, QStringList()) << covered.join(u'\n').toStdString();
        EXPECT_EQ(test::dialogPlacementFindings(window), QStringList());

        messenger->hideCurrent();
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->height(), c.height);
        host->topRoute()->dismiss();
        QCoreApplication::processEvents();
    }
}

// A dialog whose layout needs all the height the window has cannot give any up: the bar stands
// beside it, narrower, its gap away, and hides nothing of it.
TEST_F(MessengerTest, ABarStandsBesideADialogThatCannotShrink) {
    window.resize(1024, 600);
    messenger->resize(1024, 600);
    auto* host = new DialogHost;
    host->setChild(new QWidget);
    messenger->setChild(host);
    host->show<bool>([&](DialogResult<bool>) {
        auto* body = new QWidget;
        body->setMinimumHeight(600);
        return tallDialog(body);
    });
    QCoreApplication::processEvents();
    QWidget* panel = host->topRoute()->content();
    const int tall = panel->height();

    messenger->showMessage(QStringLiteral("Category \"Spices\" created successfully."),
                           MessageKind::Success);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->height(), tall);
    const QRect box(panel->mapTo(messenger, QPoint(0, 0)), panel->size());
    const int gap = Messenger::kGap;
    EXPECT_FALSE(bar()->geometry().intersects(box.adjusted(-gap, -gap, gap, gap)));
    EXPECT_TRUE(bar()->isVisible());
    const QStringList covered = test::coveredByBarFindings(window);
    EXPECT_EQ(covered, QStringList()) << covered.join(u'\n').toStdString();
    host->topRoute()->dismiss();
}

TEST_F(MessengerTest, ARunningJobShowsASpinnerUntilTheNextBarReplacesIt) {
    messenger->showMessage(QStringLiteral("Generating…"), MessageKind::Default, 4s,
                           MessageIcon::Spinner);
    auto* spinner = messenger->findChild<QWidget*>(QStringLiteral("messageSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(messenger->findChild<QLabel*>(QStringLiteral("messageIcon"))->isVisible());
    EXPECT_EQ(messenger->currentIcon(), MessageIcon::Spinner);

    messenger->showMessage(QStringLiteral("Done."), MessageKind::Success);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(messenger->currentIcon(), MessageIcon::None);
}

// Every tone of the bar draws its text, action and dismiss in the theme's ink for that tone,
// from one bar to the next whatever the tone before: the bar's children take the tone too.
TEST_F(MessengerTest, EveryToneDrawsItsTextActionAndDismissInItsInk) {
    const AppTheme& theme = AppTheme::lightTheme();
    theme.applyTo(&window);
    auto* text = bar()->findChild<QLabel*>(QStringLiteral("messageText"));
    auto* action = bar()->findChild<QPushButton*>(QStringLiteral("messageAction"));
    auto* dismiss = bar()->findChild<QPushButton*>(QStringLiteral("messageDismiss"));
    const MessageKind kinds[] = {MessageKind::Default, MessageKind::Success, MessageKind::Error,
                                 MessageKind::Warning, MessageKind::Accent,  MessageKind::Default,
                                 MessageKind::Warning, MessageKind::Error};
    window.resize(1280, 720);
    messenger->resize(1280, 720);
    QSet<int> pictured;
    for (const MessageKind kind : kinds) {
        SCOPED_TRACE(toneKey(toneOf(kind)));
        messenger->showAction(
            QStringLiteral("PDF saved: /home/till/z-report.pdf"), QStringLiteral("Open"), [] {},
            kind);
        // Each tone's picture is held to every look check, its text's contrast among them.
        if (!pictured.contains(int(kind))) {
            pictured.insert(int(kind));
            test::saveScreenshot(window, QStringLiteral("message_bar"),
                                 QLatin1String(toneKey(toneOf(kind))));
        }
        const AppTheme::Ink ink = theme.barInk(toneOf(kind));
        EXPECT_EQ(text->palette().color(text->foregroundRole()), ink.text);
        EXPECT_EQ(action->palette().color(action->foregroundRole()), ink.text);
        EXPECT_EQ(test::textContrastFindings(window), QStringList());
        // The dismiss button lies on the bar's ground, its cross in the bar's ink.
        const QImage cross = dismiss->grab().toImage();
        EXPECT_EQ(cross.pixelColor(1, cross.height() / 2), ink.ground);
        bool inked = false;
        for (int y = 0; y < cross.height() && !inked; ++y)
            for (int x = 0; x < cross.width() && !inked; ++x)
                inked = cross.pixelColor(x, y) == ink.text;
        EXPECT_TRUE(inked);
    }
}
