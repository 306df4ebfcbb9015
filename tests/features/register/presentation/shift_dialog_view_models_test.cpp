/*
 * Tests the open-shift, cash-movement and close-shift view models directly against a
 * RegisterShiftRepository over a real store, with no widgets involved. Each test awaits submit or
 * load, then reads the result from error(), errorField(), labels and computed figures. Success is
 * seen through the opened, recorded or closed signals, which are connected to lambdas that capture
 * local flags. Amount texts are naira, and the tests check the kobo values they turn into, such as
 * 5,000.50 → 500,050.
 */
#include "core/domain/errors.h"
#include "features/register/application/register_shift_repository.h"
#include "features/register/presentation/cash_movement_view_model.h"
#include "features/register/presentation/close_shift_view_model.h"
#include "features/register/presentation/open_shift_view_model.h"
#include "support/await.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

class ShiftDialogViewModelsTest : public ::testing::Test {
protected:
    ShiftDialogViewModelsTest() {
        staff_.id = QStringLiteral("staff-1");
        staff_.fullName = QStringLiteral("Ada Obi");
    }

    // Defaults to 1,000,000 kobo, i.e. ₦10,000.
    RegisterShift openShift(qint64 floatKobo = 1'000'000) {
        return await(shifts_.openShift(staff_.id, staff_.fullName, floatKobo));
    }
    std::optional<RegisterShift> activeShift() { return await(shifts_.getActiveShift()); }
    // The table name is quoted into the SQL text as an identifier; callers pass only fixed names.
    qint64 countOf(const QString& table) {
        return store_.sync([table](Conn& c) {
            return c.queryInteger(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        });
    }

    TestStore store_;
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    RegisterShiftRepository shifts_{
        store_.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("shift-")), clock_};
    StaffUser staff_;
};

// What an opening-float text leads to: the float stored, or the dialog's message.
TEST_F(ShiftDialogViewModelsTest, OpeningFloatTexts) {
    struct Case {
        const char* name;
        QString text;
        std::optional<qint64> storedKobo;
    };
    // The prefilled text gives 1,000,000 kobo. Grouping and kobo parse ("5,000.50" → 500,050),
    // surrounding spaces are trimmed ("250" → 25,000), and zero is accepted.
    const Case cases[] = {
        {"the prefilled text", OpenShiftViewModel(shifts_, staff_).initialText(), 1'000'000},
        {"grouped with kobo", "5,000.50", 500'050},
        {"spaces around", "  250 ", 25'000},
        {"zero", "0", 0},
        {"letters", "abc", std::nullopt},
        {"negative", "-5", std::nullopt},
        {"blank", "", std::nullopt},
        {"decimal comma", "5000,5.5.", std::nullopt},
    };
    // Each case gets a fresh store and repository, so a shift opened by an earlier case cannot
    // turn a later one into an already-open refusal. The fixture's clock is shared across cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStore store;
        RegisterShiftRepository shifts(store.db(), std::make_unique<SequenceIdGenerator>("s-"),
                                       clock_);
        OpenShiftViewModel vm(shifts, staff_);
        std::optional<RegisterShift> opened;
        QObject::connect(&vm, &OpenShiftViewModel::opened,
                         [&](const RegisterShift& shift) { opened = shift; });
        await(vm.submit(c.text));
        // The view model is no longer busy once submit completes, whether it succeeded or not.
        EXPECT_FALSE(vm.isBusy());
        if (c.storedKobo) {
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->openingFloatKobo, *c.storedKobo);
            EXPECT_EQ(opened->cashierName, "Ada Obi");
            EXPECT_EQ(opened->cashierId, "staff-1");
            EXPECT_FALSE(vm.error());
        } else {
            EXPECT_FALSE(opened);
            // A rejected text reports kInvalidFloat against the float field and opens no shift.
            EXPECT_EQ(vm.error(), OpenShiftViewModel::kInvalidFloat);
            EXPECT_EQ(vm.errorField(), OpenShiftViewModel::Field::Float);
            EXPECT_FALSE(await(shifts.getActiveShift()));
        }
    }
}

