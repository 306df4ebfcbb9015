/*
 * Tests ReceiptScreenViewModel, which reads a sale together with its store settings and shift from
 * the test database, turns them into a ReceiptCard of display strings, and prints through a
 * ReceiptPrinter taken from a provider. Each model gets its configuration from a ConfigLoader
 * returning a future. With an empty or failing loader, every store value falls to its fallback.
 * Blank configured values fall back to the saved settings row and then to built-in samples. Tests
 * call load() or print(), await the returned future, and then read card(), failure(), isPrinting()
 * or what was sent through notify. cardFor is also called directly to check summary rows without a
 * database.
 */
#include "features/sales/presentation/receipt_screen_view_model.h"

#include "core/database/store_settings_store.h"
#include "core/domain/errors.h"
#include "core/hardware/pos_hardware.h"
#include "features/sales/application/sales_repository.h"
#include "features/sales/presentation/sales_test_data.h"
#include "support/fake_receipt_printer.h"
#include "support/log_capture.h"
#include "support/printer_peers.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

using namespace quillo;
using namespace quillo::test;

namespace {

using Loader = ReceiptScreenViewModel::ConfigLoader;

// Local wall-clock times: both test zones must show the same texts.
const QDateTime kSaturdayMorning(QDate(2026, 3, 7), QTime(9, 5, 7));

// The configuration is copied into the lambda, so every call gives a finished future holding the
// values as they were when the loader was made.
Loader configOf(StoreConfig config) {
    return [config] { return QtFuture::makeReadyFuture(std::optional<StoreConfig>(config)); };
}

// Each call gives a future that already holds a StateError, so the model sees a configuration read
// that fails.
Loader failingLoader() {
    return [] {
        return QtFuture::makeExceptionalFuture<std::optional<StoreConfig>>(
            std::make_exception_ptr(StateError(QStringLiteral("disk gone"))));
    };
}

// Several values carry leading or trailing spaces, so the tests can check that the card trims
// them.
StoreConfig fullConfig() {
    StoreConfig config;
    config.storeName = QStringLiteral("  Mama Put Stores ");
    config.address = QStringLiteral(" 3 Allen Avenue, Ikeja ");
    config.phone = QStringLiteral("0803 555 0101");
    config.email = QStringLiteral("hello@mamaput.ng");
    config.tin = QStringLiteral(" 11223344-0001 ");
    config.receiptHeader = QStringLiteral("SALES RECEIPT");
    config.terminalId = QStringLiteral("TILL-2");
    config.stationLocation = QStringLiteral("Back Counter");
    config.receiptFooter = QStringLiteral(" Come again! ");
    config.returnPolicyNotice = QStringLiteral("No returns on sale items.");
    config.perishableAdvisory = QStringLiteral(" Keep frozen. ");
    return config;
}

// Labels in row order, so a test can check which rows appear and in what sequence without checking
// their amounts.
QStringList labelsOf(const QList<ReceiptCardRow>& rows) {
    QStringList labels;
    for (const ReceiptCardRow& row : rows) labels << row.label;
    return labels;
}

// Returns "(none)" when no row has the label, so a missing row fails the comparison with a
// readable value.
QString valueOf(const QList<ReceiptCardRow>& rows, const QString& label) {
    for (const ReceiptCardRow& row : rows)
        if (row.label == label) return row.value;
    return QStringLiteral("(none)");
}

class ReceiptScreenViewModelTest : public ::testing::Test {
protected:
    TestStore store;
    SalesRepository sales{store.db()};
    // The provider given to each model returns this member as it is when called, so a test sets it
    // before calling print().
    std::shared_ptr<ReceiptPrinter> printer;

