/*
 * Exercises SettingsScreenViewModel against the fake services in test::SettingsServices: loading
 * fills the form buffer, saving passes the screen's own checks and then a guarded repository call,
 * and discard and reset restore known forms. It also covers backup rights, a failed load, a save
 * outliving the screen, the test beep, the sample receipt and the static choice helpers. The
 * fixture builds the model in open(), which connects the notify signal to the notices vector
 * before awaiting load() so that load's own messages are caught. type() stands for user edits, and
 * the tests read results through notices, the buffer and the stored config file.
 */
#include "features/settings/presentation/settings_screen_view_model.h"

#include "core/domain/errors.h"
#include "core/hardware/esc_pos_receipt_encoder.h"
#include "core/hardware/receipt_printer.h"
#include "features/settings/presentation/receipt_preview_model.h"
#include "features/settings/presentation/settings_fixture.h"
#include "support/await.h"
#include "support/print_qstring.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillo {
namespace {

using test::await;
using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// One emitted notify signal, kept so a test can check its text, its tone and how long it is shown.
struct Notice {
    QString text;
    MessageKind tone;
    std::chrono::milliseconds duration;
};

class SettingsScreenViewModelTest : public ::testing::Test {
protected:
    // The dangling-reference check runs only while the database is open;
    // AFailedLoadKeepsTheInitialFormEditable closes it before the model loads.
    void TearDown() override {
        if (services.store.db().state() != AppDatabase::State::Closed)
            test::expectNoDanglingReferences(services.store.db());
    }
    // By default the screen may manage backups; tests about limited rights pass their own Access.
    void open(SettingsScreenViewModel::Access access = {.canManageBackups = true}) {
        model = std::make_unique<SettingsScreenViewModel>(services.services(), access);
        QObject::connect(
            model.get(), &SettingsScreenViewModel::notify,
            [this](const QString& text, MessageKind tone, std::chrono::milliseconds ms) {
                notices.push_back({text, tone, ms});
            });
        await(model->load());
    }
    // A person typing into a field.
    void type(Text key, const QString& text) {
        model->buffer().setText(key, text);
        // setText alone does not raise the unsaved flag; markChanged is what makes
        // hasUnsavedChanges and the status text react.
        model->markChanged();
    }
    // Returns an empty string when nothing was emitted, so a missing notice fails the comparison
    // instead of reading back() of an empty vector.
    QString lastNotice() const { return notices.empty() ? QString() : notices.back().text; }

    test::SettingsServices services;
    // Held by pointer so a test can destroy the screen while one of its saves is still running.
    std::unique_ptr<SettingsScreenViewModel> model;
    std::vector<Notice> notices;
};

// The status text follows the unsaved flag: it changes after a single typed character, and no
// notice is emitted on a successful load.
TEST_F(SettingsScreenViewModelTest, LoadFillsTheFormAndClearsTheFlags) {
    StoreConfig stored;
    stored.storeName = "Kora Mart";
    stored.autoLockMinutes = 45;
    services.storeConfig(stored);
    open();
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->hasUnsavedChanges());
    EXPECT_EQ(model->buffer().text(Text::storeName), "Kora Mart");
    EXPECT_EQ(model->savedConfig(), stored);
    EXPECT_EQ(model->statusText(), "All settings up to date");
    type(Text::tagline, "x");
    EXPECT_EQ(model->statusText(), "Unsaved changes pending");
    EXPECT_TRUE(notices.empty());
}

