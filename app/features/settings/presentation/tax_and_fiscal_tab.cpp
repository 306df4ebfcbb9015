/*
 * Builds the tax and currency settings tab as two blocks of cards whose fields, switches and chips
 * all read and write the view model's shared form buffer. Text fields and switch rows are bound to
 * buffer keys, while preset and currency chips write fixed text into the same keys and then call
 * markChanged. The VAT rate block and the sales-tax block are kept as members so that follow can
 * show or hide them by their switches. follow runs once at construction and again on every buffer
 * change. Whether the user is an admin is read once, when the tax card is built.
 */
#include "features/settings/presentation/tax_and_fiscal_tab.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// Makes a plain push button with the given object name and a true "chip" dynamic property; each
// caller connects its click itself.
QPushButton* chip(const QString& label, const QString& objectName, QWidget* parent) {
    auto* pressed = new QPushButton(label, parent);
    pressed->setObjectName(objectName);
    pressed->setProperty("chip", true);
    return pressed;
}

}  // namespace

TaxAndFiscalTab::TaxAndFiscalTab(SettingsScreenViewModel* model, QWidget* parent)
    : SettingsFormList(parent), model_(model) {
    setObjectName(QStringLiteral("taxAndFiscalTab"));
    addBlock(LineIcons::percent(AppTheme::lightTheme().primary),
             QStringLiteral("Fiscal Registration & Value Added Tax (VAT)"),
             QStringLiteral("Configure your FIRS Tax Identification Number and VAT computation "
                            "rules."),
             taxCard());
    addBlock(LineIcons::coins(AppTheme::lightTheme().primary),
             QStringLiteral("Currency & Monetary Symbol"),
             QStringLiteral("Display currency symbols across the POS checkout registers and "
                            "receipt slips."),
             currencyCard());
    // Any later change to the buffer, whether typed, toggled or written by a chip, re-runs follow.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &TaxAndFiscalTab::follow);
    // follow dereferences vatBlock_ and salesTaxBlock_, which are non-null here only because
    // taxCard ran as an argument of the first addBlock call.
    follow();
}

