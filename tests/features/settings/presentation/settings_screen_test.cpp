/*
 * Drives SettingsScreen as staff would, over a real store in a throwaway folder. Each test saves a
 * configuration, opens the screen with an access level and waits for loading to finish. It then
 * clicks, types and picks on named widgets and checks both what the screen shows and what a fresh
 * repository reads back. The fixture classes add helpers for the station and receipt tabs, and the
 * last test checks the width rules of the form layout helpers on their own. Many steps call settle
 * or pumpUntil because loads, saves, backups and prints finish asynchronously.
 */
#include "features/settings/presentation/settings_screen.h"

#include "core/domain/date_formats.h"
#include "core/domain/errors.h"
#include "core/domain/iso_time.h"
#include "core/hardware/esc_pos_receipt_encoder.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "features/settings/presentation/backup_panel.h"
#include "features/settings/presentation/receipt_preview_slip.h"
#include "features/settings/presentation/settings_fixture.h"
#include "features/settings/presentation/settings_form.h"
#include "support/printer_peers.h"
#include "support/private_system_temp.h"
#include "support/screen_fixture.h"
#include "support/temp_folder.h"
#include "support/widget_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

using namespace quillo;
using namespace quillo::test;

namespace {

using Access = SettingsScreen::Access;

// Shared fixture: services is declared before screen, and each test writes the stored
// configuration before opening, because the screen's repository reads it only while loading.
class SettingsScreenTest : public ScreenFixture {
protected:
    // The configuration must be stored before construction. The screen counts as open only once
    // the view model stops loading and pending events have settled.
    void open(const StoreConfig& stored, Access access) {
        services.storeConfig(stored);
        screen = new SettingsScreen(services.services(), access);
        showRoot(screen);
        pumpUntil([&] { return !screen->viewModel()->isLoading(); });
        settle();
    }
    // Sets the tab bar index directly rather than clicking, then settles so the newly shown page
    // is laid out before it is searched.
    void openTab(int index) {
        control<QTabBar>(screen, QStringLiteral("settingsTabs"))->setCurrentIndex(index);
        settle();
    }
    QString fieldText(const QString& name) { return control<QLineEdit>(screen, name)->text(); }
    QString status() { return control<QLabel>(screen, QStringLiteral("settingsStatus"))->text(); }
    // The end of a save is judged by the first non-empty messenger text. A caller whose earlier
    // step left a message showing must hide it first, as EditsTurnBackupsOffUntilSavedOrDiscarded
    // does, or the wait ends at once.
    void saveAndWait() {
        ASSERT_TRUE(click(screen, QStringLiteral("saveSettings")));
        auto* save = control<QPushButton>(screen, QStringLiteral("saveSettings"));
        // On a loaded machine the store's worker can finish the write before the click returns;
        // the busy state is only there to see while the write is still running.
        if (screen->viewModel()->isSaving()) {
            EXPECT_EQ(save->text(), "Saving…");
            EXPECT_FALSE(save->isEnabled());
        }
        // The message is the only sure sign the save finished, since the busy state may already be
        // gone by now.
        pumpUntil([&] { return !messenger().currentText().isEmpty(); });
        EXPECT_EQ(save->text(), "Save Settings");
        EXPECT_TRUE(save->isEnabled());
        settle();
    }
    // Presses a text of the row a switch sits in, as a person pressing the title would.
    static void pressText(QWidget* toggle, const QString& text) {
        // Looks only among the labels of the switch's own parent row and clicks the first exact
        // match. A missing text fails the test instead of passing silently.
        QWidget* row = toggle->parentWidget();
        for (QLabel* shown : row->findChildren<QLabel*>()) {
            if (shown->text() != text) continue;
            QTest::mouseClick(shown, Qt::LeftButton);
            return;
        }
        ADD_FAILURE() << "no text " << text.toStdString() << " beside "
                      << toggle->objectName().toStdString();
    }
    // Chooses an entry of a drop-down as a person would.
    static void choose(QComboBox* box, const QString& label) {
        const int index = box->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        // setCurrentIndex alone does not emit activated, the signal a person's pick sends, so that
        // signal is emitted by hand after the index changes.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The store, repositories and fakes the screen is built on; tests read saved results and
    // recorded calls back from here.
    SettingsServices services;
    SettingsScreen* screen = nullptr;
};

// A non-admin sees all five tabs but cannot change sales tax: its switch is disabled, its fields
// are read-only and its presets are absent. The stored sales tax values survive a save untouched,
// while VAT, currency and logo stay editable.
TEST_F(SettingsScreenTest, StoreProfileAndTaxTabsForStaffWhoAreNotAdmins) {
    StoreConfig stored;
    stored.logoIcon = "devices_other";
    stored.salesTaxEnabled = true;
    stored.salesTaxRatePercent = 2.5;
    open(stored, {.canManageBackups = false, .isAdmin = false});

    auto* tabs = control<QTabBar>(screen, QStringLiteral("settingsTabs"));
    ASSERT_EQ(tabs->count(), 5);
    const QStringList captions = {"Store Profile", "Tax & Fiscal", "Receipt & Print",
                                  "Checkout Rules", "Station & System"};
    // Tab texts double their ampersands so Qt shows them instead of reading a shortcut mark;
    // undoing that gives the plain captions.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i).replace("&&", "&"), captions[i]);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(screen->title(), "Store & POS Settings");
    EXPECT_EQ(status(), "All settings up to date");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("discardChanges"))->isVisible());
    // Exactly one tile, the stored devices_other, is checked.
    for (const auto& tile : SettingsScreenViewModel::logoTiles())
        EXPECT_EQ(control<QPushButton>(screen, "logo-" + tile.value)->isChecked(),
                  tile.value == "devices_other")
            << tile.value.toStdString();
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("logo-devices_other"))->accessibleName(),
              "Electronics & Gadgets");
    EXPECT_EQ(fieldText(QStringLiteral("storeName")), "Orsella Store");
    // Every text field, on every tab, leads with its icon.
    const QList<SettingsTextField*> fields = screen->findChildren<SettingsTextField*>();
    // At least one field per text key is expected, and each must carry a child named leadingIcon
    // inside its editor.
    EXPECT_GE(fields.size(), SettingsFormBuffer::kTextCount);
    for (const SettingsTextField* field : fields)
        EXPECT_NE(field->editor()->findChild<QObject*>(QStringLiteral("leadingIcon")), nullptr)
            << field->editor()->objectName().toStdString();
    screenshot("settings_screen", "store_profile");

    openTab(1);
    auto* salesTax = control<QCheckBox>(screen, QStringLiteral("salesTaxEnabled"));
    EXPECT_TRUE(salesTax->isChecked());
    EXPECT_FALSE(salesTax->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(screen, QStringLiteral("salesTaxLabel"))->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>(screen, QStringLiteral("salesTaxRatePercent"))->isReadOnly());
    EXPECT_EQ(fieldText(QStringLiteral("salesTaxRatePercent")), "2.5");
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("sales-tax-preset-5.0")), nullptr);
    // Pressing the title in a disabled switch's row leaves the switch on and does not mark the
    // form as changed.
    pressText(salesTax, QStringLiteral("Enable Sales Tax (Optional)"));
    EXPECT_TRUE(salesTax->isChecked()) << "a locked switch's row does not turn it either";
    EXPECT_EQ(status(), "All settings up to date");
    screenshot("settings_screen", "tax_and_fiscal");

    // The VAT presets are everyone's: the chip writes its number without the percent sign.
    typeInto(screen, QStringLiteral("vatRatePercent"), QStringLiteral("12"));
    EXPECT_EQ(status(), "Unsaved changes pending");
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("discardChanges"))->isVisible());
    ASSERT_TRUE(click(screen, QStringLiteral("vat-preset-7.5")));
    EXPECT_EQ(fieldText(QStringLiteral("vatRatePercent")), "7.5");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("vat-preset-7.5"))->text(),
              "7.5% (FIRS)");

    // One chip fills both currency fields.
    ASSERT_TRUE(click(screen, QStringLiteral("currency-USD")));
    EXPECT_EQ(fieldText(QStringLiteral("currencySymbol")), "$");
    EXPECT_EQ(fieldText(QStringLiteral("currencyCode")), "USD");

    // Switching VAT off hides the rate and keeps it.
    typeInto(screen, QStringLiteral("vatRatePercent"), QStringLiteral("8.25"));
    // Turning VAT off after typing 8.25 hides the rate block, yet the save still writes 8.25
    // alongside VAT disabled.
    ASSERT_TRUE(click(screen, QStringLiteral("vatEnabled")));
    settle();
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("vatRateBlock"))->isVisible());
    saveAndWait();
    EXPECT_EQ(messenger().currentText(), "Store settings saved and applied successfully!");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(messenger().currentIcon(), MessageIcon::Tick);
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("discardChanges"))->isVisible());
    EXPECT_EQ(status(), "All settings up to date");
    // A fresh repository reads the file, so these are the saved values and not the screen's own
    // copy.
    const StoreConfig saved = services.storedConfig();
    EXPECT_FALSE(saved.vatEnabled);
    EXPECT_EQ(saved.vatRatePercent, 8.25);
    EXPECT_EQ(saved.currencySymbol, "$");
    EXPECT_EQ(saved.currencyCode, "USD");
    // The logo and the locked sales tax come back exactly as stored.
    EXPECT_EQ(saved.logoIcon, "devices_other");
    EXPECT_TRUE(saved.salesTaxEnabled);
    EXPECT_EQ(saved.salesTaxRatePercent, 2.5);
}