TEST_F(SettingsScreenViewModelTest, TheScreensChecksRefuseBeforeAnythingIsStored) {
    struct Case {
        Text key;
        QString typed;
        const char* refusal;
    };
    // Each case breaks exactly one field; every other field is left at a value the checks accept.
    const Case cases[] = {
        {Text::storeName, " K ", "Store name must have at least 2 characters."},
        {Text::receiptFooter, "    ", "Receipt footer message cannot be empty."},
        {Text::printerPort, "", "Printer port must be between 1 and 65535."},
    };
    open();
    for (const Case& refused : cases) {
        // The buffer is reset on each pass so an earlier bad value cannot cause a later refusal;
        // the network connection with a host keeps the printer check from failing for another
        // reason.
        model->buffer().populate(StoreConfig());
        model->buffer().setConnection(PrinterConnection::network);
        model->buffer().setText(Text::printerHost, "192.168.1.87");
        type(refused.key, refused.typed);
        await(model->save());
        EXPECT_EQ(lastNotice(), refused.refusal);
        EXPECT_EQ(notices.back().tone, MessageKind::Error);
        EXPECT_TRUE(model->hasUnsavedChanges());
        EXPECT_FALSE(model->isSaving());
    }
    // Zero guarded calls shows the repository was never reached, and no config file shows nothing
    // was written.
    EXPECT_EQ(services.guardedCalls, 0);
    EXPECT_FALSE(services.configFile().has_value());

    // Two characters are enough.
    type(Text::printerPort, "9100");
    // The last case left the port empty, hence the retyped 9100; " Ko " is trimmed to "Ko", which
    // meets the two-character minimum.
    type(Text::storeName, " Ko ");
    await(model->save());
    EXPECT_EQ(services.guardedCalls, 1);
    EXPECT_EQ(services.storedConfig().storeName, "Ko");
}

// 150 passes the screen's checks but is refused by the repository: one guarded call is made, the
// file stays unwritten and the typed text stays in the form.
TEST_F(SettingsScreenViewModelTest, TheRepositorysRefusalShowsWithItsPrefixAndKeepsTheEdits) {
    open();
    type(Text::vatRatePercent, "150");
    await(model->save());
    EXPECT_EQ(lastNotice(), "VAT rate must be between 0% and 100%.");
    EXPECT_EQ(notices.back().tone, MessageKind::Error);
    EXPECT_EQ(services.guardedCalls, 1);
    EXPECT_TRUE(model->hasUnsavedChanges());
    EXPECT_FALSE(model->isSaving());
    EXPECT_EQ(model->buffer().text(Text::vatRatePercent), "150");
    EXPECT_FALSE(services.configFile().has_value());
}

TEST_F(SettingsScreenViewModelTest, ASaveStoresEveryKeyAndBecomesWhatDiscardRestores) {
    open();
    type(Text::terminalId, " reg-09 ");
    type(Text::storeName, "Kora Mart");
    await(model->save());
    EXPECT_EQ(lastNotice(), "Store settings saved and applied successfully!");
    EXPECT_EQ(notices.back().tone, MessageKind::Success);
    EXPECT_EQ(notices.back().duration, std::chrono::milliseconds(4000));
    EXPECT_FALSE(model->hasUnsavedChanges());
    const std::optional<nlohmann::ordered_json> file = services.configFile();
    ASSERT_TRUE(file.has_value());
    // 44 is the number of keys the save writes to the file.
    EXPECT_EQ(file->size(), 44u);
    // The file holds the terminal id trimmed and upper-cased, " reg-09 " becoming "REG-09", while
    // savedConfig keeps it trimmed only, "reg-09".
    EXPECT_EQ((*file)["terminalId"], "REG-09");
    // The form keeps what was typed; the saved configuration is the one built from it.
    EXPECT_EQ(model->buffer().text(Text::terminalId), " reg-09 ");
    EXPECT_EQ(model->savedConfig()->terminalId, "reg-09");

    type(Text::storeName, "Something Else");
    model->buffer().setOn(Switch::vatEnabled, false);
    // Discard goes back to the last save, not to what was loaded, so the store name returns to
    // "Kora Mart" and the VAT switch comes back on.
    model->discard();
    EXPECT_EQ(lastNotice(), "Unsaved changes discarded.");
    EXPECT_EQ(notices.back().tone, MessageKind::Default);
    EXPECT_FALSE(model->hasUnsavedChanges());
    EXPECT_EQ(model->buffer().text(Text::storeName), "Kora Mart");
    EXPECT_TRUE(model->buffer().isOn(Switch::vatEnabled));
}

