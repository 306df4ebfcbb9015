#pragma once

#include "core/backup/auto_backup_settings.h"
#include "core/hardware/printer_settings.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillo {

// The whole configuration of one store terminal. Fields stand in the order of the configuration
// file's keys; a default-constructed value holds every default. Held and passed as a value: change
// a copy, never a shared instance.
struct StoreConfig {
    static constexpr const char* kDefaultSalesTaxLabel = "Sales Tax";
    // The sample store's tax number; also what a first start shows while the row has none.
    static constexpr const char* kSampleTin = "23819462-0001";

    // Identity for receipts.
    QString storeName = QStringLiteral("Orsella Store");
    QString tagline = QStringLiteral("Premium Supermarket & Retail Store");
    QString branchName = QStringLiteral("Victoria Island Branch");
    QString phone = QStringLiteral("+234 802 555 0147");
    QString email = QStringLiteral("care@orsellastore.com.ng");
    QString address = QStringLiteral("14 Adeola Odeku Street, Victoria Island, Lagos");
    QString website = QStringLiteral("www.orsellastore.com.ng");
    QString cacRcNumber = QStringLiteral("RC 1482317");
    QString operatingHours = QStringLiteral("Mon - Sat: 8:00 AM - 9:00 PM");
    QString logoIcon = QStringLiteral("storefront");
    QString tin = QString::fromLatin1(kSampleTin);

    // Taxes.
    bool vatEnabled = true;
    double vatRatePercent = 7.5;
    bool salesTaxEnabled = false;
    double salesTaxRatePercent = 5.0;
    QString salesTaxLabel = QString::fromLatin1(kDefaultSalesTaxLabel);
    bool taxInclusiveByDefault = true;
    QString currencySymbol = QStringLiteral("₦");
    QString currencyCode = QStringLiteral("NGN");
    bool showVatBreakdown = true;

    // Receipt.
    QString receiptHeader = QStringLiteral("*** TAX INVOICE / CASH RECEIPT ***");
    QString receiptFooter = QStringLiteral("Thank you for your patronage.");
    QString returnPolicyNotice = QStringLiteral(
        "Goods sold in good condition are returnable within 7 days upon presentation of this "
        "slip.");
    QString perishableAdvisory =
        QStringLiteral("Perishable & dairy products must be stored cold at 2°C - 4°C.");
    int returnWindowDays = 7;
    bool showBarcodeOnReceipt = true;
    bool showCashierName = true;
    bool autoPrintReceipt = false;
    int paperWidthMm = 80;

    // Checkout rules.
    bool enableScannerSound = true;
    bool promptCustomerOnCheckout = false;
    bool requirePinForReturns = true;
    bool requirePinForDiscounts = true;
    bool requirePinForVoids = false;
    bool showShortcutBar = true;
    bool openCustomerDisplayOnStart = false;
    bool allowNegativeStock = false;
    int lowStockThreshold = 5;
    QString defaultPaymentMethod = QStringLiteral("cash");

    // Station.
    int autoLockMinutes = 5;
    QString terminalId = QStringLiteral("REG-01");
    QString stationLocation = QStringLiteral("Front Checkout Station A");
    PrinterSettings printer;
    AutoBackupSettings autoBackup;

    // The fields a save normalises; an absent one keeps the current value.
    struct Changes {
        std::optional<QString> address{};
        std::optional<AutoBackupSettings> autoBackup{};
        std::optional<QString> email{};
        std::optional<QString> phone{};
        std::optional<PrinterSettings> printer{};
        std::optional<QString> receiptFooter{};
        std::optional<QString> salesTaxLabel{};
        std::optional<QString> storeName{};
        std::optional<QString> terminalId{};
        std::optional<QString> tin{};
    };
    StoreConfig copyWith(const Changes& changes) const;

    // Every field under its name, in field order; the file holds this dumped compact.
    nlohmann::ordered_json toJson() const;
    // A missing or null key takes its default; a value of the wrong kind, or anything but an
    // object, throws FormatError.
    // Ranges are not checked here: the repository refuses them on save.
    static StoreConfig fromJson(const nlohmann::ordered_json& object);

    // The rate in hundredths of a percent, halves away from zero; 0 while the tax is off.
    int effectiveVatBasisPoints() const;
    int effectiveSalesTaxBasisPoints() const;

    // The lines a printout heads with under the store's name: address, phone, tax number, till
    // and header text; the encoders drop the blank ones.
    QStringList receiptHeaderLines() const;

    bool operator==(const StoreConfig&) const = default;
};

}  // namespace quillo
