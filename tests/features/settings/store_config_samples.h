/*
 * Builds one StoreConfig with every field set away from its default, for tests that need each
 * field to show up in a JSON round trip or a copy. The round-trip test compares this sample's JSON
 * with the defaults' JSON key by key and expects every top-level value to differ, so a field added
 * to StoreConfig needs a changed value here as well.
 */
#pragma once

#include "features/settings/domain/store_config.h"

namespace quillo::test {

// Every field away from its default.
inline StoreConfig everythingChanged() {
    StoreConfig c;
    c.storeName = "Mama Put Mart";
    c.tagline = "Fresh daily";
    c.branchName = "Yaba";
    c.phone = "+234 809 000 1111";
    c.email = "hi@mamaput.ng";
    c.address = "3 Herbert Macaulay Way, Yaba";
    c.website = "mamaput.ng";
    c.cacRcNumber = "RC 999";
    c.operatingHours = "Daily 7-22";
    c.logoIcon = "local_grocery_store";
    c.tin = "";
    c.vatEnabled = false;
    c.vatRatePercent = 12.25;
    c.salesTaxEnabled = true;
    c.salesTaxRatePercent = 0.125;
    c.salesTaxLabel = "Levy";
    c.taxInclusiveByDefault = false;
    c.currencySymbol = "$";
    c.currencyCode = "USD";
    c.showVatBreakdown = false;
    c.receiptHeader = "RECEIPT";
    c.receiptFooter = "Come again";
    c.returnPolicyNotice = "No returns";
    c.perishableAdvisory = "";
    c.returnWindowDays = 0;
    c.showBarcodeOnReceipt = false;
    c.showCashierName = false;
    c.autoPrintReceipt = true;
    c.paperWidthMm = 58;
    c.enableScannerSound = false;
    c.promptCustomerOnCheckout = true;
    c.requirePinForReturns = false;
    c.requirePinForDiscounts = false;
    c.requirePinForVoids = true;
    c.showShortcutBar = false;
    c.openCustomerDisplayOnStart = true;
    c.allowNegativeStock = true;
    c.lowStockThreshold = 0;
    c.defaultPaymentMethod = "card";
    c.autoLockMinutes = 0;
    c.terminalId = "REG-07";
    c.stationLocation = "Back";
    // The printer and the backups are single keys in that check, so each object only has to differ
    // from its default as a whole.
    c.printer = PrinterSettings(PrinterConnection::network, "", "10.0.0.9", 9101, false, 1);
    c.autoBackup = AutoBackupSettings(false, "/srv/backups", 30);
    return c;
}

}  // namespace quillo::test