    // The optional shift id and cashier are what a screen would pass. Leaving them unset makes the
    // model fall back to the sale's own shift.
    std::unique_ptr<ReceiptScreenViewModel> model(QString saleId, Loader loader = {},
                                                  std::optional<QString> shiftId = std::nullopt,
                                                  std::optional<QString> cashier = std::nullopt) {
        return std::make_unique<ReceiptScreenViewModel>(
            sales, std::move(saleId), std::move(shiftId), std::move(cashier), true,
            std::move(loader), [this] { return printer; });
    }
    // Awaits the load. If it produced no card, it records a failure and returns an empty card, so
    // the test goes on to report its other mismatches instead of dereferencing an empty optional.
    ReceiptCard loaded(ReceiptScreenViewModel& vm) {
        await(vm.load());
        if (!vm.card()) {
            ADD_FAILURE() << "no card";
            return {};
        }
        return *vm.card();
    }
    // The cashier name is the only shift field the cashier lookups read; every shift here uses the
    // same cashierId.
    void insertShift(const QString& id, const QString& cashier) {
        store.sync([=](Conn& c) {
            c.insert(RegisterShiftsCompanion::insert({.id = id,
                                                      .cashierId = "staff",
                                                      .cashierName = cashier,
                                                      .openedAt = kSaturdayMorning}));
        });
    }
    // StoreSettingsStore::save takes a clock; a fake one keeps the write independent of the real
    // time.
    void insertSettingsRow(StoreSettingsValues values) {
        FakeClock clock;
        store.sync([&](Conn& c) { StoreSettingsStore::save(c, values, clock); });
    }
};

}  // namespace

TEST_F(ReceiptScreenViewModelTest, EveryFallbackWithNothingOfTheStore) {
    // 150000 kobo of rice plus 11250 VAT gives the 161250 total, shown as ₦1,612.50.
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1",
                       .totalKobo = 161250,
                       .completedAt = kSaturdayMorning,
                       .subtotalKobo = 150000,
                       .vatKobo = 11250,
                       .lines = {{"Rice 5kg", 1, 150000}}});
    });
    // No loader, and a loader that fails: both leave the card without a configuration.
    for (Loader loader : {Loader(), failingLoader()}) {
        // A fresh model for each loader, so one loader's result cannot carry over to the other.
        auto vm = model("s1", loader);
        const ReceiptCard card = loaded(*vm);
        EXPECT_EQ(card.storeName, "QUILLO RETAIL STORE");
        EXPECT_EQ(card.address, ReceiptScreenViewModel::kSampleAddress);
        // With no configuration, the contact line joins the sample phone and email with a bullet
        // after "Tel: ".
        EXPECT_EQ(card.contact, "Tel: " + ReceiptScreenViewModel::kSamplePhone + " • " +
                                    ReceiptScreenViewModel::kSampleEmail);
        EXPECT_EQ(card.tin, ReceiptScreenViewModel::kSampleTin);
        EXPECT_EQ(card.header, "*** TAX INVOICE / CASH RECEIPT ***");
        EXPECT_EQ(card.details, (QList<ReceiptCardRow>{{"RECEIPT NO", "R-1"},
                                                       {"DATE", "Sat, 07 Mar 2026"},
                                                       {"TIME", "09:05:07 AM"},
                                                       {"CASHIER", "Cashier"},
                                                       {"TERMINAL", "REG-01 (Station A)"}}));
        // Quantity right-aligned in three characters, then the unit price, then the line total.
        EXPECT_EQ(card.lines,
                  (QList<ReceiptCardLine>{{"Rice 5kg", "  1 × ₦1,500.00", "₦1,500.00"}}));
        // Pieces are the summed quantities; lines count the sale's rows.
        EXPECT_EQ(card.itemsSold, "1 pcs (1 lines)");
        EXPECT_EQ(card.summary,
                  (QList<ReceiptCardRow>{{"SUBTOTAL", "₦1,500.00"}, {"VAT", "₦112.50"}}));
        EXPECT_EQ(card.totalDue, "₦1,612.50");
        // No tender rows: the sale's own method for the whole total.
        EXPECT_EQ(card.tenders, (QList<ReceiptCardRow>{{"TENDERED (CASH)", "₦1,612.50"},
                                                       {"CHANGE RETURNED", "₦0.00"}}));
        EXPECT_EQ(card.loyalty, std::nullopt);
        EXPECT_TRUE(card.showBarcode);
        EXPECT_EQ(card.receiptNumber, "R-1");
        EXPECT_EQ(card.footer, "*** THANK YOU FOR YOUR PATRONAGE! ***");
        // Seven days is the window used when no configuration gives one.
        EXPECT_EQ(card.returnPolicy,
                  "Goods sold in good condition are returnable\nwithin 7 days upon presentation "
                  "of this slip.");
        EXPECT_EQ(card.perishableAdvisory, std::nullopt);
    }
}

