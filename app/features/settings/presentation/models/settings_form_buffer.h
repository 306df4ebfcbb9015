#pragma once

#include "features/settings/domain/store_config.h"

#include <QObject>
#include <QString>

#include <array>

namespace quillo {

// The settings screen's edit buffer: what the form shows for every key of the store
// configuration, as typed. It reads a configuration in (populate) and makes one from what it
// holds (build); between the two it stores nothing. Every change is announced, so that controls
// follow it without being made again.
class SettingsFormBuffer : public QObject {
    Q_OBJECT
public:
    // The keys edited as text, the printer's name, host and port and the backup folder included.
    enum class Text {
        storeName,
        tagline,
        branchName,
        cacRcNumber,
        address,
        phone,
        email,
        website,
        operatingHours,
        tin,
        vatRatePercent,
        salesTaxLabel,
        salesTaxRatePercent,
        currencySymbol,
        currencyCode,
        receiptHeader,
        receiptFooter,
        returnPolicyNotice,
        perishableAdvisory,
        returnWindowDays,
        printerName,
        printerHost,
        printerPort,
        lowStockThreshold,
        autoBackupFolder,
        terminalId,
        stationLocation,
    };
    static constexpr int kTextCount = 27;

    enum class Switch {
        vatEnabled,
        salesTaxEnabled,
        taxInclusiveByDefault,
        showVatBreakdown,
        showBarcodeOnReceipt,
        showCashierName,
        autoPrintReceipt,
        enableScannerSound,
        requirePinForReturns,
        requirePinForDiscounts,
        requirePinForVoids,
        showShortcutBar,
        openCustomerDisplayOnStart,
        allowNegativeStock,
        promptCustomerOnCheckout,
        openDrawerOnCash,
        autoBackupEnabled,
    };
    static constexpr int kSwitchCount = 17;

    // Fallbacks for number texts that cannot be read.
    static constexpr double kVatRateFallback = 7.5;
    static constexpr double kSalesTaxRateFallback = 5.0;
    static constexpr int kReturnWindowFallback = 7;
    static constexpr int kLowStockFallback = 5;
    static constexpr int kPortFallback = 0;

    // Starts with what the form shows before any configuration was loaded.
    explicit SettingsFormBuffer(QObject* parent = nullptr);

    const QString& text(Text key) const { return texts_[index(key)]; }
    void setText(Text key, const QString& value);
    bool isOn(Switch key) const { return switches_[index(key)]; }
    void setOn(Switch key, bool on);

    const QString& logoIcon() const { return logoIcon_; }
    void setLogoIcon(const QString& value);
    int paperWidthMm() const { return paperWidthMm_; }
    void setPaperWidthMm(int value);
    PrinterConnection connection() const { return connection_; }
    void setConnection(PrinterConnection value);
    int drawerPin() const { return drawerPin_; }
    void setDrawerPin(int value);
    const QString& defaultPaymentMethod() const { return defaultPaymentMethod_; }
    void setDefaultPaymentMethod(const QString& value);
    int autoLockMinutes() const { return autoLockMinutes_; }
    void setAutoLockMinutes(int value);
    int autoBackupKeep() const { return autoBackupKeep_; }
    void setAutoBackupKeep(int value);

    // Every key of the configuration into the form.
    void populate(const StoreConfig& config);
    // Back to the values shown before any load.
    void restoreInitial();
    // The configuration the form stands for: texts trimmed, blanks and unreadable numbers
    // replaced by their fallbacks; every key written, hidden ones with the value held here.
    StoreConfig build() const;
    // The printer card's values as printer settings.
    PrinterSettings buildPrinter() const;

signals:
    void changed();

private:
    template <typename Key>
    static constexpr std::size_t index(Key key) {
        return static_cast<std::size_t>(key);
    }
    template <typename T>
    void assign(T& field, const T& value);
    QString trimmed(Text key) const { return text(key).trimmed(); }
    QString trimmedOr(Text key, const QString& fallback) const;

    std::array<QString, kTextCount> texts_;
    std::array<bool, kSwitchCount> switches_{};
    QString logoIcon_;
    int paperWidthMm_ = 0;
    PrinterConnection connection_ = PrinterConnection::none;
    int drawerPin_ = 0;
    QString defaultPaymentMethod_;
    int autoLockMinutes_ = 0;
    int autoBackupKeep_ = 0;
};

}  // namespace quillo
