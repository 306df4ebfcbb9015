/*
 * Drives a MaintenanceOverlay through the BackupMaintenance it is given: begin() raises a panel
 * over the screen, finish() lowers it, and finish(true) leaves it up with a close button. The
 * fixture puts a field and a Pay button under the overlay, an F2 shortcut on the window, and
 * counts calls of the exit callback. Each test finds the overlay's parts by object name, then
 * types into the field, presses F2 and clicks Pay to see what reached them.
 */
#include "core/widgets/maintenance_overlay.h"
#include "core/backup/backup_maintenance.h"

#include "support/await.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// A task that is already done, so the exit callback completes at once and the tests only count how
// often it ran.
QCoro::Task<> finished() {
    co_return;
}

class MaintenanceOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        field = new QLineEdit(screen);
        button = new QPushButton(QStringLiteral("Pay"), screen);
        layout->addWidget(field);
        layout->addWidget(button);
        // Each call of this callback bumps exits, which the staged-restore test reads to see how
        // many times closing the app was asked for.
        overlay = new MaintenanceOverlay(maintenance, screen, [this] {
            ++exits;
            return finished();
        });
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->addWidget(overlay);
        // F2 on the window stands for an app-wide shortcut: the busy test expects it blocked, the
        // staged test expects it to fire.
        shortcut = new QShortcut(QKeySequence(Qt::Key_F2), &window);
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The field holds the focus before maintenance begins; the busy test expects the focus
        // back here after finish().
        field->setFocus();
    }

    QWidget* panel() const {
        return overlay->findChild<QWidget*>(QStringLiteral("maintenancePanel"));
    }

    // Declared before window, so it is destroyed after it: the overlay, reparented to the window
    // by its layout, goes first.
    BackupMaintenance maintenance;
    QWidget window;
    MaintenanceOverlay* overlay;
    QLineEdit* field;
    QPushButton* button;
    QShortcut* shortcut;
    int exits = 0;
};

}  // namespace

TEST_F(MaintenanceOverlayTest, InNormalTimesOnlyTheScreenShows) {
    EXPECT_FALSE(overlay->isCovering());
    EXPECT_FALSE(panel()->isVisible());
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
}

TEST_F(MaintenanceOverlayTest, WhileBusyItCoversTheScreenAndEatsEveryKeyAndClick) {
    QSignalSpy paid(button, &QPushButton::clicked);
    QSignalSpy shortcutFired(shortcut, &QShortcut::activated);
    maintenance.begin();

    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->geometry(), overlay->rect());
    const auto* title = overlay->findChild<QLabel*>(QStringLiteral("maintenanceTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Protecting your store data…"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel());

    // Even a field that takes the focus back gets no key, and no shortcut fires.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("4006381333931"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(shortcutFired.count(), 0);

    QTest::mouseClick(&window, Qt::LeftButton, {}, button->mapTo(&window, button->rect().center()));
    EXPECT_EQ(paid.count(), 0);

    // The panel holds the focus when finish() runs, so the check below shows the overlay handing
    // the focus back to the field.
    panel()->setFocus();
    maintenance.finish();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus returns to the field";
    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

TEST_F(MaintenanceOverlayTest, OnceARestoreIsStagedItOffersOnlyToCloseTheApp) {
    maintenance.begin();
    maintenance.setMessage(QStringLiteral("Restore staged from backup of Tuesday."));
    // Finishing with true marks a restore as staged: the panel stays up and now shows the close
    // button.
    maintenance.finish(true);

    EXPECT_TRUE(panel()->isVisible());
    auto* close = overlay->findChild<QPushButton*>(QStringLiteral("closeAppButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->text(), QStringLiteral("Close app"));
    const auto* message = overlay->findChild<QLabel*>(QStringLiteral("maintenanceMessage"));
    EXPECT_EQ(message->text(), QStringLiteral("Restore staged from backup of Tuesday."));
    EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
    bool sawStagedTitle = false;
    for (const QLabel* label : overlay->findChildren<QLabel*>())
        sawStagedTitle |= label->isVisible() &&
                          label->text() == QStringLiteral("Restore ready — restart required");
    EXPECT_TRUE(sawStagedTitle);

    // Keys are no longer eaten by the overlay itself.
    QSignalSpy shortcutFired(shortcut, &QShortcut::activated);
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(shortcutFired.count(), 1);

    QTest::mouseClick(close, Qt::LeftButton);
    // Events run until the exit callback has run once; the second click must not run it again, so
    // exits stays at 1.
    pumpUntil([&] { return exits == 1; });
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(exits, 1);
}