TEST_F(ReceiptScreenViewModelTest, EveryValueOfTheStoreAndTheSale) {
    // The model gets no screen cashier or shift, so the cashier comes from the sale's shift row.
    insertShift("shift-1", "Bola Ade");
    store.sync([](Conn& c) {
        // The lines come to 2×50000 + 100000 + 5×40000 = 400000 subtotal. Taking off the 40000
        // discount and adding 20000 sales tax gives 380000. The 300000 card and 80000 cash tenders
        // meet that with zero change.
        insertSale(
            c, {.id = "s1",
                .receiptNumber = "R-1773479108000",
                .totalKobo = 380000,
                .completedAt = kSaturdayMorning,
                .paymentMethod = "split",
                .shiftId = QStringLiteral("shift-1"),
                .customerName = QStringLiteral("  Chinedu Eze "),
                .subtotalKobo = 400000,
                .vatKobo = 0,
                .salesTaxKobo = 20000,
                .discountKobo = 40000,
                .promoNotes = QStringLiteral("Weekend 10% off"),
                .pointsEarned = 12,
                .pointsRedeemed = 100,
                .lines = {{"Zobo 50cl", 2, 50000}, {"Agege bread", 1, 100000}, {"Malt", 5, 40000}},
                .payments = {{"card", 300000}, {"cash", 80000}}});
    });
    StoreConfig config = fullConfig();
    config.returnWindowDays = 14;
    auto vm = model("s1", configOf(config));
    const ReceiptCard card = loaded(*vm);
    // The padded configured name is trimmed, then upper-cased.
    EXPECT_EQ(card.storeName, "MAMA PUT STORES");
    EXPECT_EQ(card.address, "3 Allen Avenue, Ikeja");
    EXPECT_EQ(card.contact, "Tel: 0803 555 0101 • hello@mamaput.ng");
    // The trimmed tax number follows a "TIN: " prefix.
    EXPECT_EQ(card.tin, "TIN: 11223344-0001");
    EXPECT_EQ(card.header, "SALES RECEIPT");
    EXPECT_EQ(card.details, (QList<ReceiptCardRow>{{"RECEIPT NO", "R-1773479108000"},
                                                   {"DATE", "Sat, 07 Mar 2026"},
                                                   {"TIME", "09:05:07 AM"},
                                                   {"CASHIER", "Bola Ade"},
                                                   {"TERMINAL", "TILL-2 (Back Counter)"},
                                                   {"CUSTOMER", "Chinedu Eze"}}));
    ASSERT_EQ(card.lines.size(), 3);
    EXPECT_EQ(card.lines[2], (ReceiptCardLine{"Malt", "  5 × ₦400.00", "₦2,000.00"}));
    EXPECT_EQ(card.itemsSold, "8 pcs (3 lines)");
    // Sales tax and no VAT: no VAT row.
    EXPECT_EQ(card.summary,
              (QList<ReceiptCardRow>{{"SUBTOTAL", "₦4,000.00"},
                                     {"DISCOUNT (Weekend 10% off)", "\u2212₦400.00", true},
                                     {"SALES TAX", "₦200.00"}}));
    EXPECT_EQ(card.totalDue, "₦3,800.00");
    EXPECT_EQ(card.tenders, (QList<ReceiptCardRow>{{"TENDERED (CARD)", "₦3,000.00"},
                                                   {"TENDERED (CASH)", "₦800.00"},
                                                   {"CHANGE RETURNED", "₦0.00"}}));
    // Both earned and redeemed points are set, and only the earned line is shown.
    EXPECT_EQ(card.loyalty, QStringLiteral("Loyalty Points Earned: +12 pts"));
    EXPECT_TRUE(card.showBarcode);
    EXPECT_EQ(card.footer, "Come again!");
    EXPECT_EQ(card.returnPolicy, "No returns on sale items.");
    EXPECT_EQ(card.perishableAdvisory, QStringLiteral("Keep frozen."));

    // Blank notices fall back, the window days from the configuration.
    config.returnPolicyNotice = QStringLiteral("   ");
    config.perishableAdvisory = QString();
    config.showBarcodeOnReceipt = false;
    // A whitespace-only notice and an empty advisory both count as blank.
    auto plain = model("s1", configOf(config));
    const ReceiptCard fallback = loaded(*plain);
    // The fallback policy takes its day count, 14 here, from the configuration.
    EXPECT_EQ(fallback.returnPolicy,
              "Goods sold in good condition are returnable\nwithin 14 days upon presentation of "
              "this slip.");
    EXPECT_EQ(fallback.perishableAdvisory, std::nullopt);
    EXPECT_FALSE(fallback.showBarcode);
}

