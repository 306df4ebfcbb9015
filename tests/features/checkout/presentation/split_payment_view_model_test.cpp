/*
 * Tests for SplitPaymentViewModel, which splits an amount due in kobo across cash, card, transfer
 * and credit tenders. A model is built from an optional customer and the amount due. Typed texts
 * are read as kobo through toKobo, and status, canComplete and fillRest follow the running total.
 * submit makes the final checks (credit limit, negative amounts) and returns the payment lines or
 * nothing, with error() explaining a refusal.
 */
#include "features/checkout/presentation/split_payment_view_model.h"

#include <gtest/gtest.h>

namespace quillo::test {
namespace {

using Tender = SplitPaymentViewModel::Tender;

// 1,000,000 kobo is ₦10,000, at 100 kobo to the naira, as fillText(600'000) giving "6000" shows.
constexpr qint64 kTenThousand = 1'000'000;

// Available credit is the limit less what is owed. For example, 500'000 − 300'000 = 200'000 kobo,
// the ₦2,000.00 in the limit error, and an owed amount above the limit gives 0.
Customer customerWithCredit(qint64 limitKobo, qint64 owedKobo) {
    Customer c;
    c.id = QStringLiteral("c1");
    c.fullName = QStringLiteral("Bola Ade");
    c.creditLimitKobo = limitKobo;
    c.outstandingBalanceKobo = owedKobo;
    return c;
}

// Commas are dropped, spaces trimmed and fractions rounded to the nearest kobo ("0.005" → 1,
// "1.999" → 200). Empty or non-numeric text reads as 0, and a minus sign is kept.
TEST(SplitPaymentViewModel, ReadsTypedAmounts) {
    const std::pair<const char*, qint64> cases[] = {
        {"1,500", 150'000}, {" 4000 ", 400'000}, {"1500.5", 150'050},
        {"0.005", 1},       {"1.999", 200},      {"", 0},
        {"abc", 0},         {"-20", -2'000},
    };
    for (const auto& [text, kobo] : cases)
        EXPECT_EQ(SplitPaymentViewModel::toKobo(QString::fromUtf8(text)), kobo) << text;
    // Whole naira are written without decimals, and any kobo part gives two decimals.
    EXPECT_EQ(SplitPaymentViewModel::fillText(600'000), QStringLiteral("6000"));
    EXPECT_EQ(SplitPaymentViewModel::fillText(150'050), QStringLiteral("1500.50"));
}

// ₦4,000 of ₦10,000 leaves ₦6,000 remaining. The card then covers it exactly, and the lines come
// out cash first, then card, each without a reference.
TEST(SplitPaymentViewModel, CashThenCardMakeAReadySplit) {
    SplitPaymentViewModel vm(std::nullopt, kTenThousand);
    vm.setText(Tender::Cash, QStringLiteral("4,000"));
    EXPECT_EQ(vm.statusText(), QStringLiteral("Remaining: ₦6,000.00"));
    EXPECT_EQ(vm.status(), SplitPaymentViewModel::Status::Remaining);
    EXPECT_FALSE(vm.canComplete());
    vm.setText(Tender::Card, QStringLiteral("6000"));
    EXPECT_EQ(vm.statusText(), QStringLiteral("Fully Allocated • Ready"));
    EXPECT_EQ(vm.allocatedText(), QStringLiteral("Allocated: ₦10,000.00"));
    ASSERT_TRUE(vm.canComplete());
    const std::optional<SplitPaymentResult> result = vm.submit();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->lines,
              (std::vector<PaymentLine>{
                  {.method = PaymentMethod::cash, .amountKobo = 400'000, .reference = {}},
                  {.method = PaymentMethod::card, .amountKobo = 600'000, .reference = {}}}));
}

// Cash takes ₦4,000, leaving ₦6,000, but credit can fill only the ₦2,000 still available. Once
// credit is cleared, card fills the whole ₦6,000.
TEST(SplitPaymentViewModel, FillRestTakesWhatTheOthersLeaveCappedByCredit) {
    SplitPaymentViewModel vm(customerWithCredit(500'000, 300'000), kTenThousand);
    vm.setText(Tender::Cash, QStringLiteral("4000"));
    vm.fillRest(Tender::Credit);
    EXPECT_EQ(vm.text(Tender::Credit), QStringLiteral("2000")) << "capped by the available credit";
    vm.setText(Tender::Credit, QString());
    vm.fillRest(Tender::Card);
    EXPECT_EQ(vm.text(Tender::Card), QStringLiteral("6000"));
    // Cash of ₦12,000 already exceeds the due amount, so the filled transfer is 0 and not −2,000.
    vm.setText(Tender::Cash, QStringLiteral("12000"));
    vm.fillRest(Tender::Transfer);
    EXPECT_EQ(vm.text(Tender::Transfer), QStringLiteral("0")) << "never below nothing";
}

TEST(SplitPaymentViewModel, OverallocationBlocksCompletion) {
    SplitPaymentViewModel vm(std::nullopt, kTenThousand);
    // ₦12,000 against ₦10,000 due is ₦2,000 over, which blocks completion and submission.
    vm.setText(Tender::Cash, QStringLiteral("12000"));
    EXPECT_EQ(vm.status(), SplitPaymentViewModel::Status::Overallocated);
    EXPECT_EQ(vm.statusText(), QStringLiteral("Overallocated by ₦2,000.00"));
    EXPECT_FALSE(vm.canComplete());
    EXPECT_FALSE(vm.submit());
}

TEST(SplitPaymentViewModel, RefusesCreditBeyondTheAvailableLimitAndNegativeAmounts) {
    SplitPaymentViewModel vm(customerWithCredit(500'000, 300'000), kTenThousand);
    vm.setText(Tender::Cash, QStringLiteral("7000"));
    vm.setText(Tender::Credit, QStringLiteral("3000"));
    // canComplete looks only at the total: 7,000 + 3,000 = 10,000. The credit limit is checked
    // only on submit.
    ASSERT_TRUE(vm.canComplete()) << "typing is not capped";
    EXPECT_FALSE(vm.submit());
    EXPECT_EQ(vm.error(),
              QStringLiteral("Credit amount exceeds customer available limit of ₦2,000.00"));
    EXPECT_EQ(vm.text(Tender::Credit), QStringLiteral("3000")) << "the amounts stay";

    SplitPaymentViewModel negative(std::nullopt, kTenThousand);
    negative.setText(Tender::Cash, QStringLiteral("12000"));
    // 12,000 + (−2,000) balances to the due amount, so only submit catches the negative card
    // amount and names its tender.
    negative.setText(Tender::Card, QStringLiteral("-2000"));
    ASSERT_TRUE(negative.canComplete());
    EXPECT_FALSE(negative.submit());
    EXPECT_EQ(negative.error(),
              QStringLiteral("Amounts cannot be negative: correct the Card / POS amount."));
}

TEST(SplitPaymentViewModel, TransferReferenceOnlyWithATransfer) {
    SplitPaymentViewModel vm(std::nullopt, kTenThousand);
    // A reference typed with no transfer amount is neither shown nor turned into a line.
    vm.setReference(QStringLiteral("GTB/1"));
    EXPECT_FALSE(vm.showsReference());
    vm.setText(Tender::Cash, QStringLiteral("10000"));
    EXPECT_EQ(vm.submit()->lines.size(), 1u) << "a reference alone makes no line";

    vm.setText(Tender::Cash, QStringLiteral("4000"));
    vm.setText(Tender::Transfer, QStringLiteral("6000"));
    EXPECT_TRUE(vm.showsReference());
    // A reference of spaces only counts as none, and a filled one is trimmed.
    vm.setReference(QStringLiteral("   "));
    EXPECT_EQ(
        vm.submit()->lines.back(),
        (PaymentLine{.method = PaymentMethod::transfer, .amountKobo = 600'000, .reference = {}}));
    vm.setReference(QStringLiteral(" GTB/Ref12903 "));
    EXPECT_EQ(vm.submit()->lines.back().reference, QStringLiteral("GTB/Ref12903"));
}

TEST(SplitPaymentViewModel, CreditRowNeedsACustomerWithCreditLeft) {
    // A walk-in sale has no customer, so the credit row is disabled with a hint to select one.
    const SplitPaymentViewModel walkIn(std::nullopt, kTenThousand);
    EXPECT_FALSE(walkIn.isEnabled(Tender::Credit));
    EXPECT_EQ(walkIn.disabledHint(Tender::Credit),
              QStringLiteral("Select a customer at checkout to enable credit"));
    // Owed 700'000 against a limit of 500'000 leaves no credit, and the hint changes while other
    // tenders stay enabled.
    const SplitPaymentViewModel exhausted(customerWithCredit(500'000, 700'000), kTenThousand);
    EXPECT_EQ(exhausted.availableCreditKobo(), 0);
    EXPECT_EQ(exhausted.disabledHint(Tender::Credit),
              QStringLiteral("Customer has reached their maximum credit limit"));
    EXPECT_TRUE(exhausted.isEnabled(Tender::Cash));
}

TEST(SplitPaymentViewModel, NothingDueIsReadyAtOnce) {
    // With nothing due the status is Ready at once and submit gives no lines.
    SplitPaymentViewModel vm(std::nullopt, 0);
    EXPECT_EQ(vm.status(), SplitPaymentViewModel::Status::Ready);
    const std::optional<SplitPaymentResult> result = vm.submit();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->lines.empty());
}

}  // namespace
}  // namespace quillo::test