TEST_F(ShiftDialogViewModelsTest, OpeningASecondShiftShowsTheRefusalWhole) {
    openShift();
    OpenShiftViewModel vm(shifts_, staff_);
    bool opened = false;
    QObject::connect(&vm, &OpenShiftViewModel::opened, [&] { opened = true; });
    EXPECT_EQ(vm.buttonLabel(), "Open Shift & Start Sales");
    await(vm.submit(QStringLiteral("10000")));
    EXPECT_FALSE(opened);
    // The repository's refusal is shown in full against the form rather than a field, and the
    // button label is the same after it.
    EXPECT_EQ(vm.error(), "A register shift is already open for Ada Obi.");
    EXPECT_EQ(vm.errorField(), OpenShiftViewModel::Field::Form);
    EXPECT_EQ(vm.buttonLabel(), "Open Shift & Start Sales");
}

TEST_F(ShiftDialogViewModelsTest, ChipsShowGroupedNairaAndFillPlainDigits) {
    QStringList labels, digits;
    // Chip values are kobo: 500,000 gives the label ₦5,000 and the plain digits 5000.
    for (qint64 kobo : OpenShiftViewModel::chipFloatsKobo()) {
        labels << OpenShiftViewModel::chipLabel(kobo);
        digits << OpenShiftViewModel::plainDigits(kobo);
    }
    EXPECT_EQ(labels, (QStringList{"₦5,000", "₦10,000", "₦20,000", "₦50,000"}));
    EXPECT_EQ(digits, (QStringList{"5000", "10000", "20000", "50000"}));
}