TEST_F(ReceiptScreenViewModelTest, StoreNameTaxNumberAndFooterFallBackToTheSettingsRow) {
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1",
                       .totalKobo = 100,
                       .completedAt = kSaturdayMorning});
    });
    // The settings row is the second source for store name, tax number and footer. Address and
    // header are not taken from it, so they go straight to the samples.
    insertSettingsRow({.storeName = QStringLiteral(" Corner Shop "),
                       .tin = QStringLiteral("99887766-0001"),
                       .receiptFooter = QStringLiteral("See you soon")});
    StoreConfig blank = fullConfig();
    blank.storeName = QStringLiteral("  ");
    blank.tin = QString();
    blank.receiptFooter = QStringLiteral(" ");
    blank.address = QString();
    blank.receiptHeader = QString();
    // A blank configuration and no configuration give the same result, with the three values taken
    // from the settings row.
    for (Loader loader : {configOf(blank), Loader()}) {
        auto vm = model("s1", loader);
        const ReceiptCard card = loaded(*vm);
        EXPECT_EQ(card.storeName, "CORNER SHOP");
        EXPECT_EQ(card.tin, "TIN: 99887766-0001");
        EXPECT_EQ(card.footer, "See you soon");
        EXPECT_EQ(card.address, ReceiptScreenViewModel::kSampleAddress);
        EXPECT_EQ(card.header, "*** TAX INVOICE / CASH RECEIPT ***");
    }
    // A row without a TIN: the sample line.
    insertSettingsRow({.storeName = QStringLiteral("Corner Shop"),
                       .tin = std::nullopt,
                       .receiptFooter = QStringLiteral("See you soon")});
    // With the row now saved without a TIN, the tax line returns to the sample.
    auto vm = model("s1");
    EXPECT_EQ(loaded(*vm).tin, ReceiptScreenViewModel::kSampleTin);
}

