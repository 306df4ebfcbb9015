/*
 * Holds the settings form's values as edited, converting to and from a store configuration. Text
 * keys and switches live in fixed arrays indexed by their enum value, so kTextCount and
 * kSwitchCount must match the enums; the other fields are held one by one. Every setter compares
 * before writing and emits changed only on a real change, while populate and restoreInitial write
 * fields directly and emit changed once at the end. build trims texts, parses number texts and
 * falls back where a text is blank or unreadable, so anything the form holds yields a complete
 * configuration.
 */
#include "features/settings/presentation/models/settings_form_buffer.h"

#include "features/settings/presentation/models/settings_numbers.h"

namespace quillo {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// restoreInitial emits changed here too, but no receiver can be connected yet.
SettingsFormBuffer::SettingsFormBuffer(QObject* parent) : QObject(parent) {
    restoreInitial();
}

// The equality check keeps controls that write back what they show from setting off another round
// of changed.
template <typename T>
void SettingsFormBuffer::assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit changed();
}

void SettingsFormBuffer::setText(Text key, const QString& value) {
    assign(texts_[index(key)], value);
}

// Same rule as assign, written out for the switch array.
void SettingsFormBuffer::setOn(Switch key, bool on) {
    if (switches_[index(key)] == on) return;
    switches_[index(key)] = on;
    emit changed();
}

void SettingsFormBuffer::setLogoIcon(const QString& value) {
    assign(logoIcon_, value);
}
void SettingsFormBuffer::setPaperWidthMm(int value) {
    assign(paperWidthMm_, value);
}
void SettingsFormBuffer::setConnection(PrinterConnection value) {
    assign(connection_, value);
}
void SettingsFormBuffer::setDrawerPin(int value) {
    assign(drawerPin_, value);
}
void SettingsFormBuffer::setDefaultPaymentMethod(const QString& value) {
    assign(defaultPaymentMethod_, value);
}
void SettingsFormBuffer::setAutoLockMinutes(int value) {
    assign(autoLockMinutes_, value);
}
void SettingsFormBuffer::setAutoBackupKeep(int value) {
    assign(autoBackupKeep_, value);
}

// Texts become blank except the printer port; eleven switches are turned on and the rest stay off.
void SettingsFormBuffer::restoreInitial() {
    // The fill must come first, or it would wipe the default port written next.
    texts_.fill(QString());
    texts_[index(Text::printerPort)] = QString::number(PrinterSettings::kDefaultPort);
    switches_.fill(false);
    for (Switch on :
         {Switch::vatEnabled, Switch::taxInclusiveByDefault, Switch::showVatBreakdown,
          Switch::showBarcodeOnReceipt, Switch::showCashierName, Switch::enableScannerSound,
          Switch::requirePinForReturns, Switch::requirePinForDiscounts, Switch::showShortcutBar,
          Switch::openDrawerOnCash, Switch::autoBackupEnabled})
        switches_[index(on)] = true;
    logoIcon_ = QStringLiteral("storefront");
    paperWidthMm_ = 80;
    connection_ = PrinterConnection::none;
    drawerPin_ = 0;
    defaultPaymentMethod_ = QStringLiteral("cash");
    autoLockMinutes_ = 5;
    autoBackupKeep_ = AutoBackupSettings::kDefaultKeep;
    // Emitted once, even when every value was already at its initial state.
    emit changed();
}