// Checks in the order the dialog makes them: the amount first, then the reason.
TEST_F(ShiftDialogViewModelsTest, CashMovementChecksAndRefusals) {
    const RegisterShift shift = openShift();
    struct Case {
        const char* name;
        QString amount;
        QString reason;
        QString error;
        // Where the dialog shows it.
        CashMovementViewModel::Field field;
    };
    using F = CashMovementViewModel::Field;
    // The amount check runs first, so "0" with no reason reports the amount, and only a valid
    // amount with a blank reason reports the reason.
    const QString notPositive = CashMovementViewModel::kInvalidAmount;
    const QString noReason = CashMovementViewModel::kMissingReason;
    // Staff read the shift's refusal without its kind and argument.
    const QString belowHalfAKobo = QStringLiteral("Must be positive.");
    const Case cases[] = {
        {"zero and no reason", "0", "", notPositive, F::Amount},
        {"letters", "ten", "Fuel", notPositive, F::Amount},
        {"negative", "-20", "Fuel", notPositive, F::Amount},
        {"amount without reason", "500", "   ", noReason, F::Reason},
        // Passes the dialog (more than 0 naira) and is refused by the shift's own rule.
        {"0.004 naira", "0.004", "Fuel", belowHalfAKobo, F::Form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view model per case, so no error is carried over from a previous case.
        CashMovementViewModel vm(shifts_, shift, QStringLiteral("OUT"));
        bool recorded = false;
        QObject::connect(&vm, &CashMovementViewModel::recorded, [&] { recorded = true; });
        await(vm.submit(c.amount, c.reason));
        EXPECT_FALSE(recorded);
        EXPECT_EQ(vm.error(), c.error);
        EXPECT_EQ(vm.errorField(), c.field);
    }
    // No case recorded a movement, including the one the shift itself refused.
    EXPECT_EQ(countOf(QStringLiteral("cash_drawer_movements")), 0);
}

TEST_F(ShiftDialogViewModelsTest, CashMovementRecordsTheTrimmedReasonForEitherType) {
    const RegisterShift shift = openShift();
    // A lowercase "in" is still taken as a pay-in, as its heading shows.
    CashMovementViewModel payIn(shifts_, shift, QStringLiteral("in"));
    CashMovementViewModel payOut(shifts_, shift, QStringLiteral("OUT"));
    EXPECT_EQ(payIn.heading(), "Cash In (Pay-In)");
    EXPECT_EQ(payIn.reasonHint(), "e.g. Change top-up from bank");
    EXPECT_EQ(payOut.heading(), "Cash Out (Petty Cash)");
    EXPECT_EQ(payOut.reasonHint(), "e.g. Fuel for generator, Cleaning supplies");

    int recorded = 0;
    QObject::connect(&payIn, &CashMovementViewModel::recorded, [&] { ++recorded; });
    QObject::connect(&payOut, &CashMovementViewModel::recorded, [&] { ++recorded; });
    await(payIn.submit(QStringLiteral("1,000"), QStringLiteral("  Change top-up ")));
    await(payOut.submit(QStringLiteral("250.5"), QStringLiteral("Fuel")));
    EXPECT_EQ(recorded, 2);
    // "1,000" is 100,000 kobo in and "250.5" is 25,050 kobo out: 1,000,000 + 100,000 − 25,050 =
    // 1,074,950.
    EXPECT_EQ(await(shifts_.computeExpectedCash(shift.id)), 1'000'000 + 100'000 - 25'050);
    const auto movements = store_.sync([](Conn& c) {
        // Sorted by amount descending, so front() is the 100,000 kobo pay-in whose padded reason
        // was trimmed.
        return c.select<CashDrawerMovement>(QStringLiteral("ORDER BY amount_kobo DESC"));
    });
    ASSERT_EQ(movements.size(), 2u);
    const QString reason = movements.front().reason;
    EXPECT_EQ(reason, "Change top-up");
}

TEST_F(ShiftDialogViewModelsTest, CloseDialogFiguresAndLiveVariance) {
    RegisterShift shift = openShift(500'000);
    // Sales totals are written straight into the shift row. The shift is then read back, so the
    // view model is given those totals.
    store_.sync([&](Conn& c) {
        RegisterShiftsCompanion totals;
        totals.totalCashSalesKobo = 120'000;
        totals.totalCardSalesKobo = 80'000;
        totals.totalTransferSalesKobo = 30'000;
        c.updateById(totals, shift.id);
    });
    shift = *activeShift();
    await(shifts_.recordCashMovement(shift.id, "IN", 10'000, "Top-up"));
    await(shifts_.recordCashMovement(shift.id, "OUT", 5'000, "Fuel"));

    CloseShiftViewModel vm(shifts_, shift);
    // Loading stays true until load() has been awaited.
    EXPECT_TRUE(vm.isLoading());
    await(vm.load());
    EXPECT_FALSE(vm.isLoading());
    EXPECT_FALSE(vm.loadError());
    // Expected cash counts float, cash sales and cash movements, but not card or transfer sales:
    // 500,000 + 120,000 + 10,000 − 5,000 = 625,000 kobo = ₦6,250.00.
    const QList<std::pair<QString, QString>> expectedRows{
        {"Opening Float", "₦5,000.00"},           {"Cash Sales", "₦1,200.00"},
        {"Card / POS Sales", "₦800.00"},          {"Bank Transfer Sales", "₦300.00"},
        {"Pay-Ins (Cash In)", "₦100.00"},         {"Pay-Outs (Cash Out)", "-₦50.00"},
        {"Expected Cash in Drawer", "₦6,250.00"},
    };
    EXPECT_EQ(vm.summaryRows(), expectedRows);

    struct Case {
        QString counted;
        std::optional<QString> label;
        QString amount;
        Tone tone;
    };
    // Against ₦6,250 expected: 6,000 is ₦250 short, which is critical, and 6350 is ₦100 over,
    // which is a warning. Empty or unreadable counts give no variance, so the tone in those rows
    // is never compared.
    const Case cases[] = {
        {"6250", "Drawer Balanced", "₦0.00", Tone::success},
        {"6,000.00", "Cash Shortage (-)", "₦250.00", Tone::critical},
        {"6350", "Cash Overage (+)", "₦100.00", Tone::warning},
        {"", std::nullopt, {}, Tone::success},
        {"cash", std::nullopt, {}, Tone::success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted.toStdString());
        const auto variance = vm.variance(c.counted);
        ASSERT_EQ(variance.has_value(), c.label.has_value());
        if (!variance) continue;
        EXPECT_EQ(variance->label, *c.label);
        EXPECT_EQ(variance->amount, c.amount);
        EXPECT_EQ(variance->tone, c.tone);
    }
}

TEST_F(ShiftDialogViewModelsTest, ClosingStoresTrimmedNotesOrNone) {
    struct Case {
        const char* name;
        QString notes;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"blank", "   ", std::nullopt},
        {"spaces around", "  short by a note ", QStringLiteral("short by a note")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new shift because the previous case closed its own.
        const RegisterShift shift = openShift();
        CloseShiftViewModel vm(shifts_, shift);
        await(vm.load());
        std::optional<RegisterShift> closed;
        QObject::connect(&vm, &CloseShiftViewModel::closed,
                         [&](const RegisterShift& row) { closed = row; });
        // 9,750 naira is 975,000 kobo; 975,000 − 1,000,000 float = −25,000 kobo difference.
        await(vm.submit(QStringLiteral("9,750"), c.notes));
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed->status, "CLOSED");
        EXPECT_EQ(closed->closingCountedCashKobo, 975'000);
        EXPECT_EQ(closed->cashDifferenceKobo, -25'000);
        EXPECT_EQ(closed->closingNotes, c.stored);
    }
}

TEST_F(ShiftDialogViewModelsTest, CloseRefusalsKeepTheDialogWithItsMessage) {
    const RegisterShift shift = openShift();
    CloseShiftViewModel vm(shifts_, shift);
    await(vm.load());
    bool closed = false;
    QObject::connect(&vm, &CloseShiftViewModel::closed, [&] { closed = true; });

    // An empty, negative or non-numeric count is refused against the counted field and leaves the
    // shift open.
    for (const QString& text : {QStringLiteral(""), QStringLiteral("-1"), QStringLiteral("x")}) {
        await(vm.submit(text, {}));
        EXPECT_EQ(vm.error(), CloseShiftViewModel::kInvalidCount);
        EXPECT_EQ(vm.errorField(), CloseShiftViewModel::Field::Counted);
    }
    EXPECT_TRUE(activeShift());

    // The shift is closed through the repository, so the view model's next submit meets a shift
    // that is no longer open.
    await(shifts_.closeShift(shift.id, 1'000'000, std::nullopt));  // closed elsewhere meanwhile
    await(vm.submit(QStringLiteral("10000"), {}));
    EXPECT_FALSE(closed);
    // That refusal is shown against the form, and the button label is unchanged.
    EXPECT_EQ(vm.error(), "Shift is already closed.");
    EXPECT_EQ(vm.errorField(), CloseShiftViewModel::Field::Form);
    EXPECT_EQ(vm.buttonLabel(), "Close & Reconcile Shift");
}

TEST_F(ShiftDialogViewModelsTest, CloseDialogShowsALoadFailure) {
    const RegisterShift open = openShift();
    RegisterShift missing = open;
    missing.id = QStringLiteral("no-such-shift");
    CloseShiftViewModel vm(shifts_, missing);
    // Loading an unknown shift ends with a non-empty load error rather than leaving the view model
    // loading.
    await(vm.load());
    EXPECT_FALSE(vm.isLoading());
    ASSERT_TRUE(vm.loadError());
    EXPECT_FALSE(vm.loadError()->isEmpty());
    await(vm.submit(QStringLiteral("10000"), {}));
    EXPECT_EQ(activeShift(), open);  // nothing is closed from a dialog that could not load
}

}  // namespace
