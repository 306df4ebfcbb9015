/*
 * Tests CustomerAccountTexts, whose static functions turn customers, credit transactions and
 * loyalty-point entries into display strings and message tones. The local builders fix every
 * figure except the one under test: a transaction of 123,500 kobo with a balance of 20,000, a
 * points balance of 1,240, and a RETAIL, BRONZE customer. Money is given in kobo and shown in
 * naira with ₦, thousands separators and two decimals, except in wholeNaira.
 */
#include "features/customers/domain/customer_account_texts.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace quillo;

namespace {

using Texts = CustomerAccountTexts;

// The name starts in lower case so the initial test shows it being upper-cased.
Customer account(qint64 limitKobo, qint64 debtKobo, std::optional<QString> phone = std::nullopt) {
    Customer c;
    c.id = QStringLiteral("cus-1");
    c.fullName = QStringLiteral("ada Obi");
    c.phone = std::move(phone);
    c.creditLimitKobo = limitKobo;
    c.outstandingBalanceKobo = debtKobo;
    c.loyaltyTier = QStringLiteral("BRONZE");
    c.customerGroup = QStringLiteral("RETAIL");
    return c;
}

CustomerTransaction transaction(const QString& type, std::optional<QString> note) {
    CustomerTransaction t;
    t.transactionType = type;
    t.amountKobo = 123'500;
    t.balanceAfterKobo = 20'000;
    t.note = std::move(note);
    return t;
}

LoyaltyPointsLedgerData points(const QString& reason, qint64 delta,
                               std::optional<QString> saleId = std::nullopt) {
    LoyaltyPointsLedgerData p;
    p.reason = reason;
    p.pointsDelta = delta;
    p.balanceAfter = 1'240;
    p.saleId = std::move(saleId);
    return p;
}

}  // namespace

TEST(CustomerAccountTextsTest, ListEntryBadgesAndFigures) {
    // The first letter comes back upper-cased, and an empty name gives "?".
    EXPECT_EQ(Texts::initial(QStringLiteral("ada Obi")), "A");
    EXPECT_EQ(Texts::initial(QString()), "?");
    // Tier codes are read in any case ("gold"), and an unknown code is shown as Bronze.
    EXPECT_EQ(
        (QStringList{Texts::tierBadge("BRONZE"), Texts::tierBadge("SILVER"),
                     Texts::tierBadge("gold"), Texts::tierBadge("PLATINUM"),
                     Texts::tierBadge("UNKNOWN")}),
        (QStringList{"🥉 Bronze", "🥈 Silver", "🥇 Gold", "💎 Platinum", "🥉 Bronze"}));

    Customer c = account(0, 0);
    // Only the group spelled exactly RETAIL gets no badge; any other value, even lower-case
    // "retail", is shown as stored.
    EXPECT_EQ(Texts::groupBadge(c), std::nullopt);
    for (const char* group : {"WHOLESALE", "VIP", "retail"}) {
        c.customerGroup = QString::fromLatin1(group);
        EXPECT_EQ(Texts::groupBadge(c), QString::fromLatin1(group)) << group;
    }
    EXPECT_EQ(Texts::phoneOrNone(c), "No phone");
    EXPECT_EQ(Texts::phoneOrNone(account(0, 0, "0803 555 0101")), "0803 555 0101");
    c.loyaltyPoints = 1'250;
    c.loyaltyTier = QStringLiteral("SILVER");
    // points prints the number without a thousands separator, while tierAndBalance adds one.
    EXPECT_EQ(Texts::points(c), "1250 pts");
    EXPECT_EQ(Texts::tierAndBalance(c), "🥈 Silver (1,250 pts)");
}

TEST(CustomerAccountTextsTest, DebtCreditAndTheirColours) {
    struct Case {
        qint64 limit;
        qint64 debt;
        std::optional<QString> listed;
        MessageKind debtTone;
        qint64 available;
        MessageKind availableTone;
        bool owes;
    };
    // Available credit is limit minus debt floored at 0, so a debt of -500 raises it to 100,500
    // and a debt of 6,000,000 on a 5,000,000 limit gives 0; a listed debt appears only when the
    // debt is positive, even 1 kobo (₦0.01).
    const Case cases[] = {
        {100'000, 0, std::nullopt, MessageKind::Success, 100'000, MessageKind::Default, false},
        // A refund to store credit: the store owes the customer.
        {100'000, -500, std::nullopt, MessageKind::Success, 100'500, MessageKind::Default, false},
        {100'000, 1, "₦0.01", MessageKind::Error, 99'999, MessageKind::Default, true},
        {5'000'000, 6'000'000, "₦60,000.00", MessageKind::Error, 0, MessageKind::Error, true},
        {0, 0, std::nullopt, MessageKind::Success, 0, MessageKind::Error, false},
    };
    for (const Case& k : cases) {
        const Customer c = account(k.limit, k.debt);
        EXPECT_EQ(Texts::listedDebt(c), k.listed) << k.debt;
        EXPECT_EQ(Texts::debtTone(c), k.debtTone) << k.debt;
        EXPECT_EQ(Texts::availableCreditKobo(c), k.available) << k.debt;
        EXPECT_EQ(Texts::availableCreditTone(c), k.availableTone) << k.debt;
        EXPECT_EQ(Texts::owes(c), k.owes) << k.debt;
    }
}