// Reset writes a default StoreConfig except for the printer and auto-backup settings, which come
// from what was stored; the edited host and folder are dropped.
TEST_F(SettingsScreenViewModelTest, DefaultsKeepTheStoredPrinterAndBackupsNotTheOnesOnScreen) {
    StoreConfig stored;
    stored.storeName = "Kora Mart";
    stored.printer = PrinterSettings(PrinterConnection::network, {}, "10.0.0.9", 9100);
    stored.autoBackup = AutoBackupSettings(true, "/srv/backups", 14);
    services.storeConfig(stored);
    open();
    type(Text::printerHost, "10.0.0.77");
    type(Text::autoBackupFolder, "/elsewhere");
    type(Text::tagline, "edited");

    await(model->resetToDefaults());
    EXPECT_EQ(lastNotice(), "Settings reset to defaults.");
    EXPECT_EQ(notices.back().tone, MessageKind::Accent);
    EXPECT_FALSE(model->hasUnsavedChanges());
    StoreConfig expected;
    expected.printer = stored.printer;
    expected.autoBackup = stored.autoBackup;
    // The same expected config is checked in three places: the model's saved copy, what the buffer
    // builds and what the fake store holds.
    EXPECT_EQ(model->savedConfig(), expected);
    EXPECT_EQ(model->buffer().build(), expected);
    EXPECT_EQ(services.storedConfig(), expected);
}

// Without backup rights, other edits still save, but the auto-backup settings read at load go back
// unchanged, both in the stored config and as the JSON in the file.
TEST_F(SettingsScreenViewModelTest, WithoutBackupRightsTheLoadedBackupSettingsGoBackUnchanged) {
    StoreConfig stored;
    stored.autoBackup = AutoBackupSettings(false, "/srv/backups", 30);
    services.storeConfig(stored);
    open({.canManageBackups = false, .isAdmin = false});
    type(Text::storeName, "Kora Mart");
    await(model->save());
    EXPECT_EQ(services.storedConfig().autoBackup, stored.autoBackup);
    EXPECT_EQ((*services.configFile())["autoBackup"], stored.autoBackup.toJson());
}

TEST_F(SettingsScreenViewModelTest, AFailedLoadKeepsTheInitialFormEditable) {
    // A closed database makes load() fail; the fixture's TearDown then skips its reference check.
    await(services.store.db().close());
    open();
    EXPECT_FALSE(model->isLoading());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.startsWith("Failed to load settings: "))
        << notices[0].text.toStdString();
    EXPECT_EQ(notices[0].tone, MessageKind::Error);
    EXPECT_FALSE(model->savedConfig().has_value());
    // The buffer keeps its initial values: port 9100 and an empty store name.
    EXPECT_EQ(model->buffer().text(Text::printerPort), "9100");
    EXPECT_EQ(model->buffer().text(Text::storeName), "");
}

TEST_F(SettingsScreenViewModelTest, DiscardBeforeAnyLoadRestoresTheInitialForm) {
    // No load and no notify connection here; discard must fall back to the form the constructor
    // built.
    model = std::make_unique<SettingsScreenViewModel>(services.services(),
                                                      SettingsScreenViewModel::Access{});
    type(Text::storeName, "Typed before the load");
    model->buffer().setAutoLockMinutes(30);
    model->discard();
    EXPECT_FALSE(model->hasUnsavedChanges());
    EXPECT_EQ(model->buffer().text(Text::storeName), "");
    // Initial auto-lock is 5 minutes, so the 30 set above is undone.
    EXPECT_EQ(model->buffer().autoLockMinutes(), 5);
    EXPECT_EQ(model->buffer().text(Text::printerPort), "9100");
}

