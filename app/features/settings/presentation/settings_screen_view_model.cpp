/*
 * Keeps the state behind the settings screen and runs its work. Edits live in buffer_, which
 * builds a StoreConfig on demand, while savedConfig_ holds the last configuration that was loaded,
 * saved or reset. unsaved_ and the busy flags reach the screen through the changed signal, and
 * every message goes out through notify. Each coroutine takes a QPointer to the model before its
 * first await and returns at once if the model has been destroyed. Printer tests build their own
 * PosHardware from the printer settings as they stand in the form, saved or not.
 */
#include "features/settings/presentation/settings_screen_view_model.h"

#include "core/backup/auto_backup_scheduler.h"
#include "core/backup/local_backup_service.h"
#include "core/domain/date_formats.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/hardware/esc_pos_receipt_encoder.h"
#include "core/hardware/printer_transports.h"
#include "core/hardware/receipt_print_document.h"
#include "core/hardware/receipt_printer.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/sound.h"
#include "features/settings/application/store_settings_repository.h"
#include "features/settings/presentation/receipt_preview_model.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

SettingsScreenViewModel::SettingsScreenViewModel(Services services, Access access, QObject* parent)
    : QObject(parent), services_(services), access_(access) {
    connect(&services_.scheduler, &AutoBackupScheduler::statusChanged, this,
            &SettingsScreenViewModel::autoBackupStatusChanged);
}

QString SettingsScreenViewModel::statusText() const {
    return unsaved_ ? QStringLiteral("Unsaved changes pending")
                    : QStringLiteral("All settings up to date");
}

void SettingsScreenViewModel::togglePreview() {
    previewShown_ = !previewShown_;
    emit changed();
}

void SettingsScreenViewModel::markChanged() {
    // Emits only on the first edit after a clean state; later edits keep unsaved_ true without a
    // signal, until load, save, discard or reset clears it.
    if (unsaved_) return;
    unsaved_ = true;
    emit changed();
}

void SettingsScreenViewModel::testBeep() {
    services_.sound.beep();
}

void SettingsScreenViewModel::testAlert() {
    services_.sound.alert();
}

void SettingsScreenViewModel::setConnection(PrinterConnection connection) {
    // Names found over the previous connection no longer apply.
    foundPrinters_.clear();
    buffer_.setConnection(connection);
    markChanged();
    // Emitted even when markChanged stayed silent because edits were already pending, so the
    // cleared list and the new connection still reach the screen.
    emit changed();
}

std::optional<QString> SettingsScreenViewModel::printerProblem() const {
    // Only a QuilloError counts as a problem here; any other exception leaves this method.
    try {
        buffer_.buildPrinter().validate();
    } catch (const QuilloError& problem) {
        return problem.message();
    }
    return std::nullopt;
}

QCoro::Task<> SettingsScreenViewModel::discoverPrinters() {
    // A second request while one is running is ignored, not queued.
    if (discovering_) co_return;
    QPointer<SettingsScreenViewModel> self(this);
    discovering_ = true;
    emit changed();
    const PrinterConnection connection = buffer_.connection();
    // A discoverPrinters function supplied in services_ takes precedence over
    // quillo::discoverPrinters.
    QFuture<QStringList> finding = services_.discoverPrinters
                                       ? services_.discoverPrinters(connection)
                                       : quillo::discoverPrinters(connection);
    QStringList names;
    try {
        names = co_await finding;
    } catch (const std::exception& error) {
        // Discovery never fails on screen: a failure is an empty list.
        qCWarning(lcQuillo) << "Printer discovery failed:" << displayTextOf(error);
    }
    if (!self) co_return;
    foundPrinters_ = names;
    discovering_ = false;
    emit changed();
    // An empty list comes both from a failed search and from one that found nothing, and both give
    // this message.
    if (names.isEmpty())
        refuse(
            QStringLiteral("No printers found. Check the printer is installed, or type its "
                           "name."));
}

