/*
 * Tests ChangePinViewModel over a real staff store. Refused entries must produce the matching
 * error, leave every table unchanged and clear on edit. A disabled account gets its own message. A
 * good save emits saved with the updated row and records one pin.changed_self event. A separate
 * test checks the typing pattern the view model exposes.
 */
#include "features/auth/presentation/change_pin_view_model.h"

#include "features/auth/staff_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace quillo {
namespace {

using test::await;

class ChangePinViewModelTest : public test::StaffFixture {
protected:
    void SetUp() override {
        manager();
        cashier_ = byUsername(QStringLiteral("cashier1"));
    }
    std::unique_ptr<ChangePinViewModel> model() {
        // The model is told the cashier's current PIN is the published default, which the refusal
        // cases and the replacedDefault detail rely on.
        return std::make_unique<ChangePinViewModel>(repo_, cashier_,
                                                    repo_.defaultPins().cashierPin);
    }
    // The error after one save, or none when it saved.
    std::optional<QString> save(ChangePinViewModel& vm, const QString& pin,
                                const QString& confirmation) {
        // The spy is attached before saving, so the check below ties the outcomes together: saved
        // fires exactly when no error remains.
        QSignalSpy saved(&vm, &ChangePinViewModel::saved);
        await(vm.save(pin, confirmation));
        EXPECT_EQ(saved.isEmpty(), vm.error().has_value());
        return vm.error();
    }

    StaffUser cashier_;
};

TEST_F(ChangePinViewModelTest, EntriesAndRefusalsLeaveTheAccountAsItWas) {
    // Sam holds 2468 and is then disabled, so the last case shows a disabled member's PIN still
    // counts as taken.
    const StaffUser sam =
        await(repo_.createStaff({.actorId = manager().id,
                                 .fullName = "Sam Supervisor",
                                 .username = "sam",
                                 .roleName = "supervisor",
                                 .pin = "2468",
                                 .permissions = StaffRole(StaffRole::supervisor).defaults()}));
    await(repo_.setActive(false, manager().id, sam.id));
    // Snapshot taken after setup; every refusal must leave all tables equal to it.
    const auto before = tables();
    const DefaultStaffPins& pins = repo_.defaultPins();
    struct Case {
        QString pin;
        QString confirmation;
        QString error;
    };
    // The cases are a short PIN, a letter, non-ASCII characters, a mismatch, the current PIN,
    // another published default, and another member's PIN. Spaces around the last confirmation are
    // ignored, so it passes the match check and reaches the uniqueness check.
    const Case cases[] = {
        {"123", "123", "Your new PIN must be exactly 4 digits."},
        {"12a4", "12a4", "Your new PIN must be exactly 4 digits."},
        {"\u0661\u0662\u0663\u0664", "\u0661\u0662\u0663\u0664",
         "Your new PIN must be exactly 4 digits."},
        {"4826", "4827", "The two PINs do not match."},
        {pins.cashierPin, pins.cashierPin, "Choose a PIN different from your current one."},
        {pins.managerPin, pins.managerPin,
         "Default PINs (" + pins.listed() + ") are published. Choose another."},
        {"2468", " 2468 ", "This PIN is already assigned to another staff member."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin.toStdString());
        auto vm = model();
        EXPECT_EQ(save(*vm, c.pin, c.confirmation), c.error);
        // A refusal turns saving off again, so the dialog stays usable.
        EXPECT_FALSE(vm->isSaving());
        vm->edited();
        EXPECT_FALSE(vm->error()) << "typing removes the error";
    }
    EXPECT_EQ(tables(), before);
}

TEST_F(ChangePinViewModelTest, ADisabledAccountShowsTheStateFailureWithItsKind) {
    await(repo_.setActive(false, manager().id, cashier_.id));
    auto vm = model();
    EXPECT_EQ(save(*vm, QStringLiteral("4826"), QStringLiteral("4826")),
              "This staff account is disabled.");
}

TEST_F(ChangePinViewModelTest, ASaveReturnsTheRowWithTheNewPinAndRecordsIt) {
    auto vm = model();
    QSignalSpy saved(vm.get(), &ChangePinViewModel::saved);
    // Surrounding spaces are dropped from both entries, so the stored hash is that of 4826.
    await(vm->save(QStringLiteral(" 4826"), QStringLiteral("4826 ")));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(vm->isSaving()) << "saving stays set while the dialog closes";
    const StaffUser row = saved.first().first().value<StaffUser>();
    EXPECT_EQ(row.id, cashier_.id);
    EXPECT_EQ(row.pinHash, StaffRepository::hashPin(QStringLiteral("4826")));
    const auto changes = events(QStringLiteral("pin.changed_self"));
    ASSERT_EQ(changes.size(), 1u);
    // replacedDefault is true because the old PIN given to the model was the published default.
    EXPECT_EQ(changes[0].detailsJson, R"({"replacedDefault":true})");
    test::expectNoDanglingReferences(store_.db());
}

TEST(ChangePinTypedPatternTest, LetsThroughUpToFourAsciiDigitsOnly) {
    // anchoredPattern makes the pattern cover the whole text. It must accept partial input from
    // empty up to four ASCII digits, and refuse a fifth digit, letters, spaces and non-ASCII
    // characters.
    const QRegularExpression typed(
        QRegularExpression::anchoredPattern(ChangePinViewModel::kTypedPattern));
    for (const char* ok : {"", "4", "4826"}) EXPECT_TRUE(typed.match(ok).hasMatch()) << ok;
    for (const QString& bad : {QStringLiteral("48261"), QStringLiteral("4a"), QStringLiteral(" 4"),
                               QStringLiteral("\u0664")})
        EXPECT_FALSE(typed.match(bad).hasMatch()) << bad.toStdString();
}

}  // namespace
}  // namespace quillo
