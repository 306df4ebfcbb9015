/*
 * Drives the promotion dialog and screen view models against a real PromotionsRepository on a test
 * store, and checks what they store, the signals they emit and the texts they show. Each test
 * builds its view model over the fixture's repo. Creating goes through the dialog's create(),
 * while switching and deleting go through the screen. Refusals come from a maintenance guard that
 * the fixture installs on the repository's accessGuard and then turns on with begin(), so finish()
 * lets the same writes through again. The fixture's clock moves one second after each create, so
 * rows get distinct creation times.
 */
#include "features/promotions/presentation/create_promo_dialog_view_model.h"
#include "features/promotions/presentation/promotions_screen_view_model.h"

#include "core/backup/backup_maintenance.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/promotions/domain/engine_fixtures.h"
#include "support/sequence_id_generator.h"
#include "support/stream_recorder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

using Field = PromotionForm::Field;

// Fixed start time for the fake clock; create() moves it on from here.
const QDateTime kPromotionsNow(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
// Text the view models are expected to pass on when the maintenance guard refuses; both the
// dialog's failed signal and the screen's alert are compared against it.
const QString kLocked = QStringLiteral("Store data is locked for backup/restore. Please wait.");

// Coroutine form of the maintenance check, so it fits the repository's accessGuard; whatever
// requireNormalAccess throws reaches the code awaiting the guard, and co_return is what makes the
// function a coroutine.
QCoro::Task<> viewModelMaintenanceGuard(const BackupMaintenance* maintenance) {
    maintenance->requireNormalAccess();
    co_return;
}

class PromotionsViewModelsTest : public ::testing::Test {
protected:
    // Runs after every test, so each test also checks that the store has no dangling references.
    ~PromotionsViewModelsTest() override { expectNoDanglingReferences(store.db()); }

    // Rows in insertion order, read straight from the store rather than through the repository.
    std::vector<Promotion> stored() {
        return store.sync(
            [](Conn& c) { return c.select<Promotion>(QStringLiteral("ORDER BY rowid")); });
    }
    Promotion create(const QString& name, double percent) {
        PromotionDraft draft;
        draft.name = name;
        draft.discountPercent = percent;
        const Promotion promotion = await(repo.createPromotion(draft));
        // One second between creates keeps creation times apart, so the newest-first lists below
        // put "Newer" before "Older" in a fixed order.
        clock->advanceMs(1000);
        return promotion;
    }
    void refuseWhileBackingUp() {
        // The guard holds a pointer to this fixture's maintenance object, so it reads the current
        // state on each write; begin() comes second, so refusals only start from here.
        repo.accessGuard = [this] { return viewModelMaintenanceGuard(&maintenance); };
        maintenance.begin();
    }

    TestStore store;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kPromotionsNow);
    // Declared after store and clock because members are built in declaration order and repo takes
    // both.
    PromotionsRepository repo{store.db(), std::make_unique<SequenceIdGenerator>("promo-"), clock};
    BackupMaintenance maintenance;
};

TEST_F(PromotionsViewModelsTest, APercentageMadeWithUntouchedFieldsStoresTheDefaultQuantities) {
    CreatePromoDialogViewModel dialog(repo);
    QSignalSpy created(&dialog, &CreatePromoDialogViewModel::created);
    // The spaces around the name are dropped when stored, as the created text below shows.
    dialog.setText(Field::name, QStringLiteral(" Weekend Deal "));
    dialog.setText(Field::percent, QStringLiteral("12.5"));
    await(dialog.create());

    ASSERT_EQ(created.count(), 1);
    const Promotion promotion = created.at(0).at(0).value<Promotion>();
    EXPECT_EQ(CreatePromoDialogViewModel::createdText(promotion),
              "Promotion \"Weekend Deal\" created!");
    EXPECT_TRUE(dialog.isSaving());  // stays set while the dialog closes
    const std::vector<Promotion> rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], promotion);
    // Type and target were never set, so the dialog's defaults apply: percentage on all products,
    // with buy 2, get 1 and minimum 3 stored alongside the percent.
    EXPECT_EQ(rows[0].promoType, "PERCENTAGE");
    EXPECT_EQ(rows[0].targetType, "ALL");
    EXPECT_EQ(rows[0].targetId, std::nullopt);
    EXPECT_EQ(rows[0].discountPercent, 12.5);
    EXPECT_EQ(rows[0].discountAmountKobo, std::nullopt);
    EXPECT_EQ(rows[0].buyQuantity, 2);
    EXPECT_EQ(rows[0].getQuantity, 1);
    EXPECT_EQ(rows[0].minimumQuantity, 3);
    EXPECT_EQ(rows[0].minimumSpendKobo, std::nullopt);
    EXPECT_TRUE(rows[0].isActive);
}

