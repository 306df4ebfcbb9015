#include "features/settings/presentation/settings_screen.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "features/settings/presentation/settings_fixture.h"
#include "features/settings/presentation/settings_form.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace quillo;
using namespace quillo::test;

namespace {

using Access = SettingsScreen::Access;

class SettingsScreenTest : public ScreenFixture {
protected:
    void open(const StoreConfig& stored, Access access) {
        services.storeConfig(stored);
        screen = new SettingsScreen(services.services(), access);
        showRoot(screen);
        pumpUntil([&] { return !screen->viewModel()->isLoading(); });
        settle();
    }
    void openTab(int index) {
        control<QTabBar>(screen, QStringLiteral("settingsTabs"))->setCurrentIndex(index);
        settle();
    }
    QString fieldText(const QString& name) { return control<QLineEdit>(screen, name)->text(); }
    QString status() { return control<QLabel>(screen, QStringLiteral("settingsStatus"))->text(); }
    void saveAndWait() {
        ASSERT_TRUE(click(screen, QStringLiteral("saveSettings")));
        auto* save = control<QPushButton>(screen, QStringLiteral("saveSettings"));
        EXPECT_EQ(save->text(), "Saving…");
        EXPECT_FALSE(save->isEnabled());
        pumpUntil([&] { return !messenger().currentText().isEmpty(); });
        EXPECT_EQ(save->text(), "Save Settings");
        EXPECT_TRUE(save->isEnabled());
        settle();
    }
    // Chooses an entry of a drop-down as a person would.
    static void choose(QComboBox* box, const QString& label) {
        const int index = box->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    SettingsServices services;
    SettingsScreen* screen = nullptr;
};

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
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i).replace("&&", "&"), captions[i]);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(screen->title(), "Store & POS Settings");
    EXPECT_EQ(status(), "All settings up to date");
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("discardChanges"))->isVisible());
    for (const auto& tile : SettingsScreenViewModel::logoTiles())
        EXPECT_EQ(control<QPushButton>(screen, "logo-" + tile.value)->isChecked(),
                  tile.value == "devices_other")
            << tile.value.toStdString();
    EXPECT_EQ(control<QPushButton>(screen, QStringLiteral("logo-devices_other"))->accessibleName(),
              "Electronics & Gadgets");
    EXPECT_EQ(fieldText(QStringLiteral("storeName")), "Orsella Store");
    screenshot("settings_screen", "store_profile");

    openTab(1);
    auto* salesTax = control<QCheckBox>(screen, QStringLiteral("salesTaxEnabled"));
    EXPECT_TRUE(salesTax->isChecked());
    EXPECT_FALSE(salesTax->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(screen, QStringLiteral("salesTaxLabel"))->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>(screen, QStringLiteral("salesTaxRatePercent"))->isReadOnly());
    EXPECT_EQ(fieldText(QStringLiteral("salesTaxRatePercent")), "2.5");
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("sales-tax-preset-5.0")), nullptr);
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
    ASSERT_TRUE(click(screen, QStringLiteral("vatEnabled")));
    settle();
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("vatRateBlock"))->isVisible());
    saveAndWait();
    EXPECT_EQ(messenger().currentText(), "Store settings saved and applied successfully!");
    EXPECT_EQ(messenger().currentKind(), MessageKind::Success);
    EXPECT_EQ(messenger().currentIcon(), MessageIcon::Tick);
    EXPECT_FALSE(control<QWidget>(screen, QStringLiteral("discardChanges"))->isVisible());
    EXPECT_EQ(status(), "All settings up to date");
    const StoreConfig saved = services.storedConfig();
    EXPECT_FALSE(saved.vatEnabled);
    EXPECT_EQ(saved.vatRatePercent, 8.25);
    EXPECT_EQ(saved.currencySymbol, "$");
    EXPECT_EQ(saved.currencyCode, "USD");
    EXPECT_EQ(saved.logoIcon, "devices_other");
    EXPECT_TRUE(saved.salesTaxEnabled);
    EXPECT_EQ(saved.salesTaxRatePercent, 2.5);
}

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
    EXPECT_EQ(screen->viewModel()->buffer().build().logoIcon, "shopping_cart");
}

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

    auto* autoLock = control<QComboBox>(screen, QStringLiteral("autolock-45"));
    ASSERT_NE(autoLock, nullptr);
    EXPECT_EQ(autoLock->count(), 8);
    EXPECT_EQ(autoLock->currentText(), "45 minutes idle");
    EXPECT_EQ(autoLock->itemText(1), "1 minute idle");
    EXPECT_EQ(autoLock->itemText(2), "2 minutes idle");
    auto* payment = control<QComboBox>(screen, QStringLiteral("payment-cheque"));
    EXPECT_EQ(payment->count(), 4);
    EXPECT_EQ(payment->currentText(), "cheque");
    screenshot("settings_screen", "checkout_rules");

    // Test Beep sounds even with the beep switched off, and changes nothing in the form.
    screen->viewModel()->buffer().setOn(SettingsFormBuffer::Switch::enableScannerSound, false);
    EXPECT_FALSE(switches[0]->isChecked());
    ASSERT_TRUE(click(screen, QStringLiteral("testBeep")));
    EXPECT_EQ(services.sound.beeps, 1);
    EXPECT_EQ(status(), "All settings up to date");

    choose(autoLock, QStringLiteral("10 minutes idle"));
    settle();
    EXPECT_EQ(autoLock->objectName(), "autolock-10");
    EXPECT_EQ(autoLock->count(), 7);
    choose(payment, QStringLiteral("Bank Transfer"));
    EXPECT_EQ(payment->count(), 3);
    ASSERT_TRUE(click(screen, QStringLiteral("require-pin-for-voids")));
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
    screenshot("settings_screen", "reset_dialog");
    ASSERT_TRUE(click(dialog, QStringLiteral("confirmButton")));
    pumpUntil([&] { return messenger().currentText() == "Settings reset to defaults."; });
    settle();
    EXPECT_EQ(messenger().currentKind(), MessageKind::Accent);
    EXPECT_EQ(name->text(), "Orsella Store");
    EXPECT_EQ(status(), "All settings up to date");
    EXPECT_EQ(services.guardedCalls, 2);  // the reset's own check and its save's
}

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
    EXPECT_TRUE(control<QWidget>(screen, QStringLiteral("settingsPages"))->isVisible());
}

TEST(SettingsFormLayoutTest, MarginsAndFieldPairsFollowTheWidth) {
    EXPECT_EQ(SettingsFormList::sideMargin(500), 20);
    EXPECT_EQ(SettingsFormList::sideMargin(600), 32);
    EXPECT_EQ(SettingsFormList::sideMargin(964), 32);
    EXPECT_EQ(SettingsFormList::sideMargin(1000), 50);
    EXPECT_EQ(SettingsFormList::sideMargin(1280), 190);

    SettingsFieldPair pair(new QWidget, new QWidget);
    pair.resize(559, 80);
    pair.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pair.isSideBySide());
    pair.resize(560, 80);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pair.isSideBySide());
}

}  // namespace