QCoro::Task<> SettingsScreenViewModel::printTestPage() {
    if (printing_) co_return;
    // Validation runs before printing_ is set, so a refused test leaves no busy state behind.
    if (const std::optional<QString> problem = printerProblem()) {
        refuse(*problem);
        co_return;
    }
    QPointer<SettingsScreenViewModel> self(this);
    printing_ = true;
    emit changed();
    const std::shared_ptr<PosHardware> hardware = formHardware();
    try {
        QFuture<void> printing = hardware->printTestPage();
        co_await printing;
        if (!self) co_return;
        tell({QStringLiteral("Test page sent. The cash drawer should also open."),
              MessageKind::Success});
    } catch (const std::exception& error) {
        if (!self) co_return;
        refuse(QStringLiteral("Test print failed: ") + staffTextOf(error));
    }
    // Reached after success and failure alike, so the flag drops unless the model is gone.
    printing_ = false;
    emit changed();
}

ReceiptPrintDocument SettingsScreenViewModel::sampleReceipt() const {
    const StoreConfig config = buffer_.build();
    const ReceiptPreviewModel preview = ReceiptPreviewModel::of(buffer_);
    ReceiptPrintDocument document;
    document.receiptNumber = ReceiptPreviewModel::kReceiptNumber;
    document.completedAt = ReceiptPreviewModel::kSampleTime;
    // Each line total is quantity × unit price in kobo, e.g. 3 × 25000 = 75000.
    for (const ReceiptPreviewModel::SaleLine& line : ReceiptPreviewModel::sampleSale())
        document.lines.append({.quantity = line.quantity,
                               .name = line.name,
                               .lineTotalKobo = line.quantity * line.unitKobo});
    // The preview's own figures, so that paper and screen never differ by a kobo.
    document.subtotalKobo = preview.subtotalKobo;
    document.vatKobo = preview.vatKobo;
    document.salesTaxKobo = preview.salesTaxKobo;
    document.salesTaxLabel = config.salesTaxLabel;
    document.totalKobo = preview.totalKobo;
    document.paymentMethod = buffer_.defaultPaymentMethod();
    // A single payment in the form's default method, for exactly the total.
    document.payments = {
        {.method = buffer_.defaultPaymentMethod(), .amountKobo = preview.totalKobo}};
    document.storeName = config.storeName;
    document.headerLines = config.receiptHeaderLines();
    // The cashier line appears only when the form enables it, with a fixed sample name.
    if (config.showCashierName) document.cashierName = QStringLiteral("Cashier 1");
    document.footerLines = {preview.footer, preview.returnPolicy};
    document.showBarcode = config.showBarcodeOnReceipt;
    return document;
}

// Built anew on each call from buffer_, so a test uses the printer as typed in the form; without a
// clock service it falls back to SystemClock.
std::shared_ptr<PosHardware> SettingsScreenViewModel::formHardware() const {
    // Its own queue: the till's keeps the saved printer until the screen saves.
    return std::make_shared<PosHardware>(
        buffer_.buildPrinter(), services_.clock ? services_.clock : std::make_shared<SystemClock>(),
        services_.printerTransports);
}

QCoro::Task<> SettingsScreenViewModel::printSampleReceipt() {
    if (const std::optional<QString> problem = printerProblem()) {
        refuse(*problem);
        co_return;
    }
    QPointer<SettingsScreenViewModel> self(this);
    // Encoded for the paper width chosen in the form, not the saved one.
    const QByteArray bytes =
        EscPosReceiptEncoder::forPaperWidth(buffer_.paperWidthMm()).encode(sampleReceipt());
    const std::shared_ptr<PosHardware> hardware = formHardware();
    try {
        QFuture<void> printing = hardware->send(bytes);
        co_await printing;
        if (!self) co_return;
        emit notify(QStringLiteral("ESC/POS test receipt queued to registered printer."),
                    MessageKind::Accent, std::chrono::seconds(2));
    } catch (const std::exception& error) {
        if (!self) co_return;
        refuse(QStringLiteral("Test print failed: ") + staffTextOf(error));
    }
}