TEST_F(SettingsScreenViewModelTest, ASaveThatEndsAfterTheScreenClosedChangesNothingOnIt) {
    open();
    type(Text::storeName, "Kora Mart");
    const size_t before = notices.size();
    // The task is kept alive in saving while the model is destroyed under it.
    QCoro::Task<> saving = model->save();
    model.reset();
    // Waits until the fake services have written the file; processEvents then delivers any queued
    // continuations, which must emit nothing from the destroyed screen.
    test::pumpUntil([&] { return services.configFile().has_value(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), before);
    EXPECT_EQ(services.storedConfig().storeName, "Kora Mart");
}

TEST_F(SettingsScreenViewModelTest, TestBeepSoundsWithoutMarkingAnythingChanged) {
    open();
    // The beep sounds even with scanner sound switched off in the form, and this unmarked switch
    // change does not raise the unsaved flag.
    model->buffer().setOn(Switch::enableScannerSound, false);
    model->testBeep();
    EXPECT_EQ(services.sound.beeps, 1);
    EXPECT_FALSE(model->hasUnsavedChanges());
}

// Takes the bytes and counts the jobs, or refuses every one.
class RecordingPrinter final : public ReceiptPrinter {
public:
    // The job is recorded before the refusal check, so refused jobs count too; the last test
    // relies on this when it expects two jobs.
    QFuture<void> print(QByteArray bytes) override {
        jobs.append(bytes);
        if (refuse)
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(
                PrinterException(QStringLiteral("Printer is out of paper."))));
        return QtFuture::makeReadyFuture();
    }
    QList<QByteArray> jobs;
    bool refuse = false;
};

