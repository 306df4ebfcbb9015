#include "core/widgets/list_state_view.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"
#include "features/auth/presentation/permission_gate.h"
#include "features/checkout/presentation/checkout_home_fixture.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <ostream>

namespace quillo::test {
namespace {

// Each screen's live list over a store whose table it reads is gone: the list must say that it
// failed, in staff words, and never look empty, offer to fill the store, or wait for ever; once
// the table is back, "Try again" brings the list. The screens open as staff open them, from the
// store hub; the selling screen's own product grid, which has read its catalogue already, reads it
// again at the next stock movement.
struct FailedListCase {
    const char* screen;
    // None for the selling screen itself.
    const char* hubEntry;
    const char* table;
    // Widgets of the screen's empty state that must not show for a failure.
    QStringList emptyParts;
};

void PrintTo(const FailedListCase& c, std::ostream* os) {
    *os << c.screen;
}

const FailedListCase kCases[] = {
    {"transfers_screen",
     "hubEntryStockTransfers",
     "stock_transfers",
     {"outgoingEmpty", "incomingEmpty"}},
    {"batch_expiry_screen", "hubEntryBatchesExpiryFEFO", "product_batches", {"batchEmptyTitle"}},
    {"sync_monitor", "hubEntryCloudSyncMonitor", "sync_outbox", {"outboxEmpty"}},
    {"categories_screen",
     "hubEntryCategories",
     "categories",
     {"categoryEmptyTitle", "seedCategories", "emptyCreateCategory"}},
    {"sales_history_screen", "hubEntrySalesHistory", "sales", {"salesEmpty"}},
    {"catalog_home",
     "hubEntryProductCatalogue",
     "products",
     {"catalogueEmpty", "catalogueNoMatch", "emptyAddProduct"}},
    {"reports_screen", "hubEntryReportsAnalytics", "sale_payments", {}},
    {"checkout_home", nullptr, "products", {"catalogueEmpty"}},
};

class FailedListTest : public CheckoutHomeFixture,
                       public ::testing::WithParamInterface<FailedListCase> {
protected:
    // The dialog or the page the hub entry opened, or the selling screen.
    QWidget* opened() {
        if (!GetParam().hubEntry) return home;
        if (QWidget* shown = dialog()) return shown;
        auto* gate = qobject_cast<PermissionGate*>(navigator().topPage());
        return gate ? gate->child() : navigator().topPage();
    }
    QList<ListStateView*> shownStates(ListStateView::Showing showing) {
        QList<ListStateView*> found;
        if (QWidget* screen = opened())
            for (ListStateView* state : screen->findChildren<ListStateView*>())
                if (state->isVisible() && state->showing() == showing) found << state;
        return found;
    }
    // What the screen shows, for a case that never comes to the failed state.
    QString shown() {
        QWidget* screen = opened();
        if (!screen) return QStringLiteral("no screen");
        QStringList parts;
        for (ListStateView* state : screen->findChildren<ListStateView*>())
            if (state->isVisible())
                parts << state->objectName() + QStringLiteral(" showing ") +
                             QString::number(int(state->showing()));
        for (ProgressSpinner* spinner : screen->findChildren<ProgressSpinner*>())
            if (spinner->isVisible()) parts << QStringLiteral("a spinner");
        for (const QString& name : GetParam().emptyParts)
            if (auto* part = screen->findChild<QWidget*>(name); part && part->isVisible())
                parts << name;
        return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
    }
};

TEST_P(FailedListTest, AFailedLiveListShowsTheFailedStateInStaffWordsUntilTriedAgain) {
    const FailedListCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    addProduct(QStringLiteral("rice"), QStringLiteral("Rice 5kg"), 500'000, 10);
    showHomeForManagerWithShift();
    // One sale, so that the sales, their payments and the outbox hold a row each.
    home->session().add(home->session().catalogue()->front());
    ASSERT_TRUE(click(home, QStringLiteral("chargeButton")));
    pumpUntil([&] { return navigator().topPage() != nullptr; });
    navigator().closeAboveRoot();
    pumpUntil([&] { return navigator().topPage() == nullptr && !home->session().isProcessing(); });
    settle();
    setAside(table);
    if (c.hubEntry) {
        ASSERT_TRUE(click(home, QStringLiteral("storeHubButton")));
        settle();
        ASSERT_TRUE(click(&window(), QString::fromLatin1(c.hubEntry)));
        pumpUntil([&] { return opened() != nullptr; });
    } else {
        changeStock(QStringLiteral("rice"), 1);
    }
    try {
        pumpUntil([&] { return !shownStates(ListStateView::Showing::Failed).isEmpty(); }, 3000);
    } catch (const std::exception&) {
        FAIL() << c.screen << " never shows a failed list; it shows " << shown().toStdString();
    }
    settle();

    const QList<ListStateView*> failed = shownStates(ListStateView::Showing::Failed);
    ASSERT_FALSE(failed.isEmpty()) << "the failure stays shown";
    const QString text =
        failed.first()->findChild<QLabel*>(QStringLiteral("listStateText"))->text();
    EXPECT_TRUE(text.contains(table)) << text.toStdString();
    // The kind of the failure is for the log, never for staff.
    static const QRegularExpression kind(
        QStringLiteral("Bad state|Exception|Invalid argument|Invalid data"));
    EXPECT_FALSE(text.contains(kind)) << text.toStdString();

    EXPECT_TRUE(shownStates(ListStateView::Showing::Empty).isEmpty()) << shown().toStdString();
    for (const QString& name : c.emptyParts) {
        auto* part = opened()->findChild<QWidget*>(name);
        EXPECT_FALSE(part && part->isVisible()) << name.toStdString() << " shows for a failure";
    }
    for (ProgressSpinner* spinner : opened()->findChildren<ProgressSpinner*>())
        EXPECT_FALSE(spinner->isVisible()) << "a spinner still turns beside the failure";
    // The selling screen's grid has pictures of its own.
    if (c.hubEntry) screenshot(QString::fromLatin1(c.screen), QStringLiteral("failed_list"));

    putBack(table);
    for (ListStateView* state : failed) {
        // One press may read more than its own list again.
        if (state->showing() != ListStateView::Showing::Failed) continue;
        // Its own button: a list inside it may hold a state of its own.
        QPushButton* retry = nullptr;
        for (auto* button : state->findChildren<QPushButton*>(QStringLiteral("listStateRetry")))
            if (button->isVisible()) retry = button;
        ASSERT_TRUE(retry) << c.screen << " offers no way to read again";
        QTest::mouseClick(retry, Qt::LeftButton);
    }
    const auto settled = [&] {
        for (ListStateView* state : failed)
            if (state->showing() == ListStateView::Showing::Failed ||
                state->showing() == ListStateView::Showing::Loading)
                return false;
        return true;
    };
    try {
        pumpUntil(settled, 3000);
    } catch (const std::exception&) {
        FAIL() << c.screen << " never reads again; it shows " << shown().toStdString();
    }
    // The list, or the empty state where the table is empty indeed.
    const bool holdsRows = count(c.table) > 0;
    for (ListStateView* state : failed)
        EXPECT_TRUE(state->showing() == ListStateView::Showing::List ||
                    (!holdsRows && state->showing() == ListStateView::Showing::Empty))
            << state->objectName().toStdString() << " shows " << shown().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveListScreen, FailedListTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailedListCase>& info) {
                             return std::string(info.param.screen);
                         });

}  // namespace
}  // namespace quillo::test