const AutoBackupStatus& SettingsScreenViewModel::autoBackupStatus() const {
    return services_.scheduler.status();
}

QString SettingsScreenViewModel::backUpNowLabel() const {
    return unsaved_ ? QStringLiteral("Save settings to back up now")
                    : QStringLiteral("Back up now");
}

QCoro::Task<> SettingsScreenViewModel::chooseAutoBackupFolder() {
    QPointer<SettingsScreenViewModel> self(this);
    auto choosing = services_.fileDialogs.chooseFolder(
        FolderRequest{.title = QStringLiteral("Folder for automatic QUILLO backups"),
                      .startFolder = buffer_.text(SettingsFormBuffer::Text::autoBackupFolder)});
    const std::optional<QString> folder = co_await choosing;
    // A cancelled dialog gives nullopt and leaves the folder and the unsaved flag as they were.
    if (!self || !folder) co_return;
    buffer_.setText(SettingsFormBuffer::Text::autoBackupFolder, *folder);
    markChanged();
}

QCoro::Task<> SettingsScreenViewModel::runAutoBackupNow() {
    if (!canBackUpNow()) co_return;
    QPointer<SettingsScreenViewModel> self(this);
    autoBackupRunning_ = true;
    emit changed();
    try {
        // The authorize step is optional; when supplied it is awaited before the scheduler runs,
        // and if it throws, the catch below reports the error.
        if (services_.backups.authorize) {
            auto asking = services_.backups.authorize();
            co_await asking;
            if (!self) co_return;
        }
        // A copy of the status from before the run, so that a failure of this run can be told
        // apart from one already recorded.
        const AutoBackupStatus before = services_.scheduler.status();
        QFuture<std::optional<QString>> running = services_.scheduler.runNow();
        const std::optional<QString> file = co_await running;
        if (!self) co_return;
        const AutoBackupStatus& after = services_.scheduler.status();
        // The run is reported as failed only if the status changed during it; an unchanged failing
        // status is an older failure, and the message then depends on whether a file was returned.
        if (after.isFailing() && after != before)
            refuse(QStringLiteral("Backup failed: ") + after.lastError.value_or(QString()));
        else if (file)
            tell({QStringLiteral("Backup saved: ") + *file, MessageKind::Success});
        else
            // Another run or a staff backup held the store: an older file is no news of this one.
            tell({QStringLiteral("No backup was made: another backup or maintenance is in "
                                 "progress."),
                  MessageKind::Warning});
    } catch (const std::exception& error) {
        if (!self) co_return;
        refuse(staffTextOf(error));
    }
    autoBackupRunning_ = false;
    emit changed();
}

Notice SettingsScreenViewModel::autoBackupStatusLine(const AutoBackupStatus& status) {
    // A failing status comes first, then a missing success time, so a store whose attempts have
    // all failed still reads as failed.
    if (status.isFailing())
        return {QStringLiteral("Last attempt failed ") + formatDateTime(*status.lastFailureAt) +
                    QStringLiteral(": ") + status.lastError.value_or(QString()),
                MessageKind::Error};
    if (!status.lastSuccessAt)
        return {QStringLiteral("No automatic backup yet."), MessageKind::Default};
    // The time goes on the first line and the file path on the second, which stays empty when no
    // file is recorded.
    return {QStringLiteral("Last backup ") + formatDateTime(*status.lastSuccessAt) + '\n' +
                status.lastFile.value_or(QString()),
            MessageKind::Success};
}

