/*
 * Widget tests for BackupPanel placed in a settings card. It is driven through fake file dialogs,
 * a fake clock fixed at kNow, and SettingsServices whose backup and maintenance services work on a
 * real store folder. Each test opens the panel, clicks buttons by object name, and waits until the
 * view model is no longer busy. It then checks labels, button states, files on disk and whether a
 * restore was staged, taking screenshots of the visible states. The last test calls the view
 * model's static text helpers directly, without the fixture.
 */
#include "features/settings/presentation/backup_panel.h"

#include "core/backup/backup_codec.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/notice_box.h"
#include "features/settings/presentation/backup_panel_view_model.h"
#include "features/settings/presentation/settings_fixture.h"
#include "features/settings/presentation/settings_form.h"
#include "support/fake_file_dialogs.h"
#include "support/private_system_temp.h"
#include "support/screen_fixture.h"
#include "support/temp_folder.h"
#include "support/widget_driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

// The panel's clock is fixed at this instant, so the file name proposed in the save dialog can be
// compared with suggestedName(kNow).
const QDateTime kNow(QDate(2026, 4, 2), QTime(16, 5, 9, 700));

class BackupPanelTest : public ScreenFixture {
protected:
    // The panel in a card, as the settings screen's station tab holds it.
    void open(bool enabled = true) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(32, 32, 32, 32);
        QVBoxLayout* inCard = nullptr;
        // card() hands back the card's inner layout through the out pointer. The panel has to go
        // into that layout, not straight onto the card.
        QFrame* card = SettingsForm::card(&inCard);
        // Fixing the card's width keeps the panel's layout independent of the window size.
        card->setFixedWidth(720);
        panel = new BackupPanel(services.backups, fileDialogs, enabled,
                                std::make_shared<FakeClock>(kNow));
        inCard->addWidget(panel);
        column->addWidget(card);
        column->addStretch(1);
        showRoot(page);
        // Lets layout and visibility settle after showing, so the first checks see the panel as it
        // will be displayed.
        settle();
    }
    // A verified backup of the store as it is now.
    QString backupFile(const QString& name) {
        const QString path = out.file(name);
        // Exports through the same backup service the panel uses, so the file is a genuine backup
        // of the store at this moment. Awaiting ensures it is fully written before the panel is
        // asked to open it.
        await(services.backups.exportBackup(path));
        return path;
    }
    BackupPanelViewModel& model() { return *panel->viewModel(); }
    // Pumps until the view model's work has finished, then settles so the label and button updates
    // made on completion are in place before they are read.
    void waitIdle() {
        pumpUntil([&] { return !model().isBusy(); });
        settle();
    }
    QLabel* label(const QString& name) { return control<QLabel>(panel, name); }
    // True only when both buttons are enabled; each is disabled while busy or while settings are
    // unsaved.
    bool buttonsEnabled() {
        return control<QPushButton>(panel, "createBackupButton")->isEnabled() &&
               control<QPushButton>(panel, "restoreBackupButton")->isEnabled();
    }
    // The marker file in the store folder. Its presence shows that a restore has been staged for
    // the next start.
    QString pendingRestore() const {
        return QDir(services.store.folder()).filePath("pending_restore.json");
    }

    // Members are constructed in declaration order, so systemTemp_ exists before services and is
    // destroyed after it.
    PrivateSystemTemp systemTemp_;
    SettingsServices services;
    FakeFileDialogs fileDialogs;
    TempFolder out;
    BackupPanel* panel = nullptr;
};

TEST_F(BackupPanelTest, ShowsItsTextsAndTurnsOffWhileSettingsAreUnsaved) {
    // Opened disabled, as when the settings form has unsaved changes. The hint is shown and
    // neither button can start work.
    open(false);
    EXPECT_EQ(label("backupTitle")->text(), "Local Backup & Restore");
    EXPECT_TRUE(label("backupContents")
                    ->text()
                    .endsWith("Online pictures still require internet. This till's own identity "
                              "and cloud link are not part of the file and stay with this till."));
    EXPECT_TRUE(label("backupPrivacy")->text().startsWith("Backups are not encrypted."));
    EXPECT_TRUE(label("backupDisabledHint")->isVisible());
    EXPECT_EQ(label("backupDisabledHint")->text(),
              "Save or discard your settings changes before backup or restore.");
    EXPECT_FALSE(control<QPushButton>(panel, "createBackupButton")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(panel, "restoreBackupButton")->isEnabled());
    EXPECT_FALSE(control<QProgressBar>(panel, "backupProgress")->isVisible());
    screenshot("backup_panel", "disabled");

    // Re-enabling hides the hint, and no message is shown yet because nothing has been attempted.
    panel->setEnabledForBackup(true);
    settle();
    EXPECT_FALSE(label("backupDisabledHint")->isVisible());
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(label("backupMessage")->isVisible());
    screenshot("backup_panel", "idle");
}