QWidget* TaxAndFiscalTab::taxCard() {
    // Read once, so the sales-tax switch's hint, whether it can be toggled, whether its fields are
    // read-only and whether its chips exist are all fixed when the card is built.
    const bool admin = model_->access().isAdmin;
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    column->addWidget(new SettingsTextField(model_, Text::tin, QStringLiteral("tin"),
                                            QStringLiteral("Tax Identification Number (TIN)"),
                                            QStringLiteral("e.g. 23819462-0001")));
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::vatEnabled, QStringLiteral("vatEnabled"),
        QStringLiteral("Enable VAT (Default Tax)"),
        QStringLiteral("Value Added Tax is enabled by default at 7.5% across taxable items.")));

    // The rate field and its presets share one container so that follow can hide them together
    // when VAT is off.
    vatBlock_ = new QWidget(card);
    vatBlock_->setObjectName(QStringLiteral("vatRateBlock"));
    auto* vatRow = new QHBoxLayout(vatBlock_);
    vatRow->setContentsMargins(0, 0, 0, 0);
    vatRow->setSpacing(16);
    // The rate field and the presets column both get stretch 1, so they split the row's width
    // evenly.
    vatRow->addWidget(
        new SettingsTextField(model_, Text::vatRatePercent, QStringLiteral("vatRatePercent"),
                              QStringLiteral("Standard VAT Rate (%)"), QStringLiteral("7.5"),
                              {.keyboard = SettingsForm::Keyboard::decimal}),
        1);
    auto* presets = new QVBoxLayout;
    presets->setSpacing(4);
    presets->addWidget(SettingsForm::caption(QStringLiteral("Quick VAT presets:")));
    auto* vatChips = new QHBoxLayout;
    vatChips->setSpacing(6);
    for (double rate : SettingsScreenViewModel::vatPresets()) {
        // One decimal place: 7.5 gives "7.5" and 5 gives "5.0". That text is both the value
        // written into the buffer and the suffix of the chip's object name, as in
        // "vat-preset-7.5".
        const QString value = QString::number(rate, 'f', 1);
        // Only the preset that compares exactly equal to 7.5 gets the " (FIRS)" suffix; every
        // other preset gets an empty one.
        auto* preset = chip(SettingsScreenViewModel::presetLabel(
                                rate, rate == 7.5 ? QStringLiteral(" (FIRS)") : QString()),
                            QStringLiteral("vat-preset-") + value, vatBlock_);
        // The formatted text is captured by value, so each chip keeps its own rate after the loop
        // moves on.
        connect(preset, &QPushButton::clicked, this, [this, value] {
            model_->buffer().setText(Text::vatRatePercent, value);
            model_->markChanged();
        });
        vatChips->addWidget(preset);
    }
    vatChips->addStretch(1);
    presets->addLayout(vatChips);
    vatRow->addLayout(presets, 1);
    column->addWidget(vatBlock_);

    column->addWidget(SettingsForm::divider());
    auto* salesTax = new SettingsSwitchRow(
        model_, Switch::salesTaxEnabled, QStringLiteral("salesTaxEnabled"),
        QStringLiteral("Enable Sales Tax (Optional)"),
        admin ? QStringLiteral("Admin control: turn on a secondary Sales Tax (e.g. state "
                               "consumption tax) in addition to or instead of VAT.")
              : QStringLiteral("Only an Admin can enable or disable Sales Tax."));
    // Non-admins still see the switch and its current state but cannot flip it; the hint above
    // tells them why.
    salesTax->toggle()->setEnabled(admin);
    column->addWidget(salesTax);

    // Holds the label and rate fields, plus the preset chips for admins, so follow can hide all of
    // them at once when sales tax is off.
    salesTaxBlock_ = new QWidget(card);
    salesTaxBlock_->setObjectName(QStringLiteral("salesTaxBlock"));
    auto* salesColumn = new QVBoxLayout(salesTaxBlock_);
    salesColumn->setContentsMargins(0, 0, 0, 0);
    salesColumn->setSpacing(8);
    // For non-admins both fields are read-only rather than hidden, so the current label and rate
    // stay visible.
    salesColumn->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::salesTaxLabel, QStringLiteral("salesTaxLabel"),
                              QStringLiteral("Sales Tax Label"), QStringLiteral("Sales Tax"),
                              {.readOnly = !admin}),
        new SettingsTextField(model_, Text::salesTaxRatePercent,
                              QStringLiteral("salesTaxRatePercent"),
                              QStringLiteral("Sales Tax Rate (%)"), QStringLiteral("5.0"),
                              {.keyboard = SettingsForm::Keyboard::decimal, .readOnly = !admin})));
    // Non-admins get no chips at all. A click would write the rate and mark the form changed even
    // though the field itself is read-only.
    if (admin) {
        auto* salesChips = new QHBoxLayout;
        salesChips->setSpacing(6);
        for (double rate : SettingsScreenViewModel::salesTaxPresets()) {
            const QString value = QString::number(rate, 'f', 1);
            auto* preset = chip(SettingsScreenViewModel::presetLabel(
                                    rate, rate == 5.0 ? QStringLiteral(" (Default)") : QString()),
                                QStringLiteral("sales-tax-preset-") + value, salesTaxBlock_);
            connect(preset, &QPushButton::clicked, this, [this, value] {
                model_->buffer().setText(Text::salesTaxRatePercent, value);
                model_->markChanged();
            });
            salesChips->addWidget(preset);
        }
        salesChips->addStretch(1);
        salesColumn->addLayout(salesChips);
    }
    column->addWidget(salesTaxBlock_);

    column->addWidget(SettingsForm::divider());
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::taxInclusiveByDefault, QStringLiteral("taxInclusiveByDefault"),
        QStringLiteral("Prices Include Tax (VAT / Sales Tax) by Default"),
        QStringLiteral("When enabled, item shelf prices in catalog already include the applicable "
                       "tax. Tax is backed out cleanly at checkout.")));
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::showVatBreakdown, QStringLiteral("showVatBreakdown"),
        QStringLiteral("Show Explicit Tax Breakdown on Receipt"),
        QStringLiteral("Prints subtotal, calculated VAT component, and total payable on thermal "
                       "slips.")));
    return card;
}

QWidget* TaxAndFiscalTab::currencyCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    // The symbol and code fields can be edited separately, but a currency chip always sets both of
    // them.
    column->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::currencySymbol, QStringLiteral("currencySymbol"),
                              QStringLiteral("Currency Symbol"), QStringLiteral("₦")),
        new SettingsTextField(model_, Text::currencyCode, QStringLiteral("currencyCode"),
                              QStringLiteral("Currency Code"), QStringLiteral("NGN"))));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const SettingsScreenViewModel::Currency& currency :
         SettingsScreenViewModel::currencies()) {
        auto* choice = chip(currency.label, QStringLiteral("currency-") + currency.code, card);
        // The whole Currency entry is captured by value, so each chip writes its own symbol and
        // code.
        connect(choice, &QPushButton::clicked, this, [this, currency] {
            model_->buffer().setText(Text::currencySymbol, currency.symbol);
            model_->buffer().setText(Text::currencyCode, currency.code);
            model_->markChanged();
        });
        chips->addWidget(choice);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    return card;
}

void TaxAndFiscalTab::follow() {
    const SettingsFormBuffer& buffer = model_->buffer();
    vatBlock_->setVisible(buffer.isOn(Switch::vatEnabled));
    salesTaxBlock_->setVisible(buffer.isOn(Switch::salesTaxEnabled));
}

}  // namespace quillo