TEST_F(PromotionsViewModelsTest, RefusalsShowOnlyAfterCreatingIsAskedForAndStoreNothing) {
    CreatePromoDialogViewModel dialog(repo);
    dialog.setType(PromotionType::buyXGetY);
    dialog.setTarget(PromotionTargetType::category);
    dialog.setText(Field::getQuantity, QStringLiteral("0"));
    // Errors stay hidden while typing; the zero only counts against the field once create() is
    // asked for.
    EXPECT_EQ(dialog.error(Field::getQuantity), std::nullopt);

    QSignalSpy created(&dialog, &CreatePromoDialogViewModel::created);
    await(dialog.create());
    EXPECT_EQ(created.count(), 0);
    EXPECT_FALSE(dialog.isSaving());
    EXPECT_EQ(dialog.error(Field::name), "Name required");
    // buyQuantity was never typed and has a default, so only getQuantity's zero is refused.
    EXPECT_EQ(dialog.error(Field::buyQuantity), std::nullopt);
    EXPECT_EQ(dialog.error(Field::getQuantity), "Required");
    EXPECT_EQ(dialog.error(Field::targetId), "Required for this target type");
    EXPECT_EQ(dialog.error(Field::percent), std::nullopt);  // not on view for this type

    // Fixing a field clears its refusal; changing the target hides the other.
    dialog.setText(Field::getQuantity, QStringLiteral("1"));
    // Switching back to all products takes the target id off view, so its refusal goes even though
    // no id was typed.
    dialog.setTarget(PromotionTargetType::all);
    EXPECT_EQ(dialog.error(Field::getQuantity), std::nullopt);
    EXPECT_EQ(dialog.error(Field::targetId), std::nullopt);
    EXPECT_EQ(dialog.error(Field::name), "Name required");
    EXPECT_TRUE(stored().empty());
}

TEST_F(PromotionsViewModelsTest, WhileABackupRunsCreatingFailsWithTheGuardsTextAndCanBeRetried) {
    refuseWhileBackingUp();
    CreatePromoDialogViewModel dialog(repo);
    QSignalSpy created(&dialog, &CreatePromoDialogViewModel::created);
    QSignalSpy failed(&dialog, &CreatePromoDialogViewModel::failed);
    dialog.setText(Field::name, QStringLiteral("Weekend Deal"));
    dialog.setText(Field::percent, QStringLiteral("10"));
    // The guard refuses, so the failure text arrives on failed and isSaving is cleared, which lets
    // the same dialog try again.
    await(dialog.create());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), kLocked);
    EXPECT_EQ(created.count(), 0);
    EXPECT_FALSE(dialog.isSaving());
    EXPECT_TRUE(stored().empty());

    maintenance.finish();
    // Same dialog with the same typed fields: once maintenance has finished, the retry stores the
    // promotion.
    await(dialog.create());
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(names(stored()), QStringList({"Weekend Deal"}));
}

TEST_F(PromotionsViewModelsTest, SwitchingOffDropsThePromotionFromTheActiveListAndBackOn) {
    const Promotion older = create("Older", 5);
    const Promotion newer = create("Newer", 10);
    PromotionsScreenViewModel screen({repo});
    // The list the selling screen prices every cart with.
    StreamRecorder<std::vector<Promotion>> active(repo.watchActivePromotions());
    // waitFor(n) returns the n-th emission, so the counts below step once per write.
    EXPECT_EQ(names(active.waitFor(1)), QStringList({"Newer", "Older"}));
    LiveListModel<Promotion>* cards = screen.promotions();
    // The card list fills asynchronously; pumping events until Ready avoids reading an empty list.
    pumpUntil([&] { return cards->state() == KeyedListModel::State::Ready; });
    EXPECT_EQ(names(cards->rows()), QStringList({"Newer", "Older"}));

    await(screen.setActive(newer.id, false));
    EXPECT_EQ(names(active.waitFor(2)), QStringList({"Older"}));
    // The card list keeps the switched-off promotion and only flips its flag, unlike the active
    // stream, which drops it.
    pumpUntil([&] { return !cards->rowAt(0).isActive; });
    EXPECT_EQ(names(cards->rows()), QStringList({"Newer", "Older"}));

    await(screen.setActive(newer.id, true));
    EXPECT_EQ(names(active.waitFor(3)), QStringList({"Newer", "Older"}));
    pumpUntil([&] { return cards->rowAt(0).isActive; });
    EXPECT_TRUE(cards->rowAt(1).isActive);
}

TEST_F(PromotionsViewModelsTest, DeletingRemovesTheCardAndSaysSoInRed) {
    const Promotion kept = create("Kept", 5);
    const Promotion gone = create("Clearance", 10);
    PromotionsScreenViewModel screen({repo});
    QSignalSpy alerts(&screen, &PromotionsScreenViewModel::alert);
    // The question is built from the promotion alone, before anything is deleted.
    EXPECT_EQ(PromotionsScreenViewModel::deleteQuestion(gone), "Remove \"Clearance\" permanently?");

    await(screen.remove(gone));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.at(0).at(0).toString(), "\"Clearance\" has been deleted.");
    // The alert can come before the live list drops the row, so the test waits for the list.
    pumpUntil([&] { return screen.promotions()->rows().size() == 1; });
    EXPECT_EQ(screen.promotions()->rowAt(0).id, kept.id);
    EXPECT_EQ(names(stored()), QStringList({"Kept"}));
}

TEST_F(PromotionsViewModelsTest, ARefusedSwitchOrDeleteShowsTheFailureAndChangesNothing) {
    const Promotion promotion = create("Weekend Deal", 10);
    PromotionsScreenViewModel screen({repo});
    QSignalSpy alerts(&screen, &PromotionsScreenViewModel::alert);
    // Refusals switch on after the screen is built, so only the two writes below meet the guard.
    refuseWhileBackingUp();

    await(screen.setActive(promotion.id, false));
    await(screen.remove(promotion));
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.at(0).at(0).toString(), kLocked);
    EXPECT_EQ(alerts.at(1).at(0).toString(), kLocked);
    // Both refused writes leave the one promotion exactly as created.
    EXPECT_EQ(stored(), std::vector<Promotion>({promotion}));
}

}  // namespace
