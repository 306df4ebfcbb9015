/*
 * Checks the bytes the waybill encoder prints for a stock transfer. Two records are compared whole
 * against stored golden files. A table of variants then checks single printed lines, the fixed
 * leading and trailing bytes, and the count of escape bytes. Every record starts from fullRecord,
 * which fills each optional field and gives one line a lot, or from plainRecord, which clears
 * those fields.
 */
#include "features/transfers/application/transfer_waybill_encoder.h"

#include "support/golden.h"

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

// Local wall times, so the printed date is the same in every time zone.
const QDateTime kDispatched(QDate(2025, 12, 13), QTime(10, 0, 56, 789));
// Used only by the case whose record has no dispatch time, so its 18:45 is the time that case
// expects to see printed.
const QDateTime kCreated(QDate(2025, 12, 12), QTime(18, 45, 3));

// The line id and product id are the name with fixed prefixes, and transit loss is always zero.
// Leaving out the batch gives a line with no lot.
StockTransferLineRecord line(const QString& name, qint64 quantity, qint64 unitCost,
                             std::optional<QString> batch = std::nullopt) {
    return {.id = QStringLiteral("line-") + name,
            .productId = QStringLiteral("p-") + name,
            .productName = name,
            .quantityDispatched = quantity,
            .quantityTransitLoss = 0,
            .unitCostKobo = unitCost,
            .batchNumber = std::move(batch)};
}

StockTransferRecord fullRecord() {
    return {
        .id = QStringLiteral("t-1"),
        .transferNumber = QStringLiteral("IBT-2025-56789"),
        .sourceBranchId = QStringLiteral("branch_hq"),
        .sourceBranchName = QStringLiteral("Central Warehouse (Ikeja HQ)"),
        .destinationBranchId = QStringLiteral("branch_lekki"),
        .destinationBranchName = QStringLiteral("Lekki Phase 1 Retail Store"),
        .status = TransferStatus::inTransit,
        .dispatchedAt = kDispatched,
        .dispatchedBy = QStringLiteral("Ada Obi"),
        .courierOrDriver = QStringLiteral("Musa Bello"),
        .vehicleNumber = QStringLiteral("LND 482 XA"),
        .notes = QStringLiteral("Restock for the weekend promo"),
        .createdAt = kDispatched,
        .lines = {line(QStringLiteral("Peak Milk 400g"), 3, 45000, QStringLiteral("LOT-2025-11A")),
                  line(QStringLiteral("Cr\u00e8me fra\u00eeche 200ml"), 4, 2550)}};
}

StockTransferRecord plainRecord() {
    StockTransferRecord record = fullRecord();
    record.destinationBranchId = QStringLiteral("branch_abj");
    record.destinationBranchName = QStringLiteral("Abuja Central Branch");
    record.dispatchedBy = std::nullopt;
    // Driver and notes are cleared with empty strings, while the officer and vehicle are cleared
    // with nullopt, so the plain golden file covers both kinds of absence.
    record.courierOrDriver = QString();
    record.vehicleNumber = std::nullopt;
    record.notes = QString();
    // Agege Bread gets an empty lot and Golden Penny gets none; the last check of
    // PrintsTheLinesThePrintoutPromises requires that neither prints a Lot label.
    record.lines = {line(QStringLiteral("Agege Bread"), 2, 5000, QString()),
                    line(QStringLiteral("Golden Penny Semovita 1kg"), 10, 125000)};
    return record;
}

QByteArray encoded(const StockTransferRecord& record) {
    // A new encoder is built for every call, so nothing carries over from one case to the next.
    return TransferWaybillEncoder().encode(record);
}

// A whole printed line; every case's line starts with text that no other line ends in.
QByteArray printed(const QString& text) {
    return text.toLatin1() + '\n';
}

}  // namespace

TEST(TransferWaybillEncoderTest, EveryOptionalLineAndALotMatchTheHandMadeBytes) {
    EXPECT_EQ(encoded(fullRecord()), readGolden(QStringLiteral("transfers/waybill_full.bin")));
}

TEST(TransferWaybillEncoderTest, NoDriverVehicleOfficerOrNotesMatchTheHandMadeBytes) {
    EXPECT_EQ(encoded(plainRecord()), readGolden(QStringLiteral("transfers/waybill_plain.bin")));
}

TEST(TransferWaybillEncoderTest, PrintsTheLinesThePrintoutPromises) {
    StockTransferRecord partial = fullRecord();
    partial.status = TransferStatus::partiallyReceived;
    StockTransferRecord notDispatched = fullRecord();
    notDispatched.dispatchedAt = std::nullopt;
    notDispatched.createdAt = kCreated;
    StockTransferRecord large = plainRecord();
    // Two units at 37,500,000 kobo give 75,000,000 kobo, which prints as NGN 750,000.00.
    large.lines = {line(QStringLiteral("Generator 5kVA"), 2, 37'500'000)};
    StockTransferRecord seven = plainRecord();
    // B has a unit cost of 0, so it adds 4 units but no value: 3 + 4 = 7 units, and 3 x 45000 =
    // 135000 kobo, printed as NGN 1,350.00.
    seven.lines = {line(QStringLiteral("A"), 3, 45000), line(QStringLiteral("B"), 4, 0)};
    StockTransferRecord unsafe = plainRecord();
    // The escape byte and the tab are dropped, while the @ after the escape stays. The check mark
    // becomes ?, and the emoji, two UTF-16 units, still becomes a single ?.
    unsafe.notes = QStringLiteral("Fragile\x1b@ \u2713 handle\twith care \U0001F69A");

    // Each expected row is 42 characters wide. The units row is 23 characters + 18 spaces + "7".
    // The value row is 30 spaces + 12 characters. The large total is 21 characters + 7 spaces + 14
    // characters. The value row sits under its own "3x A" line, so the expected text spans a
    // newline.
    const struct {
        const char* what;
        StockTransferRecord record;
        QString line;
    } cases[] = {
        {"units row of 42 characters", seven,
         QStringLiteral("TOTAL UNITS DISPATCHED:") + QString(18, ' ') + QStringLiteral("7")},
        {"line value ends in column 42", seven,
         QStringLiteral("3x A\n") + QString(30, ' ') + QStringLiteral("NGN 1,350.00")},
        {"large total right-aligned", large,
         QStringLiteral("TOTAL SHIPMENT VALUE:") + QString(7, ' ') +
             QStringLiteral("NGN 750,000.00")},
        {"partial status in capitals", partial, QStringLiteral("Status: PARTIALLY RECEIVED")},
        {"partial keeps the dispatch time", partial, QStringLiteral("Date: 13/12/2025 10:00")},
        {"creation time without dispatch", notDispatched, QStringLiteral("Date: 12/12/2025 18:45")},
        {"outside Latin-1 as ?, controls dropped", unsafe,
         QStringLiteral("Notes: Fragile@ ? handlewith care ?")},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = encoded(c.record);
        EXPECT_TRUE(bytes.contains(printed(c.line))) << c.what << "\n" << bytes.toStdString();
        // Every case shares these leading and trailing bytes, whatever the record holds.
        EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("1b401b61011b4501"))) << c.what;
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("0a0a0a1d5600"))) << c.what;
        // Only the commands of the layout carry an escape byte: no data text adds one.
        EXPECT_EQ(bytes.count('\x1b'), 8) << c.what;
    }
    // Checked outside the loop against the plain record, whose two lines have an empty lot and a
    // missing lot.
    EXPECT_FALSE(encoded(plainRecord()).contains("Lot:"));
}