// Writes every field without per-field signals, then announces the whole load once. Numbers become
// text so the form edits them as typed; a return window of 14 becomes "14".
void SettingsFormBuffer::populate(const StoreConfig& c) {
    auto put = [this](Text key, const QString& value) { texts_[index(key)] = value; };
    auto set = [this](Switch key, bool on) { switches_[index(key)] = on; };
    put(Text::storeName, c.storeName);
    put(Text::tagline, c.tagline);
    put(Text::branchName, c.branchName);
    put(Text::cacRcNumber, c.cacRcNumber);
    put(Text::address, c.address);
    put(Text::phone, c.phone);
    put(Text::email, c.email);
    put(Text::website, c.website);
    put(Text::operatingHours, c.operatingHours);
    // The logo is a separate field rather than a text key, set by its own setter.
    logoIcon_ = c.logoIcon;
    put(Text::tin, c.tin);
    set(Switch::vatEnabled, c.vatEnabled);
    // Rates go through rateText, while whole numbers below use QString::number.
    put(Text::vatRatePercent, rateText(c.vatRatePercent));
    set(Switch::salesTaxEnabled, c.salesTaxEnabled);
    put(Text::salesTaxRatePercent, rateText(c.salesTaxRatePercent));
    put(Text::salesTaxLabel, c.salesTaxLabel);
    set(Switch::taxInclusiveByDefault, c.taxInclusiveByDefault);
    put(Text::currencySymbol, c.currencySymbol);
    put(Text::currencyCode, c.currencyCode);
    set(Switch::showVatBreakdown, c.showVatBreakdown);
    put(Text::receiptHeader, c.receiptHeader);
    put(Text::receiptFooter, c.receiptFooter);
    put(Text::returnPolicyNotice, c.returnPolicyNotice);
    put(Text::perishableAdvisory, c.perishableAdvisory);
    put(Text::returnWindowDays, QString::number(c.returnWindowDays));
    set(Switch::showBarcodeOnReceipt, c.showBarcodeOnReceipt);
    set(Switch::showCashierName, c.showCashierName);
    set(Switch::autoPrintReceipt, c.autoPrintReceipt);
    paperWidthMm_ = c.paperWidthMm;
    set(Switch::enableScannerSound, c.enableScannerSound);
    set(Switch::promptCustomerOnCheckout, c.promptCustomerOnCheckout);
    set(Switch::requirePinForReturns, c.requirePinForReturns);
    set(Switch::requirePinForDiscounts, c.requirePinForDiscounts);
    set(Switch::requirePinForVoids, c.requirePinForVoids);
    set(Switch::showShortcutBar, c.showShortcutBar);
    set(Switch::openCustomerDisplayOnStart, c.openCustomerDisplayOnStart);
    set(Switch::allowNegativeStock, c.allowNegativeStock);
    put(Text::lowStockThreshold, QString::number(c.lowStockThreshold));
    defaultPaymentMethod_ = c.defaultPaymentMethod;
    autoLockMinutes_ = c.autoLockMinutes;
    put(Text::terminalId, c.terminalId);
    put(Text::stationLocation, c.stationLocation);
    connection_ = c.printer.connection();
    put(Text::printerName, c.printer.printerName());
    put(Text::printerHost, c.printer.host());
    put(Text::printerPort, QString::number(c.printer.port()));
    set(Switch::openDrawerOnCash, c.printer.openDrawerOnCash());
    drawerPin_ = c.printer.drawerPin();
    set(Switch::autoBackupEnabled, c.autoBackup.enabled());
    put(Text::autoBackupFolder, c.autoBackup.folder());
    autoBackupKeep_ = c.autoBackup.keep();
    emit changed();
}

// Whitespace alone counts as blank: "  " gives the fallback, " NGN " gives "NGN".
QString SettingsFormBuffer::trimmedOr(Text key, const QString& fallback) const {
    const QString value = trimmed(key);
    return value.isEmpty() ? fallback : value;
}

// A port text that readWholeNumberText cannot read gives kPortFallback, which is 0.
PrinterSettings SettingsFormBuffer::buildPrinter() const {
    return PrinterSettings(connection_, trimmed(Text::printerName), trimmed(Text::printerHost),
                           readWholeNumberText(text(Text::printerPort)).value_or(kPortFallback),
                           isOn(Switch::openDrawerOnCash), drawerPin_);
}