QList<int> SettingsScreenViewModel::keepChoices(int current) {
    // A current value outside the presets stays selectable: 10 gives 3, 7, 10, 14, 30, 60 after
    // sorting, while 7 adds nothing, since contains prevents a duplicate.
    QList<int> choices = {3, 7, 14, 30, 60};
    if (!choices.contains(current)) choices.append(current);
    std::sort(choices.begin(), choices.end());
    return choices;
}

QString SettingsScreenViewModel::keepLabel(int count) {
    return QStringLiteral("Last %1 automatic backups").arg(count);
}

void SettingsScreenViewModel::tell(const Notice& notice) {
    // Every notice sent here uses kMessageDuration; only printSampleReceipt emits notify with a
    // duration of its own.
    emit notify(notice.text, notice.kind, kMessageDuration);
}

void SettingsScreenViewModel::refuse(const QString& text) {
    tell({text, MessageKind::Error});
}

void SettingsScreenViewModel::setSaving(bool saving) {
    saving_ = saving;
    emit changed();
}

QCoro::Task<> SettingsScreenViewModel::load() {
    // The flag is raised before any await, so the screen shows its loading page as soon as load
    // starts.
    loading_ = true;
    emit changed();
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<StoreConfig> loading = services_.settings.loadConfig();
        const StoreConfig loaded = co_await loading;
        if (!self) co_return;
        savedConfig_ = loaded;
        buffer_.populate(loaded);
        // The loaded config replaces the whole buffer, so the form starts clean.
        unsaved_ = false;
    } catch (const std::exception& error) {
        if (!self) co_return;
        tell(failureNotice(error, lcQuillo(), QStringLiteral("Loading the store settings failed:"),
                           QStringLiteral("Failed to load settings: ")));
    }
    // Cleared after success and failure alike; after a failure the buffer and savedConfig_ keep
    // their earlier contents.
    loading_ = false;
    emit changed();
}

QCoro::Task<> SettingsScreenViewModel::save() {
    // The screen's own checks come before the repository's access check, so that staff who may
    // not save still learn what is wrong with the form.
    const StoreConfig config = buffer_.build();
    // A one-character name such as "A" is refused; two characters pass this check.
    if (config.storeName.size() < 2) {
        refuse(QStringLiteral("Store name must have at least 2 characters."));
        co_return;
    }
    if (config.receiptFooter.isEmpty()) {
        refuse(QStringLiteral("Receipt footer message cannot be empty."));
        co_return;
    }
    try {
        config.printer.validate();
    } catch (const QuilloError& problem) {
        refuse(problem.message());
        co_return;
    }

    // The busy state starts only after every form check has passed, so a refused save never shows
    // the spinner.
    setSaving(true);
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<void> saving = services_.settings.saveConfig(config);
        co_await saving;
        if (!self) co_return;
        // The config just sent becomes the baseline that discard returns to.
        savedConfig_ = config;
        unsaved_ = false;
        setSaving(false);
        tell({QStringLiteral("Store settings saved and applied successfully!"),
              MessageKind::Success});
    } catch (const std::exception& error) {
        if (!self) co_return;
        // On failure unsaved_ stays true and savedConfig_ keeps the old baseline, so the edits
        // remain for another try.
        setSaving(false);
        tell(failureNotice(error, lcQuillo(), QStringLiteral("Saving the store settings failed:")));
    }
}

void SettingsScreenViewModel::discard() {
    // Before any successful load or save there is no saved config, so the buffer returns to its
    // own initial state.
    if (savedConfig_)
        buffer_.populate(*savedConfig_);
    else
        buffer_.restoreInitial();
    unsaved_ = false;
    emit changed();
    // The signal and the notice are sent even when nothing was pending.
    tell({QStringLiteral("Unsaved changes discarded."), MessageKind::Default});
}

