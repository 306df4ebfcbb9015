#pragma once

#include "core/backup/auto_backup_status.h"
#include "core/domain/clock.h"
#include "core/domain/notice.h"
#include "core/hardware/pos_hardware.h"
#include "core/hardware/receipt_print_document.h"
#include "features/settings/domain/store_config.h"
#include "features/settings/presentation/models/settings_form_buffer.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class AutoBackupScheduler;
class FileDialogs;
class LocalBackupService;
class ReceiptPrinter;
class Sound;
class StoreSettingsRepository;

// The rules of the store settings screen: loading the configuration into the edit buffer,
// change tracking, the checks before a save, saving, discarding and resetting, and the choices
// its tabs offer. Nothing is stored until a save or a reset; leaving the screen drops the edits.
// Work that ends after the screen closed ends with it: every step after a wait first asks
// whether this object still exists.
class SettingsScreenViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        StoreSettingsRepository& settings;
        // The station tab's backup panel and automatic backups use these two.
        LocalBackupService& backups;
        AutoBackupScheduler& scheduler;
        Sound& sound;
        // The backup panel's file dialogs and the automatic-backup folder chooser.
        FileDialogs& fileDialogs;
        // "Find printers"; empty: the system's printers.
        std::function<QFuture<QStringList>(PrinterConnection)> discoverPrinters = {};
        // The printer card's test print; empty: the real transports.
        PosHardware::TransportFactory printerTransports = {};
        // The time on the test page; empty: the system clock.
        std::shared_ptr<const Clock> clock = {};
    };
    // Who is editing, fixed for the screen's life.
    struct Access {
        // Holds the backups permission.
        bool canManageBackups = false;
        // Stored role exactly "admin": may switch sales tax.
        bool isAdmin = false;
    };

    struct Choice {
        QString value;
        QString label;
    };

    static constexpr std::chrono::milliseconds kMessageDuration{4000};

    SettingsScreenViewModel(Services services, Access access, QObject* parent = nullptr);

    SettingsFormBuffer& buffer() { return buffer_; }
    const SettingsFormBuffer& buffer() const { return buffer_; }
    const Access& access() const { return access_; }

    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    bool hasUnsavedChanges() const { return unsaved_; }
    // The configuration last loaded, saved or reset; none before the first success.
    const std::optional<StoreConfig>& savedConfig() const { return savedConfig_; }
    QString statusText() const;

    // Narrow windows show either the form or the receipt preview.
    bool isPreviewShown() const { return previewShown_; }
    void togglePreview();

    // Reads the stored configuration into the form and clears the unsaved-changes flag.
    QCoro::Task<> load();
    // The screen's checks, then the repository's save of the built configuration.
    QCoro::Task<> save();
    // Puts back the last loaded or saved configuration (the initial form before any).
    void discard();
    // Stores the defaults (the repository keeps the printer and automatic-backup settings) and
    // shows them, dropping every edit. Asked for only after the person confirmed.
    QCoro::Task<> resetToDefaults();
    // Called by every control after it changed the buffer.
    void markChanged();
    // The scanner beep, whatever its switch says; changes nothing.
    void testBeep();
    // The alert sound of an unknown code; changes nothing.
    void testAlert();

    // The printer card. A connection change forgets the printers found for the last one.
    void setConnection(PrinterConnection connection);
    const QStringList& foundPrinters() const { return foundPrinters_; }
    bool isDiscovering() const { return discovering_; }
    bool isPrinting() const { return printing_; }
    // What is wrong with the card's printer, as the save would refuse it; none when it passes.
    std::optional<QString> printerProblem() const;
    QCoro::Task<> discoverPrinters();
    // The test page (and drawer kick) on a printer of the card's values, not the till's own,
    // which keeps the saved settings. Neither saves nor marks the form changed.
    QCoro::Task<> printTestPage();
    // The preview's sample sale as a receipt, with the values on screen and no drawer kick.
    ReceiptPrintDocument sampleReceipt() const;
    // The sample receipt on the card's printer, as the test page; saves nothing.
    QCoro::Task<> printSampleReceipt();

    // The station tab's automatic backups.
    const AutoBackupStatus& autoBackupStatus() const;
    bool isAutoBackupRunning() const { return autoBackupRunning_; }
    // Only over saved settings: the run uses what the scheduler holds, not the form.
    bool canBackUpNow() const { return !autoBackupRunning_ && !saving_ && !unsaved_; }
    QString backUpNowLabel() const;
    // The folder chooser; a chosen folder replaces the field's text.
    QCoro::Task<> chooseAutoBackupFolder();
    // The staff check, then one automatic backup at once; the outcome as a message.
    QCoro::Task<> runAutoBackupNow();
    // The status line under the section: failing, never yet, or the last success.
    static Notice autoBackupStatusLine(const AutoBackupStatus& status);
    static QList<int> keepChoices(int current);
    static QString keepLabel(int count);

    // Choices and labels the tabs show.
    static QList<Choice> logoTiles();
    static QList<double> vatPresets();
    static QList<double> salesTaxPresets();
    static QString presetLabel(double percent, const QString& note = {});
    struct Currency {
        QString label;
        QString symbol;
        QString code;
    };
    static QList<Currency> currencies();
    // "cash", "card" and "transfer", and a stored value other than these as its raw text, so it
    // saves back unchanged.
    static QList<Choice> paymentChoices(const QString& current);
    // The standard delays with the current one added, ascending.
    static QList<int> autoLockChoices(int current);
    static QString autoLockLabel(int minutes);

signals:
    // Flags or the saved configuration changed (the buffer announces its own changes).
    void changed();
    void autoBackupStatusChanged();
    void notify(const QString& text, MessageKind kind, std::chrono::milliseconds duration);

private:
    // A print queue of its own over the card's printer.
    std::shared_ptr<PosHardware> formHardware() const;
    void tell(const Notice& notice);
    void refuse(const QString& text);
    void setSaving(bool saving);

    Services services_;
    Access access_;
    SettingsFormBuffer buffer_;
    std::optional<StoreConfig> savedConfig_;
    bool loading_ = true;
    bool saving_ = false;
    bool unsaved_ = false;
    bool previewShown_ = false;
    bool autoBackupRunning_ = false;
    QStringList foundPrinters_;
    bool discovering_ = false;
    bool printing_ = false;
};

}  // namespace quillo