// Starts from a fresh configuration and assigns each field, so nothing carries over from an
// earlier load.
StoreConfig SettingsFormBuffer::build() const {
    StoreConfig c;
    c.storeName = trimmed(Text::storeName);
    c.tagline = trimmed(Text::tagline);
    c.branchName = trimmed(Text::branchName);
    c.phone = trimmed(Text::phone);
    c.email = trimmed(Text::email);
    c.address = trimmed(Text::address);
    c.website = trimmed(Text::website);
    c.cacRcNumber = trimmed(Text::cacRcNumber);
    c.operatingHours = trimmed(Text::operatingHours);
    c.logoIcon = logoIcon_;
    c.tin = trimmed(Text::tin);
    c.vatEnabled = isOn(Switch::vatEnabled);
    // An unreadable rate falls back to 7.5 for VAT and 5.0 for sales tax, whatever the switch
    // says.
    c.vatRatePercent = readDecimalText(text(Text::vatRatePercent)).value_or(kVatRateFallback);
    c.salesTaxEnabled = isOn(Switch::salesTaxEnabled);
    c.salesTaxRatePercent =
        readDecimalText(text(Text::salesTaxRatePercent)).value_or(kSalesTaxRateFallback);
    // Only the sales tax label, currency symbol, currency code and terminal id fall back when
    // blank; other blank texts stay empty.
    c.salesTaxLabel =
        trimmedOr(Text::salesTaxLabel, QString::fromLatin1(StoreConfig::kDefaultSalesTaxLabel));
    c.taxInclusiveByDefault = isOn(Switch::taxInclusiveByDefault);
    c.currencySymbol = trimmedOr(Text::currencySymbol, QStringLiteral("₦"));
    c.currencyCode = trimmedOr(Text::currencyCode, QStringLiteral("NGN"));
    c.showVatBreakdown = isOn(Switch::showVatBreakdown);
    c.receiptHeader = trimmed(Text::receiptHeader);
    c.receiptFooter = trimmed(Text::receiptFooter);
    c.returnPolicyNotice = trimmed(Text::returnPolicyNotice);
    c.perishableAdvisory = trimmed(Text::perishableAdvisory);
    c.returnWindowDays =
        readWholeNumberText(text(Text::returnWindowDays)).value_or(kReturnWindowFallback);
    c.showBarcodeOnReceipt = isOn(Switch::showBarcodeOnReceipt);
    c.showCashierName = isOn(Switch::showCashierName);
    c.autoPrintReceipt = isOn(Switch::autoPrintReceipt);
    c.paperWidthMm = paperWidthMm_;
    c.enableScannerSound = isOn(Switch::enableScannerSound);
    c.promptCustomerOnCheckout = isOn(Switch::promptCustomerOnCheckout);
    c.requirePinForReturns = isOn(Switch::requirePinForReturns);
    c.requirePinForDiscounts = isOn(Switch::requirePinForDiscounts);
    c.requirePinForVoids = isOn(Switch::requirePinForVoids);
    c.showShortcutBar = isOn(Switch::showShortcutBar);
    c.openCustomerDisplayOnStart = isOn(Switch::openCustomerDisplayOnStart);
    c.allowNegativeStock = isOn(Switch::allowNegativeStock);
    c.lowStockThreshold =
        readWholeNumberText(text(Text::lowStockThreshold)).value_or(kLowStockFallback);
    // Non-text fields are copied exactly as held; the payment method and auto-lock minutes are not
    // checked here.
    c.defaultPaymentMethod = defaultPaymentMethod_;
    c.autoLockMinutes = autoLockMinutes_;
    c.terminalId = trimmedOr(Text::terminalId, QStringLiteral("REG-01"));
    c.stationLocation = trimmed(Text::stationLocation);
    // Built by buildPrinter, so the printer settings agree with what that method returns on its
    // own.
    c.printer = buildPrinter();
    // The backup folder is trimmed but may be empty; the keep count comes from its int field, not
    // from a text.
    c.autoBackup = AutoBackupSettings(isOn(Switch::autoBackupEnabled),
                                      trimmed(Text::autoBackupFolder), autoBackupKeep_);
    return c;
}

}  // namespace quillo