TEST_F(ReceiptScreenViewModelTest, CashierComesFromTheScreenThenTheShiftThenTheSale) {
    insertShift("open", "Bola Ade");
    insertShift("sale-shift", "Tunde Bakare");
    store.sync([](Conn& c) {
        insertSale(c, {.id = "with-shift",
                       .receiptNumber = "R-1",
                       .totalKobo = 100,
                       .completedAt = kSaturdayMorning,
                       .shiftId = QStringLiteral("sale-shift")});
        insertSale(c, {.id = "gone-shift",
                       .receiptNumber = "R-2",
                       .totalKobo = 100,
                       .completedAt = kSaturdayMorning,
                       .shiftId = QStringLiteral("gone")});
        insertSale(c, {.id = "no-shift",
                       .receiptNumber = "R-3",
                       .totalKobo = 100,
                       .completedAt = kSaturdayMorning});
    });
    // Cashier order read off the cases: the screen's cashier first, then the cashier of the
    // screen's shift, then the cashier of the sale's shift. A sale shift id with no row shows
    // "Cashier (id)", and no shift at all shows "Cashier". An unknown screen shift adds no id.
    struct Case {
        const char* saleId;
        std::optional<QString> screenShift;
        std::optional<QString> screenCashier;
        const char* shown;
    };
    const Case cases[] = {
        {"with-shift", QStringLiteral("open"), QStringLiteral("Ngozi Okafor"), "Ngozi Okafor"},
        {"with-shift", QStringLiteral("open"), std::nullopt, "Bola Ade"},
        {"with-shift", std::nullopt, std::nullopt, "Tunde Bakare"},
        {"gone-shift", std::nullopt, std::nullopt, "Cashier (gone)"},
        {"no-shift", std::nullopt, std::nullopt, "Cashier"},
        {"no-shift", QStringLiteral("gone"), std::nullopt, "Cashier"},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the expected text.
        SCOPED_TRACE(c.shown);
        auto vm = model(c.saleId, {}, c.screenShift, c.screenCashier);
        EXPECT_EQ(valueOf(loaded(*vm).details, "CASHIER"), c.shown);
    }
}

// The sale, the settings row and the shift come in one read; a part that fails leaves its
// fallbacks rather than the whole card unread.
TEST_F(ReceiptScreenViewModelTest, UnreadableSettingsAndShiftLeaveTheirFallbacks) {
    insertSettingsRow({.storeName = QStringLiteral("Mama Put Foods"),
                       .tin = std::nullopt,
                       .receiptFooter = QString()});
    insertShift("shift-1", "Bola Ade");
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1",
                       .totalKobo = 100,
                       .completedAt = kSaturdayMorning,
                       .shiftId = QStringLiteral("shift-1")});
        // Both tables are dropped after the rows are written. The one read then fails on settings
        // and shift while the sale itself still reads.
        c.executeScript(QStringLiteral("DROP TABLE store_settings; DROP TABLE register_shifts;"));
    });
    auto vm = model("s1");
    const ReceiptCard card = loaded(*vm);
    EXPECT_EQ(card.storeName, QStringLiteral("QUILLO RETAIL STORE"));
    // An unreadable shift is shown like a missing one, with its id.
    EXPECT_EQ(valueOf(card.details, "CASHIER"), QStringLiteral("Cashier (shift-1)"));
}

TEST_F(ReceiptScreenViewModelTest, TwelveHourTimesAroundMidnightAndNoon) {
    struct Case {
        QTime time;
        const char* shown;
    };
    // The midnight hour reads 12 AM, the noon hour 12 PM, and the second before noon stays AM.
    const Case cases[] = {{QTime(0, 5), "12:05:00 AM"},
                          {QTime(12, 30), "12:30:00 PM"},
                          {QTime(11, 59, 59), "11:59:59 AM"},
                          {QTime(23, 1, 2), "11:01:02 PM"}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case adds its own sale, s1 to s4, because the store keeps rows between iterations.
        const QString id = QStringLiteral("s%1").arg(++n);
        store.sync([&](Conn& conn) {
            insertSale(conn, {.id = id,
                              .receiptNumber = "R-" + id,
                              .totalKobo = 100,
                              .completedAt = QDateTime(QDate(2026, 3, 9), c.time)});
        });
        auto vm = model(id);
        const ReceiptCard card = loaded(*vm);
        EXPECT_EQ(valueOf(card.details, "TIME"), c.shown);
        // All four times share the same date line, with an abbreviated weekday.
        EXPECT_EQ(valueOf(card.details, "DATE"), "Mon, 09 Mar 2026");
    }
}