// An admin can switch sales tax on and pick its presets. A logo value with no matching tile leaves
// every tile unchecked but still saves unchanged, until a tile is clicked.
TEST_F(SettingsScreenTest, AnAdminSwitchesSalesTaxAndUsesItsPresets) {
    StoreConfig stored;
    stored.logoIcon = "a_tile_from_a_later_version";
    open(stored, {.canManageBackups = true, .isAdmin = true});
    for (const auto& tile : SettingsScreenViewModel::logoTiles())
        EXPECT_FALSE(control<QPushButton>(screen, "logo-" + tile.value)->isChecked());
    openTab(1);
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("salesTaxBlock"))->isVisible());
    ASSERT_TRUE(click(screen, QStringLiteral("salesTaxEnabled")));
    settle();
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("salesTaxBlock"))->isVisible());
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("sales-tax-preset-5.0"))->text(),
              "5.0% (Default)");
    ASSERT_TRUE(click(screen, QStringLiteral("sales-tax-preset-2.5")));
    EXPECT_EQ(fieldText(QStringLiteral("salesTaxRatePercent")), "2.5");
    saveAndWait();
    const StoreConfig saved = services.storedConfig();
    EXPECT_TRUE(saved.salesTaxEnabled);
    EXPECT_EQ(saved.salesTaxRatePercent, 2.5);
    EXPECT_EQ(saved.logoIcon, "a_tile_from_a_later_version");

    // A tile chosen now replaces the unknown value.
    openTab(0);
    ASSERT_TRUE(click(screen, QStringLiteral("logo-shopping_cart")));
    EXPECT_TRUE(control<QPushButton>(screen, QStringLiteral("logo-shopping_cart"))->isChecked());
    // The buffer itself, not only the button, now holds the chosen tile.
    EXPECT_EQ(screen->viewModel()->buffer().build().logoIcon, "shopping_cart");
}