TEST(CustomerAccountTextsTest, WholeNairaRoundsHalvesAwayFromZero) {
    // Kobo divided by 100 and rounded half away from zero with no separators: 123,450 is 1234.5
    // and gives 1235, and -150 is -1.5 and gives -2.
    EXPECT_EQ(Texts::wholeNaira(123'456), "1235");
    EXPECT_EQ(Texts::wholeNaira(123'450), "1235");
    EXPECT_EQ(Texts::wholeNaira(123'449), "1234");
    EXPECT_EQ(Texts::wholeNaira(0), "0");
    EXPECT_EQ(Texts::wholeNaira(100'000'000), "1000000");
    EXPECT_EQ(Texts::wholeNaira(-150), "-2");
}

TEST(CustomerAccountTextsTest, CreditLedgerRows) {
    // A credit sale raises the debt, so the amount carries "+" and the Error tone; a missing note
    // gives an empty string, and the balance shows balanceAfterKobo (20,000 kobo is ₦200.00).
    const CustomerTransaction sale = transaction("CREDIT_SALE", std::nullopt);
    EXPECT_EQ(Texts::transactionTitle(sale), "Credit Purchase");
    EXPECT_EQ(Texts::transactionAmount(sale), "+₦1,235.00");
    EXPECT_EQ(Texts::transactionTone(sale), MessageKind::Error);
    EXPECT_EQ(Texts::transactionNote(sale), "");
    EXPECT_EQ(Texts::transactionBalance(sale), "Bal: ₦200.00");
    // Every other kind lowers the debt: repayments and refunds to store credit alike.
    for (const char* type : {"PAYMENT", "REFUND_CREDIT"}) {
        const CustomerTransaction lowered = transaction(type, "Debt Repayment via CASH");
        EXPECT_EQ(Texts::transactionTitle(lowered), "Debt Repayment") << type;
        // The note, when present, is prefixed with "• ".
        EXPECT_EQ(Texts::transactionAmount(lowered), "-₦1,235.00") << type;
        EXPECT_EQ(Texts::transactionTone(lowered), MessageKind::Success) << type;
        EXPECT_EQ(Texts::transactionNote(lowered), "• Debt Repayment via CASH") << type;
    }
}

TEST(CustomerAccountTextsTest, PointsLedgerRows) {
    // Underscores in the reason become spaces, the sale is shown by the first eight characters of
    // its id, and a positive delta carries "+".
    const auto earned = points("SALE_EARNED", 12, "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b");
    EXPECT_EQ(Texts::pointsReason(earned), "SALE EARNED");
    EXPECT_EQ(Texts::pointsSale(earned), "• Sale 0190a1b2");
    EXPECT_EQ(Texts::pointsDelta(earned), "+12 pts");
    EXPECT_EQ(Texts::pointsTone(earned), MessageKind::Success);
    EXPECT_EQ(Texts::pointsBalance(earned), "Balance: 1240 pts");

    // A negative delta takes the Error tone, no sale id gives an empty string, and a zero delta
    // has no sign.
    const auto redeemed = points("REDEEMED_AT_CHECKOUT", -40);
    EXPECT_EQ(Texts::pointsReason(redeemed), "REDEEMED AT CHECKOUT");
    EXPECT_EQ(Texts::pointsSale(redeemed), "");
    EXPECT_EQ(Texts::pointsDelta(redeemed), "-40 pts");
    EXPECT_EQ(Texts::pointsTone(redeemed), MessageKind::Error);
    EXPECT_EQ(Texts::pointsDelta(points("ADJUSTED", 0)), "0 pts");
}

TEST(CustomerAccountTextsTest, PickerEntries) {
    // A zero limit reads "No Credit Limit"; otherwise the phone, when present, is joined with " •
    // ", and 5,000,000 minus 1,250,050 leaves 3,749,950 kobo, shown as ₦37,499.50.
    EXPECT_EQ(Texts::pickerCredit(account(0, 0)), "No Credit Limit");
    EXPECT_EQ(Texts::pickerCredit(account(5'000'000, 6'000'000, "0803")),
              "0803 • Credit Avail: ₦0.00");
    EXPECT_EQ(Texts::pickerCredit(account(5'000'000, 1'250'050)), "Credit Avail: ₦37,499.50");
    // A debt is listed only when positive, so zero and a negative balance give nullopt.
    EXPECT_EQ(Texts::pickerDebt(account(5'000'000, 6'000'000)), "Owes ₦60,000.00");
    EXPECT_EQ(Texts::pickerDebt(account(5'000'000, 0)), std::nullopt);
    EXPECT_EQ(Texts::pickerDebt(account(5'000'000, -100)), std::nullopt);
}