TEST_F(BackupPanelTest, CreateBackupWritesWhereStaffChoseAndAddsTheExtension) {
    // Inserts one product straight into the table, so the success message's counts can be checked
    // as exactly 1 product and 0 sales.
    services.store.sync([](Conn& c) {
        c.execute(QStringLiteral(
            "INSERT INTO products (id, name, cost_price_kobo, selling_price_kobo, created_at, "
            "updated_at) VALUES ('p1', 'Rice 5kg', 100, 150, 1767225600, 1767225600)"));
    });
    open();
    // The chosen path has no extension. The panel is expected to write it with ".vornbackup"
    // appended.
    fileDialogs.nextSavePath = out.file("end-of-march");
    ASSERT_TRUE(click(panel, "createBackupButton"));
    waitIdle();

    ASSERT_EQ(fileDialogs.saveRequests.size(), 1u);
    const SaveFileRequest& asked = fileDialogs.saveRequests.front();
    EXPECT_EQ(asked.title, "Save QUILLO backup");
    EXPECT_EQ(asked.proposedName, BackupPanelViewModel::suggestedName(kNow));
    EXPECT_EQ(asked.extensions, QStringList{"vornbackup"});
    const QString written = out.file("end-of-march.vornbackup");
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(label("backupMessage")->text(),
              "Backup saved: " + written + "\n1 products · 0 sales · 0 local pictures");
    EXPECT_TRUE(buttonsEnabled());
    screenshot("backup_panel", "saved");

    // Resetting nextSavePath makes the fake dialog act as cancelled. No work is done, and the
    // previous success text stays.
    fileDialogs.nextSavePath.reset();  // cancelled: the last message stays
    ASSERT_TRUE(click(panel, "createBackupButton"));
    waitIdle();
    EXPECT_EQ(label("backupMessage")->text(),
              "Backup saved: " + written + "\n1 products · 0 sales · 0 local pictures");

    // The file written above now exists, so choosing it again must fail instead of replacing it.
    // The error notice kind is shown and both buttons come back.
    fileDialogs.nextSavePath = written;  // never overwritten
    ASSERT_TRUE(click(panel, "createBackupButton"));
    waitIdle();
    EXPECT_EQ(label("backupMessage")->text(),
              "Backup failed: That file already exists. Choose a new backup filename; "
              "existing files are never overwritten.");
    EXPECT_EQ(panel->findChild<NoticeBox*>("backupMessageBox")->kind(), MessageKind::Error);
    EXPECT_TRUE(buttonsEnabled());
    screenshot("backup_panel", "backup_failed");
}

TEST_F(BackupPanelTest, OnlyTheExactWordEnablesTheRestoreAndCancelChangesNothing) {
    const QString file = backupFile("friday.vornbackup");
    open();
    fileDialogs.nextOpenPath = file;
    ASSERT_TRUE(click(panel, "restoreBackupButton"));
    QWidget* confirm = waitForDialog("restoreConfirmation");

    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests.front().title, "Choose trusted QUILLO backup");
    EXPECT_EQ(fileDialogs.requests.front().extensions, QStringList{"vornbackup"});
    // The confirmation cannot be dismissed by clicking outside it; only its own buttons close it.
    EXPECT_FALSE(dialogs().topRoute()->barrierDismissible());
    EXPECT_TRUE(model().isConfirming());
    EXPECT_FALSE(control<QProgressBar>(panel, "backupProgress")->isVisible());
    EXPECT_TRUE(
        control<QLabel>(confirm, "restoreFile")->text().contains("\nfriday.vornbackup\nCreated: "));
    // All counts are zero because backupFile exported the fixture's store before any rows were
    // added.
    EXPECT_EQ(control<QLabel>(confirm, "restoreCounts")->text(),
              "0 products · 0 sales\n0 staff · 0 local pictures");

    auto* prepare = control<QPushButton>(confirm, "prepareRestoreButton");
    // Lowercase, a leading or trailing space, or extra letters all keep the prepare button
    // disabled. Only the exact uppercase word enables it.
    const struct {
        const char* typed;
        bool enabled;
    } words[] = {{"restore", false},
                 {" RESTORE", false},
                 {"RESTORE ", false},
                 {"RESTOREX", false},
                 {"RESTORE", true}};
    for (const auto& w : words) {
        typeInto(confirm, "restoreWord", QString::fromUtf8(w.typed));
        EXPECT_EQ(prepare->isEnabled(), w.enabled) << w.typed;
    }
    screenshot("backup_panel", "confirmation");

    // Cancelling closes the dialog with no message, no pending_restore.json and nothing staged
    // with maintenance.
    ASSERT_TRUE(click(confirm, "cancelButton"));
    waitIdle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(label("backupMessage")->isVisible());
    EXPECT_FALSE(QFile::exists(pendingRestore()));
    EXPECT_FALSE(services.maintenance.stagedRestore());
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(BackupPanelTest, AConfirmedRestoreIsStagedAndItsRecoveryPathShown) {
    const QString file = backupFile("friday.vornbackup");
    open();
    fileDialogs.nextOpenPath = file;
    ASSERT_TRUE(click(panel, "restoreBackupButton"));
    QWidget* confirm = waitForDialog("restoreConfirmation");
    typeInto(confirm, "restoreWord", "RESTORE");
    // Preparing the restore stages it and writes the pending marker. The outcome appears in the
    // maintenance message, with the recovery backup location, while backupMessage stays hidden.
    ASSERT_TRUE(click(confirm, "prepareRestoreButton"));
    waitIdle();

    EXPECT_TRUE(services.maintenance.stagedRestore());
    EXPECT_TRUE(QFile::exists(pendingRestore()));
    EXPECT_FALSE(label("backupMessage")->isVisible());
    EXPECT_TRUE(label("maintenanceMessage")->isVisible());
    EXPECT_TRUE(label("maintenanceMessage")->text().startsWith("Recovery backup saved at:\n"));
}

