#include "features/settings/presentation/settings_screen_view_model.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/platform/sound.h"
#include "features/settings/application/store_settings_repository.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>

#include <algorithm>

namespace quillo {

SettingsScreenViewModel::SettingsScreenViewModel(Services services, Access access, QObject* parent)
    : QObject(parent), services_(services), access_(access) {}

QString SettingsScreenViewModel::statusText() const {
    return unsaved_ ? QStringLiteral("Unsaved changes pending")
                    : QStringLiteral("All settings up to date");
}

void SettingsScreenViewModel::togglePreview() {
    previewShown_ = !previewShown_;
    emit changed();
}

void SettingsScreenViewModel::markChanged() {
    if (unsaved_) return;
    unsaved_ = true;
    emit changed();
}

void SettingsScreenViewModel::testBeep() {
    services_.sound.beep();
}

void SettingsScreenViewModel::tell(const Notice& notice) {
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
    loading_ = true;
    emit changed();
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<StoreConfig> loading = services_.settings.loadConfig();
        const StoreConfig loaded = co_await loading;
        if (!self) co_return;
        savedConfig_ = loaded;
        buffer_.populate(loaded);
        unsaved_ = false;
    } catch (const std::exception& error) {
        if (!self) co_return;
        tell(failureNotice(error, lcQuillo(), QStringLiteral("Loading the store settings failed:"),
                           QStringLiteral("Failed to load settings: ")));
    }
    loading_ = false;
    emit changed();
}

QCoro::Task<> SettingsScreenViewModel::save() {
    // The screen's own checks come before the repository's access check, so that staff who may
    // not save still learn what is wrong with the form.
    const StoreConfig config = buffer_.build();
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

    setSaving(true);
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<void> saving = services_.settings.saveConfig(config);
        co_await saving;
        if (!self) co_return;
        savedConfig_ = config;
        unsaved_ = false;
        setSaving(false);
        tell({QStringLiteral("Store settings saved and applied successfully!"),
              MessageKind::Success});
    } catch (const std::exception& error) {
        if (!self) co_return;
        setSaving(false);
        tell(failureNotice(error, lcQuillo(), QStringLiteral("Saving the store settings failed:")));
    }
}

void SettingsScreenViewModel::discard() {
    if (savedConfig_)
        buffer_.populate(*savedConfig_);
    else
        buffer_.restoreInitial();
    unsaved_ = false;
    emit changed();
    tell({QStringLiteral("Unsaved changes discarded."), MessageKind::Default});
}

QCoro::Task<> SettingsScreenViewModel::resetToDefaults() {
    setSaving(true);
    QPointer<SettingsScreenViewModel> self(this);
    try {
        QFuture<StoreConfig> resetting = services_.settings.resetToDefaults();
        const StoreConfig defaults = co_await resetting;
        if (!self) co_return;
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
    if (!known) choices.append({current, current});
    return choices;
}

QList<int> SettingsScreenViewModel::autoLockChoices(int current) {
    QList<int> choices = {0, 1, 2, 5, 10, 15, 30};
    if (!choices.contains(current)) choices.append(current);
    std::sort(choices.begin(), choices.end());
    return choices;
}

QString SettingsScreenViewModel::autoLockLabel(int minutes) {
    if (minutes == 0) return QStringLiteral("Never (not recommended)");
    return QString::number(minutes) + QStringLiteral(" minute") +
           (minutes == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" idle");
}

}  // namespace quillo
