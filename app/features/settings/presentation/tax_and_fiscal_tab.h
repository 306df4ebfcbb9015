#pragma once

#include "features/settings/presentation/settings_form.h"

namespace quillo {

// "Tax & Fiscal": the tax number, VAT with its presets, the sales tax that only an admin may
// switch, the pricing and receipt tax switches, and the currency.
class TaxAndFiscalTab : public SettingsFormList {
    Q_OBJECT
public:
    explicit TaxAndFiscalTab(SettingsScreenViewModel* model, QWidget* parent = nullptr);

private:
    QWidget* taxCard();
    QWidget* currencyCard();
    // Blocks whose tax is off hide; their texts stay in the buffer and are saved unchanged.
    void follow();

    SettingsScreenViewModel* model_;
    QWidget* vatBlock_ = nullptr;
    QWidget* salesTaxBlock_ = nullptr;
};

}  // namespace quillo