QCoro::Task<> SettingsScreenViewModel::resetToDefaults() {
    // Reuses the saving flag, so the Save button is disabled and shows its spinner while the
    // repository resets.
    setSaving(true);
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<StoreConfig> resetting = services_.settings.resetToDefaults();
        const StoreConfig defaults = co_await resetting;
        if (!self) co_return;
        // The defaults returned by the repository become both the saved baseline and the form's
        // content.
        savedConfig_ = defaults;
        buffer_.populate(defaults);
        unsaved_ = false;
        setSaving(false);
        tell({QStringLiteral("Settings reset to defaults."), MessageKind::Accent});
    } catch (const std::exception& error) {
        if (!self) co_return;
        setSaving(false);
        tell(failureNotice(error, lcQuillo(),
                           QStringLiteral("Resetting the store settings failed:")));
    }
}

// These values are the strings SettingsIcons::logo matches; it has no branch for "storefront",
// which it draws through its fallback.
QList<SettingsScreenViewModel::Choice> SettingsScreenViewModel::logoTiles() {
    return {
        {QStringLiteral("storefront"), QStringLiteral("Supermarket")},
        {QStringLiteral("shopping_cart"), QStringLiteral("Grocery Store")},
        {QStringLiteral("shopping_basket"), QStringLiteral("Boutique & Mart")},
        {QStringLiteral("local_pharmacy"), QStringLiteral("Pharmacy & Health")},
        {QStringLiteral("bakery_dining"), QStringLiteral("Bakery & Eatery")},
        {QStringLiteral("checkroom"), QStringLiteral("Fashion & Apparel")},
        {QStringLiteral("devices_other"), QStringLiteral("Electronics & Gadgets")},
    };
}

QList<double> SettingsScreenViewModel::vatPresets() {
    return {0.0, 5.0, 7.5, 10.0};
}

QList<double> SettingsScreenViewModel::salesTaxPresets() {
    return {0.0, 2.5, 5.0, 7.5, 10.0};
}

// The percent gets one decimal and the note is appended as given: 7.5 with " (standard)" gives
// "7.5% (standard)", and 10 gives "10.0%".
QString SettingsScreenViewModel::presetLabel(double percent, const QString& note) {
    return QString::number(percent, 'f', 1) + QStringLiteral("%") + note;
}

QList<SettingsScreenViewModel::Currency> SettingsScreenViewModel::currencies() {
    return {
        {QStringLiteral("₦ Nigerian Naira (NGN)"), QStringLiteral("₦"), QStringLiteral("NGN")},
        {QStringLiteral("$ US Dollar (USD)"), QStringLiteral("$"), QStringLiteral("USD")},
        {QStringLiteral("£ British Pound (GBP)"), QStringLiteral("£"), QStringLiteral("GBP")},
    };
}

QList<SettingsScreenViewModel::Choice> SettingsScreenViewModel::paymentChoices(
    const QString& current) {
    QList<Choice> choices = {
        {QStringLiteral("cash"), QStringLiteral("Cash (Default)")},
        {QStringLiteral("card"), QStringLiteral("POS Debit Card")},
        {QStringLiteral("transfer"), QStringLiteral("Bank Transfer")},
    };
    const bool known = std::any_of(choices.begin(), choices.end(),
                                   [&](const Choice& choice) { return choice.value == current; });
    // A stored method outside these three is added with its value as its label, so it stays
    // selectable.
    if (!known) choices.append({current, current});
    return choices;
}

QList<int> SettingsScreenViewModel::autoLockChoices(int current) {
    QList<int> choices = {0, 1, 2, 5, 10, 15, 30};
    // As in keepChoices, a custom timeout stays listed, in its sorted place.
    if (!choices.contains(current)) choices.append(current);
    std::sort(choices.begin(), choices.end());
    return choices;
}

QString SettingsScreenViewModel::autoLockLabel(int minutes) {
    if (minutes == 0) return QStringLiteral("Never (not recommended)");
    // 1 gives "1 minute idle" and 15 gives "15 minutes idle".
    return QString::number(minutes) + QStringLiteral(" minute") +
           (minutes == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" idle");
}

}  // namespace quillo
