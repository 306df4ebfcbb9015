#pragma once

#include "features/settings/presentation/settings_form.h"

class QComboBox;

namespace quillo {

// "Checkout Rules": the scanner beep, the approvals, the shortcut bar, the customer display at
// start, negative stock, the customer prompt, the low-stock threshold, the default tender and
// the idle auto-lock.
class CheckoutRulesTab : public SettingsFormList {
    Q_OBJECT
public:
    explicit CheckoutRulesTab(SettingsScreenViewModel* model, QWidget* parent = nullptr);

private:
    QWidget* behaviourCard();
    QWidget* stockAndTenderCard();
    QWidget* autoLockCard();
    // The drop-downs show the buffer's values, a value loaded from outside included.
    void follow();

    SettingsScreenViewModel* model_;
    QComboBox* payment_ = nullptr;
    QComboBox* autoLock_ = nullptr;
};

}  // namespace quillo