TEST_F(SettingsScreenViewModelTest, TheSampleReceiptPrintsThePreviewsOwnFigures) {
    open();
    model->buffer().setOn(Switch::salesTaxEnabled, true);
    model->buffer().setText(Text::salesTaxRatePercent, QStringLiteral("5.0"));
    model->buffer().setText(Text::storeName, QStringLiteral("Mama Put Stores"));
    // The preview is built from the same buffer, so the sample receipt must carry the preview's
    // subtotal and fixed receipt number.
    const ReceiptPreviewModel preview = ReceiptPreviewModel::of(model->buffer());
    const ReceiptPrintDocument sample = model->sampleReceipt();
    EXPECT_EQ(sample.receiptNumber, ReceiptPreviewModel::kReceiptNumber);
    EXPECT_EQ(sample.lines.size(), 3);
    EXPECT_EQ(sample.subtotalKobo, preview.subtotalKobo);
    EXPECT_EQ(sample.vatKobo, 125'333);
    EXPECT_EQ(sample.salesTaxKobo, 83'556);
    // With these settings the total is the preview's fixed gross amount.
    EXPECT_EQ(sample.totalKobo, ReceiptPreviewModel::kGrossKobo);
    EXPECT_EQ(sample.storeName, "Mama Put Stores");
}

TEST_F(SettingsScreenViewModelTest, TheSampleReceiptPrintsOnThePrinterOnTheForm) {
    // The till's own printer is none; the form names an unsaved network printer.
    auto printer = std::make_shared<RecordingPrinter>();
    QList<PrinterSettings> transports;
    SettingsScreenViewModel::Services withPrinter = services.services();
    // Records every PrinterSettings the screen asks a transport for and always hands back the same
    // recording printer.
    withPrinter.printerTransports = [&](const PrinterSettings& settings) {
        transports.append(settings);
        return std::static_pointer_cast<ReceiptPrinter>(printer);
    };
    model =
        std::make_unique<SettingsScreenViewModel>(withPrinter, SettingsScreenViewModel::Access{});
    QObject::connect(model.get(), &SettingsScreenViewModel::notify,
                     [this](const QString& text, MessageKind tone, std::chrono::milliseconds ms) {
                         notices.push_back({text, tone, ms});
                     });
    await(model->load());

    // Connection is set through the model, not the buffer; the host is typed with markChanged, but
    // nothing is saved.
    model->setConnection(PrinterConnection::network);
    type(Text::printerHost, QStringLiteral("192.168.1.87"));
    model->buffer().setText(Text::storeName, QStringLiteral("Mama Put Stores"));
    await(model->printSampleReceipt());
    ASSERT_EQ(printer->jobs.size(), 1);
    // The job's bytes must equal the ESC/POS encoding of the sample receipt at paper width 80.
    EXPECT_EQ(printer->jobs.front(),
              EscPosReceiptEncoder::forPaperWidth(80).encode(model->sampleReceipt()));
    ASSERT_FALSE(transports.isEmpty());
    // The transport is built from the printer on the form, while the stored printer stays at the
    // StoreConfig default.
    EXPECT_EQ(transports.back(), model->buffer().buildPrinter());
    EXPECT_EQ(notices.back().text, "ESC/POS test receipt queued to registered printer.");
    EXPECT_EQ(notices.back().tone, MessageKind::Accent);
    EXPECT_EQ(notices.back().duration, std::chrono::seconds(2));
    EXPECT_EQ(services.storedConfig().printer, StoreConfig().printer);

    printer->refuse = true;
    await(model->printSampleReceipt());
    // A refused job reports the printer's exception text after a fixed prefix.
    EXPECT_EQ(notices.back().text, "Test print failed: Printer is out of paper.");
    EXPECT_EQ(notices.back().tone, MessageKind::Error);

    // A printer the save would refuse is refused before anything is sent.
    type(Text::printerHost, QString());
    await(model->printSampleReceipt());
    EXPECT_EQ(notices.back().text, "Enter the receipt printer IP address.");
    // Two jobs: the successful one and the refused one; the empty host is caught before a third is
    // sent.
    EXPECT_EQ(printer->jobs.size(), 2);
}

TEST(SettingsScreenChoicesTest, AutoLockChoicesAndLabels) {
    // A fixed list of minute values; a current value not in it, such as 45 or 240, is appended at
    // the end.
    EXPECT_EQ(SettingsScreenViewModel::autoLockChoices(5), (QList<int>{0, 1, 2, 5, 10, 15, 30}));
    EXPECT_EQ(SettingsScreenViewModel::autoLockChoices(45),
              (QList<int>{0, 1, 2, 5, 10, 15, 30, 45}));
    EXPECT_EQ(SettingsScreenViewModel::autoLockChoices(240).back(), 240);
    // 0 is labelled as never, and 1 takes the singular "minute".
    EXPECT_EQ(SettingsScreenViewModel::autoLockLabel(0), "Never (not recommended)");
    EXPECT_EQ(SettingsScreenViewModel::autoLockLabel(1), "1 minute idle");
    EXPECT_EQ(SettingsScreenViewModel::autoLockLabel(2), "2 minutes idle");
    EXPECT_EQ(SettingsScreenViewModel::autoLockLabel(45), "45 minutes idle");
}

TEST(SettingsScreenChoicesTest, AnUnknownPaymentMethodIsOfferedAsItStands) {
    // A known method gives the three standard choices; an unknown one is appended as a fourth,
    // used as both value and label.
    EXPECT_EQ(SettingsScreenViewModel::paymentChoices("card").size(), 3);
    const auto choices = SettingsScreenViewModel::paymentChoices("cheque");
    ASSERT_EQ(choices.size(), 4);
    EXPECT_EQ(choices.back().value, "cheque");
    EXPECT_EQ(choices.back().label, "cheque");
    // Rates are shown with at least one decimal, followed by the optional suffix as given.
    EXPECT_EQ(SettingsScreenViewModel::presetLabel(7.5, " (FIRS)"), "7.5% (FIRS)");
    EXPECT_EQ(SettingsScreenViewModel::presetLabel(10), "10.0%");
}

}  // namespace
}  // namespace quillo