TEST_F(BackupPanelTest, AFileRefusedByVerificationNeverReachesTheConfirmation) {
    const QString junk = out.file("holiday.vornbackup");
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a backup at all");
    }
    // The expected refusal text is taken from BackupCodec::inspectFile on the same file, so the
    // panel's message is compared with the codec's own wording instead of a copied literal.
    QString codecText;
    try {
        BackupCodec::inspectFile(junk, [](const nlohmann::ordered_json&) { return QString(); });
    } catch (const QuilloError& error) {
        codecText = error.message();  // staff read the message; its kind goes to the log
    }
    ASSERT_FALSE(codecText.isEmpty());

    open();
    fileDialogs.nextOpenPath = junk;
    ASSERT_TRUE(click(panel, "restoreBackupButton"));
    waitIdle();
    // Verification fails before any confirmation is shown, so no dialog opens and the failure is
    // reported in the message line.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(label("backupMessage")->text(), "Restore not scheduled: " + codecText);
    EXPECT_TRUE(buttonsEnabled());
    screenshot("backup_panel", "restore_refused");

    // A cancelled open dialog leaves the earlier refusal message untouched.
    fileDialogs.nextOpenPath.reset();  // cancelled: nothing happens
    ASSERT_TRUE(click(panel, "restoreBackupButton"));
    waitIdle();
    EXPECT_EQ(label("backupMessage")->text(), "Restore not scheduled: " + codecText);
}

TEST_F(BackupPanelTest, TheLastStartUpRestoreIsShownBelowTheButtons) {
    const QString applied = QStringLiteral(
        "Restored Mama Put Stores. Recovery backup: /home/till/.local/share/quillo/backups/"
        "recovery-0b7e.vornbackup. Previous files: restore-rollback-0b7e.");
    // The message is set before the panel is built, so it must be shown from construction. It is
    // mouse-selectable, so its paths can be copied.
    services.maintenance.setMessage(applied);
    open();
    EXPECT_TRUE(label("maintenanceMessage")->isVisible());
    EXPECT_EQ(label("maintenanceMessage")->text(), applied);
    EXPECT_TRUE(label("maintenanceMessage")->textInteractionFlags() & Qt::TextSelectableByMouse);
    screenshot("backup_panel", "after_restore");
}

TEST(BackupPanelTexts, NamesAndExtensions) {
    // The suggested name uses dashes in the time part and drops the milliseconds.
    EXPECT_EQ(
        BackupPanelViewModel::suggestedName(QDateTime(QDate(2026, 4, 2), QTime(9, 5, 7, 450))),
        "quillo-2026-04-02T09-05-07.vornbackup");
    const struct {
        const char* typed;
        const char* path;
    } paths[] = {
        {"/b/shop", "/b/shop.vornbackup"},
        {"/b/shop.VornBackup", "/b/shop.VornBackup"},
        {"/b/shop.vornbackup.old", "/b/shop.vornbackup.old.vornbackup"},
        {"/b/shop.zip", "/b/shop.zip.vornbackup"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(BackupPanelViewModel::withExtension(p.typed), p.path) << p.typed;

    BackupSummary summary;
    summary.storeName = "Mama Put Stores";
    summary.createdAt = QDateTime(QDate(2026, 4, 2), QTime(9, 5, 7, 45));
    summary.products = 1200;
    summary.sales = 9;
    summary.staffUsers = 3;
    summary.photos = 40;
    // The confirmation line keeps milliseconds, zero-padded to three digits.
    EXPECT_EQ(BackupPanelViewModel::confirmationFileLine(summary, "a.vornbackup"),
              "Mama Put Stores\na.vornbackup\nCreated: 2026-04-02 09:05:07.045");
    EXPECT_EQ(BackupPanelViewModel::confirmationCounts(summary),
              "1200 products · 9 sales\n3 staff · 40 local pictures");
    // With onlineImages left at its default the note is empty. Once it is set to 2, the note names
    // that count.
    EXPECT_EQ(BackupPanelViewModel::confirmationOnlineNote(summary), "");
    summary.onlineImages = 2;
    EXPECT_EQ(BackupPanelViewModel::confirmationOnlineNote(summary),
              "2 online pictures are not included as offline files.");
}

}  // namespace