// The checkout tab lists its eight switches in a fixed order, with accessible names taken from
// their titles. The auto-lock and payment drop-downs show a stored value outside their standard
// choices as an extra entry, which goes away once a standard choice is made and saved.
TEST_F(SettingsScreenTest, CheckoutRulesSwitchesTenderAndAutoLock) {
    StoreConfig stored;
    stored.autoLockMinutes = 45;
    stored.defaultPaymentMethod = "cheque";
    open(stored, {.canManageBackups = true, .isAdmin = true});
    openTab(3);

    const QStringList titles = {
        "Barcode Scanner Audio Feedback (Beep)",
        "Require Supervisor Approval for Returns & Refunds",
        "Require Supervisor Approval for Discounted Sales",
        "Require Supervisor Approval for Voids",
        "Show Keyboard Shortcut Bar",
        "Open Customer Display on Start",
        "Allow Selling Out-of-Stock Items (Negative Inventory)",
        "Prompt for Customer Selection on Checkout",
    };
    const QList<QCheckBox*> switches =
        control<QWidget>(screen, QStringLiteral("checkoutRulesTab"))->findChildren<QCheckBox*>();
    ASSERT_EQ(switches.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) EXPECT_EQ(switches[i]->accessibleName(), titles[i]);
    EXPECT_EQ(switches[3]->objectName(), "require-pin-for-voids");
    EXPECT_EQ(switches[4]->objectName(), "show-shortcut-bar");
    EXPECT_EQ(switches[5]->objectName(), "open-customer-display");

    // The drop-down's object name carries its current minutes, so it is found as autolock-45 here
    // and reads autolock-10 after the choice.
    auto* autoLock = control<QComboBox>(screen, QStringLiteral("autolock-45"));
    ASSERT_NE(autoLock, nullptr);
    // 45 is not a standard choice, so it sits in the list as an eighth entry; after choosing 10
    // the count drops to 7.
    EXPECT_EQ(autoLock->count(), 8);
    EXPECT_EQ(autoLock->currentText(), "45 minutes idle");
    EXPECT_EQ(autoLock->itemText(1), "1 minute idle");
    EXPECT_EQ(autoLock->itemText(2), "2 minutes idle");
    // The unknown method cheque shows as its raw value and makes a fourth entry; choosing Bank
    // Transfer drops it, leaving 3.
    auto* payment = control<QComboBox>(screen, QStringLiteral("payment-cheque"));
    EXPECT_EQ(payment->count(), 4);
    EXPECT_EQ(payment->currentText(), "cheque");
    screenshot("settings_screen", "checkout_rules");

    // Test Beep sounds even with the beep switched off, and changes nothing in the form.
    screen->viewModel()->buffer().setOn(SettingsFormBuffer::Switch::enableScannerSound, false);
    EXPECT_FALSE(switches[0]->isChecked());
    // The test beep plays once even with the beep switch off, and the form stays up to date.
    ASSERT_TRUE(click(screen, QStringLiteral("testBeep")));
    EXPECT_EQ(services.sound.beeps, 1);
    EXPECT_EQ(status(), "All settings up to date");

    choose(autoLock, QStringLiteral("10 minutes idle"));
    settle();
    EXPECT_EQ(autoLock->objectName(), "autolock-10");
    EXPECT_EQ(autoLock->count(), 7);
    choose(payment, QStringLiteral("Bank Transfer"));
    EXPECT_EQ(payment->count(), 3);
    // The whole row is the switch's: its title turns it on, its description off again.
    EXPECT_FALSE(switches[3]->isChecked());
    pressText(switches[3], titles[3]);
    EXPECT_TRUE(switches[3]->isChecked());
    pressText(switches[3],
              QStringLiteral("Cashiers need an authorized supervisor or manager PIN to remove "
                             "an item or clear the cart. Every void is recorded either way."));
    EXPECT_FALSE(switches[3]->isChecked());
    ASSERT_TRUE(click(screen, QStringLiteral("require-pin-for-voids")));
    // Letters in the threshold fall back to 5 on save, as the saved value shows.
    typeInto(screen, QStringLiteral("lowStockThreshold"), QStringLiteral("many"));
    saveAndWait();
    const StoreConfig saved = services.storedConfig();
    EXPECT_EQ(saved.autoLockMinutes, 10);
    EXPECT_EQ(saved.defaultPaymentMethod, "transfer");
    EXPECT_TRUE(saved.requirePinForVoids);
    EXPECT_EQ(saved.lowStockThreshold, 5);

    // The next load offers only the standard choices.
    auto* reopened = new SettingsScreen(services.services(), {});
    navigator().push(reopened);
    pumpUntil([&] { return !reopened->viewModel()->isLoading(); });
    EXPECT_EQ(control<QComboBox>(reopened, QStringLiteral("autolock-10"))->count(), 7);
}

