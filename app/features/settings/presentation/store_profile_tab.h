#pragma once

#include "features/settings/presentation/settings_form.h"

#include <QList>

class QPushButton;

namespace quillo {

// "Store Profile": the logo tile that heads the receipt, the store's identity and its contact
// details.
class StoreProfileTab : public SettingsFormList {
    Q_OBJECT
public:
    explicit StoreProfileTab(SettingsScreenViewModel* model, QWidget* parent = nullptr);

private:
    QWidget* logoCard();
    QWidget* identityCard();
    QWidget* contactCard();
    // The tile whose value the buffer holds shows selected; an unknown value selects none.
    void followLogo();

    SettingsScreenViewModel* model_;
    QList<QPushButton*> tiles_;
};

}  // namespace quillo