// Builds ReceiptViewData in memory and calls the static cardFor with no configuration, so only the
// sale's fields decide the summary and loyalty lines.
TEST(ReceiptCardTest, SummaryRowsDiscountsAndLoyalty) {
    struct Case {
        const char* name;
        qint64 vat, salesTax, discount;
        std::optional<QString> notes;
        qint64 earned, redeemed;
        QStringList labels;
        std::optional<QString> loyalty;
    };
    // Rules read off the cases. VAT shows when it is non-zero or when neither tax is set. SALES
    // TAX shows only when non-zero. A discount row appears only when the discount is non-zero; it
    // is named from non-empty notes and otherwise reads "DISCOUNT / SAVINGS". Earned points take
    // the loyalty line over redeemed ones, and with neither there is none.
    const Case cases[] = {
        {"no tax at all shows a zero VAT",
         0,
         0,
         0,
         std::nullopt,
         0,
         0,
         {"SUBTOTAL", "VAT"},
         std::nullopt},
        {"both taxes",
         75,
         50,
         0,
         std::nullopt,
         0,
         0,
         {"SUBTOTAL", "VAT", "SALES TAX"},
         std::nullopt},
        {"discount without notes",
         75,
         0,
         10,
         std::nullopt,
         0,
         7,
         {"SUBTOTAL", "DISCOUNT / SAVINGS", "VAT"},
         "Loyalty Points Redeemed: 7 pts"},
        {"empty notes",
         75,
         0,
         10,
         QString(),
         1,
         7,
         {"SUBTOTAL", "DISCOUNT / SAVINGS", "VAT"},
         "Loyalty Points Earned: +1 pts"},
        {"named discount",
         0,
         50,
         10,
         QStringLiteral("Promo"),
         0,
         0,
         {"SUBTOTAL", "DISCOUNT (Promo)", "SALES TAX"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptViewData data;
        // Only the tax, discount, notes and points vary between cases; subtotal and total stay at
        // 1000.
        data.receipt.sale = Sale{.receiptNumber = "R-1",
                                 .subtotalKobo = 1000,
                                 .discountKobo = c.discount,
                                 .vatKobo = c.vat,
                                 .totalKobo = 1000,
                                 .loyaltyPointsEarned = c.earned,
                                 .loyaltyPointsRedeemed = c.redeemed,
                                 .promoNotes = c.notes,
                                 .paymentMethod = "cash",
                                 .completedAt = kSaturdayMorning,
                                 .salesTaxKobo = c.salesTax};
        const ReceiptCard card = ReceiptScreenViewModel::cardFor(data, std::nullopt);
        EXPECT_EQ(labelsOf(card.summary), c.labels);
        EXPECT_EQ(card.loyalty, c.loyalty);
    }
}

// A sale that cannot be read is a failure in staff words, never a wait without end; the log
// keeps the kind. A sale that is not there says so, not the store's "No element".
TEST_F(ReceiptScreenViewModelTest, ASaleThatCannotBeReadIsShownAsFailed) {
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1",
                       .totalKobo = 150000,
                       .completedAt = kSaturdayMorning,
                       .lines = {{"Rice 5kg", 1, 150000}}});
    });
    struct Case {
        const char* name;
        QString saleId;
        QString breakStore;
        QString shown;
        QString logged;
    };
    // The cases share the store, so the table dropped in the second case stays dropped; the first
    // case only needs an id that is not stored.
    const Case cases[] = {
        {"no such sale",
         "missing",
         {},
         "This sale could not be found.",
         "sale \"missing\" not found"},
        {"its lines unreadable", "s1", "DROP TABLE sale_lines",
         "This sale could not be loaded: no such table: sale_lines",
         "SqliteException(1): no such table: sale_lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a case with a statement breaks the store.
        if (!c.breakStore.isEmpty()) store.sync([&](Conn& conn) { conn.execute(c.breakStore); });
        auto vm = model(c.saleId);
        EXPECT_EQ(vm->failure(), std::nullopt) << "nothing has failed while it loads";
        // The spy is attached before load, so the single changed emission is counted.
        QSignalSpy changed(vm.get(), &ReceiptScreenViewModel::changed);
        // Capture starts before load, so the line logged while loading is caught.
        LogCapture log;
        await(vm->load());
        EXPECT_EQ(vm->card(), std::nullopt);
        EXPECT_EQ(vm->failure(), c.shown);
        // A failed load notifies once, not once per step.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(log.holds(c.logged)) << log.lines().join('\n').toStdString();
    }
}