// Typing at the start of the store name keeps the same editor, its focus and its cursor, so the
// form does not rebuild a field on each keystroke. Reset asks for confirmation first and, once
// confirmed, restores the default name in that same editor.
TEST_F(SettingsScreenTest, TypingKeepsTheFieldAndResetAsksFirst) {
    open(StoreConfig(), {.canManageBackups = true, .isAdmin = true});
    auto* name = control<QLineEdit>(screen, QStringLiteral("storeName"));
    name->setFocus();
    name->setCursorPosition(0);
    QTest::keyClicks(name, QStringLiteral("The "));
    EXPECT_EQ(control<QLineEdit>(screen, QStringLiteral("storeName")), name);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 4);
    EXPECT_EQ(screen->viewModel()->buffer().text(SettingsFormBuffer::Text::storeName),
              "The Orsella Store");

    ASSERT_TRUE(click(screen, QStringLiteral("resetDefaults")));
    // The dialog opens asynchronously, so the test waits for a route before reading its labels.
    pumpUntil([&] { return dialogs().topRoute() != nullptr; });
    settle();
    QWidget* dialog = dialogs().topRoute()->content();
    EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("confirmTitle"))->text(),
              "Reset Settings to Defaults?");
    EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("confirmText"))->text(),
              "This will restore all store profile, tax percentages, receipt templates, and "
              "station rules to default factory values.\n\nAre you sure you want to proceed?");
    EXPECT_EQ(control<QPushButton>(dialog, QStringLiteral("confirmButton"))->text(),
              "Reset Defaults");
    // The restart mark in amber before the title.
    auto* mark = control<QLabel>(dialog, QStringLiteral("confirmIcon"));
    ASSERT_NE(mark, nullptr);
    const QImage drawn = mark->pixmap().toImage();
    // Scans for the first fully opaque pixel in the theme's warning text colour; the !amber checks
    // in both loop conditions stop the scan there.
    bool amber = false;
    for (int y = 0; y < drawn.height() && !amber; ++y)
        for (int x = 0; x < drawn.width() && !amber; ++x)
            amber = drawn.pixelColor(x, y).alpha() == 255 &&
                    drawn.pixelColor(x, y).rgb() ==
                        AppTheme::lightTheme().boxInk(Tone::warning).text.rgb();
    EXPECT_TRUE(amber);
    screenshot("settings_screen", "reset_dialog");
    ASSERT_TRUE(click(dialog, QStringLiteral("confirmButton")));
    // Waits for this exact text rather than any message, since the reset also runs a save.
    pumpUntil([&] { return messenger().currentText() == "Settings reset to defaults."; });
    settle();
    EXPECT_EQ(messenger().currentKind(), MessageKind::Accent);
    // The editor found before the reset is still the one on screen, and it now shows the default.
    EXPECT_EQ(name->text(), "Orsella Store");
    EXPECT_EQ(status(), "All settings up to date");
    EXPECT_EQ(services.guardedCalls, 2);  // the reset's own check and its save's
}

// The window starts wide, with the preview pane beside the form. At 1024 by 600 the pane hides and
// a bar offers a toggle that swaps the form pages for the preview, while the tabs stay visible.
TEST_F(SettingsScreenTest, NarrowWindowsShowTheFormOrThePreview) {
    open(StoreConfig(), {.canManageBackups = true, .isAdmin = true});
    EXPECT_TRUE(screen->isWideLayout());
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("narrowBar"))->isVisible());
    auto* pane = control<QWidget>(screen, QStringLiteral("receiptPreviewPane"));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->width(), 409);  // 32 % of 1280

    resizeWindow(1024, 600);
    EXPECT_FALSE(screen->isWideLayout());
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("narrowTitle"))->text(), "Configuration Form");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("previewToggle"))->text(),
              "View Receipt Preview");
    screenshot("settings_screen", "narrow");
    ASSERT_TRUE(click(screen, QStringLiteral("previewToggle")));
    settle();
    EXPECT_EQ(control<QLabel>(screen, QStringLiteral("narrowTitle"))->text(), "Live Receipt Roll");
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("previewToggle"))->text(), "Edit Form");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("settingsPages"))->isVisible());
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("settingsTabs"))->isVisible());
    ASSERT_TRUE(click(screen, QStringLiteral("previewToggle")));
    settle();
    // A second press brings the form pages back.
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("settingsPages"))->isVisible());
}

// The co_return makes this a coroutine, so the thrown StateError is carried by the returned task
// instead of escaping from the call. Its text becomes the message the test waits for.
QCoro::Task<> refuseBackups() {
    throw StateError(QStringLiteral("Access denied: backups."));
    co_return;
}

// Opens the Station & System tab as an admin; the backup permission is the only access that
// varies.
class StationTabTest : public SettingsScreenTest {
protected:
    void openStation(const StoreConfig& stored, bool canManageBackups = true) {
        open(stored, {.canManageBackups = canManageBackups, .isAdmin = true});
        // The scheduler gets the stored automatic backup settings, so its runs and status use the
        // same folder and count as the form.
        services.scheduler.setSettings(stored.autoBackup);
        openTab(4);
    }
    QWidget* tab() { return control<QWidget>(screen, QStringLiteral("stationAndSystemTab")); }
    QPushButton* backUpNow() { return control<QPushButton>(tab(), QStringLiteral("backUpNow")); }
    bool panelEnabled() {
        return control<QPushButton>(tab(), QStringLiteral("createBackupButton"))->isEnabled();
    }
    QLabel* statusLine() { return control<QLabel>(tab(), QStringLiteral("autoBackupStatus")); }
    // Writes the scheduler's status file into the store folder. TheStatusLineFollowsTheScheduler
    // writes it before starting the scheduler, which then reports it on the status line.
    void writeStatus(const nlohmann::ordered_json& json) {
        QFile file(QDir(services.store.folder()).filePath("auto_backup_status.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(json.dump()));
    }
    void waitForBackUpNow() {
        // A run has ended once the view model clears its running flag.
        pumpUntil([&] { return !screen->viewModel()->isAutoBackupRunning(); });
        settle();
    }

    PrivateSystemTemp systemTemp_;
    // The destination folder given to the automatic backup settings in these tests.
    TempFolder automatic;
};

// Without the backup permission, no backup panel or Back up now button is created. The terminal
// field therefore sits near the top of the tab, within 200 pixels.
TEST_F(StationTabTest, WithoutTheBackupsPermissionTheTabStartsWithTheStation) {
    openStation(StoreConfig(), false);
    EXPECT_EQ(tab()->findChild<BackupPanel*>(), nullptr);
    EXPECT_EQ(tab()->findChild<QWidget*>(QStringLiteral("backUpNow")), nullptr);
    auto* terminal = control<QLineEdit>(tab(), QStringLiteral("terminalId"));
    auto* backups = tab()->findChild<QWidget*>(QStringLiteral("backupPanel"));
    EXPECT_EQ(backups, nullptr);
    EXPECT_LT(terminal->mapTo(tab(), QPoint()).y(), 200);
    screenshot("settings_screen", "station_without_backups");
}

// Any unsaved edit disables the backup panel and Back up now, with a hint, until the edit is
// discarded or saved. The keep drop-down shows the stored 5 among its counts only while 5 is the
// stored value.
TEST_F(StationTabTest, EditsTurnBackupsOffUntilSavedOrDiscarded) {
    StoreConfig stored;
    stored.autoBackup = AutoBackupSettings(true, automatic.path(), 5);
    openStation(stored);
    EXPECT_TRUE(panelEnabled());
    EXPECT_EQ(backUpNow()->text(), "Back up now");
    EXPECT_TRUE(backUpNow()->isEnabled());
    EXPECT_EQ(statusLine()->text(), "No automatic backup yet.");

    auto* keep = control<QComboBox>(tab(), QStringLiteral("autobackup-keep-5"));
    QStringList labels;
    for (int i = 0; i < keep->count(); ++i) labels << keep->itemText(i);
    EXPECT_EQ(labels, (QStringList{"Last 3 automatic backups", "Last 5 automatic backups",
                                   "Last 7 automatic backups", "Last 14 automatic backups",
                                   "Last 30 automatic backups", "Last 60 automatic backups"}));
    EXPECT_EQ(keep->currentText(), "Last 5 automatic backups");
    screenshot("settings_screen", "station_and_system");

    // An edit to a field unrelated to backups still disables them and changes the button's text.
    typeInto(tab(), QStringLiteral("terminalId"), QStringLiteral("REG-07"));
    settle();
    EXPECT_FALSE(panelEnabled());
    EXPECT_TRUE(control<QLabel>(tab(), QStringLiteral("backupDisabledHint"))->isVisible());
    EXPECT_EQ(backUpNow()->text(), "Save settings to back up now");
    EXPECT_FALSE(backUpNow()->isEnabled());
    // Takes the narrow screenshot, then sets the window back to 1280 by 720 for the remaining
    // steps.
    resizeWindow(1024, 600);
    screenshot("settings_screen", "station_and_system_unsaved_narrow");
    resizeWindow(1280, 720);

    ASSERT_TRUE(click(screen, QStringLiteral("discardChanges")));
    settle();
    EXPECT_TRUE(panelEnabled());
    EXPECT_EQ(backUpNow()->text(), "Back up now");

    // Picking another keep count is an edit too, so Back up now stays disabled until the save.
    choose(keep, QStringLiteral("Last 14 automatic backups"));
    settle();
    EXPECT_FALSE(backUpNow()->isEnabled());
    // Hides the discard's message so saveAndWait waits for the save's own message.
    messenger().hideCurrent();
    saveAndWait();
    EXPECT_TRUE(panelEnabled());
    EXPECT_TRUE(backUpNow()->isEnabled());
    EXPECT_EQ(services.storedConfig().autoBackup.keep(), 14);
    // 5 was offered only while it was the stored count.
    EXPECT_EQ(tab()->findChild<QComboBox*>(QStringLiteral("autobackup-keep-14"))->count(), 5);
}

// A relative folder name is refused with an error and nothing is saved. The folder button fills
// the field from the dialog, and a cancelled dialog, with no next folder set, leaves the text as
// it was.
TEST_F(StationTabTest, ARelativeFolderIsRefusedAndAChosenOneReplacesTheText) {
    openStation(StoreConfig());
    typeInto(tab(), QStringLiteral("autoBackupFolder"), QStringLiteral("backups"));
    ASSERT_TRUE(click(screen, QStringLiteral("saveSettings")));
    waitForMessage(QStringLiteral("Choose a full folder path for automatic backups."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(services.storedConfig().autoBackup.folder(), "");

    services.fileDialogs.nextFolder = automatic.path();
    ASSERT_TRUE(click(tab(), QStringLiteral("chooseBackupFolder")));
    // The dialog's answer arrives asynchronously, so the field is polled until it shows the chosen
    // path.
    pumpUntil([&] { return fieldText(QStringLiteral("autoBackupFolder")) == automatic.path(); });
    // The first click records exactly one folder request, with the title the screen passes.
    ASSERT_EQ(services.fileDialogs.folderRequests.size(), 1u);
    EXPECT_EQ(services.fileDialogs.folderRequests.front().title,
              "Folder for automatic QUILLO backups");
    services.fileDialogs.nextFolder.reset();
    ASSERT_TRUE(click(tab(), QStringLiteral("chooseBackupFolder")));
    settle();
    EXPECT_EQ(fieldText(QStringLiteral("autoBackupFolder")), automatic.path());
}

// The failure comes one hour after the success, so the newest event is the failure and the line
// reports it in the critical ink.
TEST_F(StationTabTest, TheStatusLineFollowsTheScheduler) {
    const QDateTime success(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
    const QDateTime failure = success.addSecs(3600);
    writeStatus({{"lastSuccessAt", isoUtcMillis(success).toStdString()},
                 {"lastFile", "/media/usb/quillo-auto-20260501-090000.vornbackup"},
                 {"lastFailureAt", isoUtcMillis(failure).toStdString()},
                 {"lastError", "Bad state: The disk is full."}});
    openStation(StoreConfig());
    // Starting the scheduler reads the status file written above; it is awaited before the line is
    // checked.
    await(services.scheduler.start());
    settle();
    // Written with its kind before staff stopped reading kinds: the kind goes as it is read.
    EXPECT_EQ(statusLine()->text(),
              "Last attempt failed " + formatDateTime(failure) + ": The disk is full.");
    EXPECT_EQ(statusLine()->property("ink").toString(), "critical");
    screenshot("settings_screen", "station_backup_failing");
}

// Back up now runs the backup service's authorize check first. A refusal shows its message, writes
// nothing and re-enables the button. With no check, a quillo-auto file lands in the folder and is
// reported in the message and on the status line. While maintenance holds the store, the attempt
// ends in a warning instead.
TEST_F(StationTabTest, BackUpNowAsksTheStaffCheckThenRunsOneBackup) {
    StoreConfig stored;
    stored.autoBackup = AutoBackupSettings(true, automatic.path(), 7);
    openStation(stored);

    // The lambda returns a fresh failing task on each call.
    services.backups.authorize = [] { return refuseBackups(); };
    ASSERT_TRUE(click(tab(), QStringLiteral("backUpNow")));
    waitForMessage(QStringLiteral("Access denied: backups."));
    waitForBackUpNow();
    EXPECT_TRUE(QDir(automatic.path()).isEmpty());
    EXPECT_TRUE(backUpNow()->isEnabled());

    // A null authorize means no check is made.
    services.backups.authorize = nullptr;
    ASSERT_TRUE(click(tab(), QStringLiteral("backUpNow")));
    waitForBackUpNow();
    const QString file = services.scheduler.status().lastFile.value_or(QString());
    ASSERT_TRUE(file.startsWith(automatic.path() + "/quillo-auto-")) << file.toStdString();
    EXPECT_EQ(messenger().currentText(), "Backup saved: " + file);
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_TRUE(statusLine()->text().startsWith("Last backup "));
    // The status line puts the file path on a second line of its own.
    EXPECT_TRUE(statusLine()->text().endsWith("\n" + file));
    EXPECT_EQ(statusLine()->property("ink").toString(), "success");
    screenshot("settings_screen", "station_backup_saved");

    services.maintenance.begin();  // a staff backup holds the store
    ASSERT_TRUE(click(tab(), QStringLiteral("backUpNow")));
    waitForMessage(
        QStringLiteral("No backup was made: another backup or maintenance is in progress."));
    services.maintenance.finish();
    EXPECT_EQ(messenger().currentKind(), MessageKind::Warning);
}

// The hardware sound test plays one alert and no beep and leaves the form unchanged. Reload drops
// typed edits and restores the stored terminal without a confirmation dialog.
TEST_F(StationTabTest, ReloadDropsEditsAndTheSoundTestChangesNothing) {
    StoreConfig stored;
    stored.terminalId = "REG-02";
    openStation(stored);
    ASSERT_TRUE(click(tab(), QStringLiteral("testHardwareSound")));
    EXPECT_EQ(services.sound.alerts, 1);
    EXPECT_EQ(services.sound.beeps, 0);
    EXPECT_EQ(status(), "All settings up to date");

    typeInto(tab(), QStringLiteral("terminalId"), QStringLiteral("REG-99"));
    EXPECT_EQ(status(), "Unsaved changes pending");
    ASSERT_TRUE(click(tab(), QStringLiteral("reloadSettings")));
    pumpUntil([&] { return status() == "All settings up to date"; });
    settle();
    EXPECT_EQ(dialogs().topRoute(), nullptr);
    EXPECT_EQ(fieldText(QStringLiteral("terminalId")), "REG-02");
}

// Opens Receipt & Print as an admin and records the last text the view model notifies. The screen
// is the connection's context, so the handler goes away with the screen.
class ReceiptTabTest : public SettingsScreenTest {
protected:
    void openReceipt(const StoreConfig& stored) {
        open(stored, {.canManageBackups = true, .isAdmin = true});
        QObject::connect(screen->viewModel(), &SettingsScreenViewModel::notify, screen,
                         [this](const QString& text) { lastNotice = text; });
        openTab(2);
    }
    QWidget* tab() { return control<QWidget>(screen, QStringLiteral("receiptAndPrintTab")); }
    // Picks the connection by its shown label, then settles so the card shows the matching fields.
    void chooseConnection(PrinterConnection connection) {
        choose(control<QComboBox>(tab(), QStringLiteral("printerConnection")),
               printerConnectionLabel(connection));
        settle();
    }
    // A missing widget counts as hidden, so fields not built for a connection can be checked
    // without a separate null test.
    bool shown(const QString& name) {
        auto* widget = tab()->findChild<QWidget*>(name);
        return widget && widget->isVisible();
    }
    // Presses the test print and waits for its message.
    QString testPrint() {
        // Clears lastNotice first so a message left by an earlier step is not mistaken for this
        // print's. It also waits for printing to end before returning.
        lastNotice.clear();
        EXPECT_TRUE(click(tab(), QStringLiteral("printTestPage")));
        pumpUntil([&] { return !lastNotice.isEmpty(); });
        pumpUntil([&] { return !screen->viewModel()->isPrinting(); });
        settle();
        return lastNotice;
    }
    // Names of the found-printer chips, with the checked one marked by a trailing "*".
    QStringList chips() {
        QStringList names;
        for (auto* chip : tab()
                              ->findChild<QWidget*>(QStringLiteral("foundPrinters"))
                              ->findChildren<QPushButton*>())
            names << chip->accessibleName() + (chip->isChecked() ? "*" : "");
        return names;
    }

    // Filled by the notify handler set in openReceipt.
    QString lastNotice;
};

// Each connection shows only its own fields: none shows just the picker, and windows adds a
// printer name, a raw driver note and the test print. Network shows a host and port, and cups
// shows a queue name. Switching through them and back to none keeps the stored printer, so only
// the paper width changes on save.
TEST_F(ReceiptTabTest, TheCardShowsOnlyWhatItsConnectionUses) {
    StoreConfig stored;
    stored.printer = PrinterSettings(PrinterConnection::none, QStringLiteral("POS-80"),
                                     QStringLiteral("10.0.0.9"), 9200, false, 1);
    openReceipt(stored);
    EXPECT_TRUE(shown(QStringLiteral("printerConnection")));
    for (const char* hidden : {"printerName", "findPrinters", "printerHost", "openDrawerOnCash",
                               "printTestPage", "rawDriverNote"})
        EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(control<QPushButton>(tab(), QStringLiteral("paper-80"))->isChecked());
    screenshot("settings_screen", "receipt_and_print");
    resizeWindow(1024, 600);
    screenshot("settings_screen", "receipt_and_print_narrow");
    resizeWindow(1280, 720);

    chooseConnection(PrinterConnection::windows);
    EXPECT_TRUE(shown(QStringLiteral("printerName")));
    EXPECT_TRUE(shown(QStringLiteral("rawDriverNote")));
    EXPECT_TRUE(shown(QStringLiteral("printTestPage")));
    // The texts show with their "&": a caption with a buddy and a button would take it for a
    // shortcut mark.
    QStringList captions;
    for (const QLabel* label : tab()->findChildren<QLabel*>())
        captions << (label->buddy() ? shownCaption(label->text()) : label->text());
    EXPECT_TRUE(captions.contains("Return & Exchange Policy Notice"));
    EXPECT_TRUE(captions.contains("Perishable & Cold-Chain Storage Advisory"));
    EXPECT_EQ(shownCaption(control<QPushButton>(tab(), QStringLiteral("printTestPage"))->text()),
              "Print Test Page & Open Drawer");
    EXPECT_EQ(fieldText(QStringLiteral("printerName")), "POS-80");
    chooseConnection(PrinterConnection::network);
    EXPECT_TRUE(shown(QStringLiteral("printerHost")));
    EXPECT_FALSE(shown(QStringLiteral("printerName")));
    EXPECT_EQ(fieldText(QStringLiteral("printerPort")), "9200");
    chooseConnection(PrinterConnection::cups);
    EXPECT_TRUE(shown(QStringLiteral("cupsQueueName")));
    EXPECT_FALSE(shown(QStringLiteral("rawDriverNote")));
    chooseConnection(PrinterConnection::none);
    ASSERT_TRUE(click(tab(), QStringLiteral("paper-58")));
    saveAndWait();
    const StoreConfig saved = services.storedConfig();
    EXPECT_EQ(saved.paperWidthMm, 58);
    // The hidden name, host and port were kept through every switch, so the saved printer equals
    // the stored one.
    EXPECT_EQ(saved.printer, stored.printer);
}

// Discovery is asked for the current connection, and the names it returns become chips. A chip is
// checked when the typed name matches it after trimming, clicking one fills the name, and changing
// the connection clears them all. An empty result gives an error message.
TEST_F(ReceiptTabTest, FoundPrintersBecomeChipsUntilTheConnectionChanges) {
    services.discoveredPrinters = {"POS-80", "EPSON TM-T20II Receipt"};
    openReceipt(StoreConfig());
    chooseConnection(PrinterConnection::windows);
    ASSERT_TRUE(click(tab(), QStringLiteral("findPrinters")));
    pumpUntil([&] { return !screen->viewModel()->isDiscovering(); });
    settle();
    EXPECT_EQ(services.discoveries, QList<PrinterConnection>{PrinterConnection::windows});
    EXPECT_EQ(chips(), (QStringList{"POS-80", "EPSON TM-T20II Receipt"}));
    typeInto(tab(), QStringLiteral("printerName"), QStringLiteral("POS-80 "));
    // The trailing space in "POS-80 " still checks the POS-80 chip.
    EXPECT_EQ(chips(), (QStringList{"POS-80*", "EPSON TM-T20II Receipt"}));
    ASSERT_TRUE(click(tab(), QStringLiteral("printer-chip-1")));
    EXPECT_EQ(fieldText(QStringLiteral("printerName")), "EPSON TM-T20II Receipt");
    EXPECT_EQ(chips(), (QStringList{"POS-80", "EPSON TM-T20II Receipt*"}));
    screenshot("settings_screen", "receipt_printers_found");

    // Switching away and back empties the chips and hides their row until the next search.
    chooseConnection(PrinterConnection::network);
    chooseConnection(PrinterConnection::windows);
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("foundPrinters")));

    services.discoveredPrinters.clear();
    chooseConnection(PrinterConnection::cups);
    ASSERT_TRUE(click(tab(), QStringLiteral("findPrinters")));
    waitForMessage(
        QStringLiteral("No printers found. Check the printer is installed, or type its name."));
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
}

// The test print builds its printer from the form as it stands, and each refusal shows both in the
// messenger and as a notice. A reachable listener receives the page while the stored configuration
// stays as it was. A PosHardware built from the same buffer then sends identical bytes.
TEST_F(ReceiptTabTest, TheTestPrintUsesTheValuesOnScreenAndSavesNothing) {
    openReceipt(StoreConfig());
    chooseConnection(PrinterConnection::windows);
    ASSERT_TRUE(click(screen, QStringLiteral("saveSettings")));
    waitForMessage(QStringLiteral("Choose the receipt printer for this terminal."));
    // With no printer name chosen, the test print refuses with the same message the save gave.
    EXPECT_EQ(testPrint(), "Choose the receipt printer for this terminal.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);

    chooseConnection(PrinterConnection::network);
    typeInto(tab(), QStringLiteral("printerHost"), QStringLiteral("192.168.1.87"));
    // With a valid host, letters in the port give the range error. Once the port is fixed, the
    // blanked host gives its own error.
    typeInto(tab(), QStringLiteral("printerPort"), QStringLiteral("abc"));
    EXPECT_EQ(testPrint(), "Printer port must be between 1 and 65535.");
    typeInto(tab(), QStringLiteral("printerHost"), QString());
    typeInto(tab(), QStringLiteral("printerPort"), QStringLiteral("9100"));
    EXPECT_EQ(testPrint(), "Enter the receipt printer IP address.");

    // closedPort gives a local port with nothing listening, so the connection fails and the
    // address appears in the message.
    const quint16 closed = closedPort();
    typeInto(tab(), QStringLiteral("printerHost"), QStringLiteral("127.0.0.1"));
    typeInto(tab(), QStringLiteral("printerPort"), QString::number(closed));
    EXPECT_TRUE(testPrint().startsWith(
        "Test print failed: Could not reach the receipt printer at 127.0.0.1:" +
        QString::number(closed)))
        << lastNotice.toStdString();

    // RecordingListener accepts connections on a local port and records each job it receives.
    RecordingListener printer;
    typeInto(tab(), QStringLiteral("printerPort"), QString::number(printer.port()));
    const StoreConfig before = services.storedConfig();
    EXPECT_EQ(status(), "Unsaved changes pending");
    EXPECT_EQ(testPrint(), "Test page sent. The cash drawer should also open.");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(services.storedConfig(), before);

    // The same page as the till's own queue prints for these settings.
    PosHardware reference(screen->viewModel()->buffer().buildPrinter(), services.clock);
    await(reference.printTestPage());
    // Two jobs arrive: the screen's test print and the reference's.
    const QList<QByteArray> jobs = printer.awaitJobs(2);
    EXPECT_FALSE(jobs[0].isEmpty());
    EXPECT_EQ(jobs[0], jobs[1]);
}

// Each keystroke and paper-width click reaches the slip at once, with no save. The narrow preview
// region shows the same receipt as the wide pane.
TEST_F(ReceiptTabTest, ThePreviewFollowsEveryKeystroke) {
    openReceipt(StoreConfig());
    auto* pane = control<QWidget>(screen, QStringLiteral("receiptPreviewPane"));
    auto* slip = pane->findChild<ReceiptPreviewSlip*>();
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(control<QLabel>(pane, QStringLiteral("previewPaperWidth"))->text(),
              "80mm paper roll");
    typeInto(tab(), QStringLiteral("receiptFooter"), QStringLiteral("See you soon"));
    EXPECT_EQ(slip->receipt().footer, "See you soon");
    ASSERT_TRUE(click(tab(), QStringLiteral("paper-58")));
    EXPECT_EQ(control<QLabel>(pane, QStringLiteral("previewPaperWidth"))->text(),
              "58mm paper roll");
    // The slip never grows beyond kMaxWidth, even on the wide layout.
    EXPECT_LE(slip->width(), ReceiptPreviewSlip::kMaxWidth);
    screenshot("settings_screen", "wide_with_preview");
    // Scrolls to the bottom so the second screenshot shows the end of the receipt.
    auto* scroll = control<QScrollArea>(pane, QStringLiteral("previewScroll"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    screenshot("settings_screen", "wide_with_preview_end");

    resizeWindow(1024, 600);
    ASSERT_TRUE(click(screen, QStringLiteral("previewToggle")));
    settle();
    auto* region = control<QWidget>(screen, QStringLiteral("receiptPreviewRegion"));
    EXPECT_TRUE(region->isVisible());
    EXPECT_EQ(region->findChild<ReceiptPreviewSlip*>()->receipt().footer, "See you soon");
    screenshot("settings_screen", "live_receipt_roll");
}

// The preview pane's test print goes to the printer configured on the form, not the saved one. It
// sends the sample receipt encoded for 80 mm paper, the default width, and leaves the form unsaved
// and the stored printer untouched.
TEST_F(ReceiptTabTest, ThePreviewsTestPrintUsesThePrinterOnTheForm) {
    openReceipt(StoreConfig());
    chooseConnection(PrinterConnection::network);
    RecordingListener printer;
    typeInto(tab(), QStringLiteral("printerHost"), QStringLiteral("127.0.0.1"));
    typeInto(tab(), QStringLiteral("printerPort"), QString::number(printer.port()));
    lastNotice.clear();
    auto* pane = control<QWidget>(screen, QStringLiteral("receiptPreviewPane"));
    // The print is started from the preview pane, not from the Receipt & Print tab.
    ASSERT_TRUE(click(pane, QStringLiteral("previewTestPrint")));
    pumpUntil([&] { return !lastNotice.isEmpty(); });
    EXPECT_EQ(lastNotice, "ESC/POS test receipt queued to registered printer.");
    const QList<QByteArray> jobs = printer.awaitJobs(1);
    EXPECT_EQ(jobs[0],
              EscPosReceiptEncoder::forPaperWidth(80).encode(screen->viewModel()->sampleReceipt()));
    // Printing saves nothing.
    EXPECT_EQ(status(), "Unsaved changes pending");
    EXPECT_EQ(services.storedConfig().printer, StoreConfig().printer);
}

// Side margins step up with width: 20 below 600, 32 from 600 through 964, 50 at 1000 and 190 at
// 1280. A field pair stacks its two fields below 560 wide and sets them side by side from 560.
TEST(SettingsFormLayoutTest, MarginsAndFieldPairsFollowTheWidth) {
    EXPECT_EQ(SettingsFormList::sideMargin(500), 20);
    EXPECT_EQ(SettingsFormList::sideMargin(600), 32);
    EXPECT_EQ(SettingsFormList::sideMargin(964), 32);
    EXPECT_EQ(SettingsFormList::sideMargin(1000), 50);
    EXPECT_EQ(SettingsFormList::sideMargin(1280), 190);

    SettingsFieldPair pair(new QWidget, new QWidget);
    pair.resize(559, 80);
    pair.show();
    // Events are processed so the pair handles its resize before isSideBySide is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pair.isSideBySide());
    pair.resize(560, 80);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pair.isSideBySide());
}

}  // namespace