TEST_F(ReceiptScreenViewModelTest, PrintsTheSaleByIdAndSaysHowItWent) {
    store.sync([](Conn& c) {
        insertSale(c, {.id = "s1",
                       .receiptNumber = "R-1773479107000",
                       .totalKobo = 1000,
                       .completedAt = kSaturdayMorning,
                       .lines = {{"Rice 5kg", 1, 1000}}});
    });
    struct Said {
        QStringList texts;
        QList<MessageKind> tones;
    };
    // Records every notify text and kind in order, so a test sees exactly what was said.
    auto listen = [](ReceiptScreenViewModel& vm, Said& said) {
        QObject::connect(&vm, &ReceiptScreenViewModel::notify, &vm,
                         [&said](const QString& text, MessageKind tone) {
                             said.texts << text;
                             said.tones << tone;
                         });
    };

    RecordingListener peer;
    PosHardware reachable(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), peer.port()));
    // From here the provider returns the reachable printer.
    printer = reachable.printer();
    auto vm = model("s1", {}, QStringLiteral("shift"), QStringLiteral("Ada Obi"));
    Said said;
    listen(*vm, said);
    // print() marks the model as printing before its future finishes; awaiting it clears the flag.
    auto printing = vm->print();
    EXPECT_TRUE(vm->isPrinting());
    await(std::move(printing));
    EXPECT_FALSE(vm->isPrinting());
    EXPECT_EQ(said.texts, QStringList{"Receipt sent to printer."});
    EXPECT_EQ(said.tones, QList{MessageKind::Success});
    // Waits for the listener to receive the job.
    const QList<QByteArray> jobs = peer.awaitJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    // By the sale id alone: no cashier, no drawer kick, no reprint mark, whatever the screen got.
    const auto plain = std::make_shared<FakeReceiptPrinter>();
    await(ReceiptPrintingService(sales, plain).printReceipt(QStringLiteral("s1")));
    EXPECT_EQ(jobs[0], plain->received().value(0));
    EXPECT_TRUE(jobs[0].contains("R-1773479107000"));

    // closedPort gives a port with nothing listening, so the connection is refused.
    const quint16 dead = closedPort();
    PosHardware unreachable(
        PrinterSettings(PrinterConnection::network, {}, QStringLiteral("127.0.0.1"), dead));
    // Models made after this point get the unreachable printer.
    printer = unreachable.printer();
    Said failed;
    auto again = model("s1");
    listen(*again, failed);
    await(again->print());
    // The printer's own failure text is passed on unchanged, as an error.
    EXPECT_EQ(failed.texts,
              QStringList{QStringLiteral("Could not reach the receipt printer at 127.0.0.1:%1 "
                                         "(Connection refused). Check that it is switched on and "
                                         "on the same network.")
                              .arg(dead)});
    EXPECT_EQ(failed.tones, QList{MessageKind::Error});
    // The flag also clears when printing fails.
    EXPECT_FALSE(again->isPrinting());
}
