/*
 * Builds the store profile tab: a grid of logo tiles and text fields for identity and contact
 * details, all editing the shared model's form buffer. Each tile is a checkable button whose
 * object name carries its logo value, and followLogo checks the tile whose name matches the
 * buffer's logoIcon and unchecks the rest. followLogo reruns on every buffer change, so a load,
 * discard or reset moves the check mark, and a tile click sets the logo, marks the form changed
 * and reruns it at once. The text fields are each bound to one Text key of the buffer.
 */
#include "features/settings/presentation/store_profile_tab.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/literal_caption.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
// Tile i goes to row i / 4, column i % 4; the sixth tile (i = 5) sits in row 1, column 1.
constexpr int kTilesPerRow = 4;

}  // namespace

StoreProfileTab::StoreProfileTab(SettingsScreenViewModel* model, QWidget* parent)
    : SettingsFormList(parent), model_(model) {
    setObjectName(QStringLiteral("storeProfileTab"));
    addBlock(LineIcons::storefront(AppTheme::lightTheme().primary),
             QStringLiteral("Store Brand Icon & Business Category"),
             QStringLiteral("Choose an icon representing your retail business. Updates the top of "
                            "customer receipts."),
             logoCard());
    addBlock(LineIcons::receipt(AppTheme::lightTheme().primary),
             QStringLiteral("Store Profile & Brand Identity"),
             QStringLiteral("Define your business name, branch branding, and customer contact "
                            "details."),
             identityCard());
    addBlock(LineIcons::mapPin(AppTheme::lightTheme().primary),
             QStringLiteral("Location & Official Contact"),
             QStringLiteral("These details print directly at the top of customer thermal "
                            "receipts."),
             contactCard());
    // Keeps the tile check marks in step with logo changes that come from outside this tab, such
    // as a reload.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &StoreProfileTab::followLogo);
    followLogo();
}

QWidget* StoreProfileTab::logoCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const QList<SettingsScreenViewModel::Choice> tiles = SettingsScreenViewModel::logoTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        // Copied out so each click lambda holds its own value after the local list is gone.
        const QString value = tiles[i].value;
        auto* tile = new QPushButton(literalCaption(tiles[i].label), card);
        tile->setAccessibleName(tiles[i].label);
        tile->setObjectName(QStringLiteral("logo-") + value);
        tile->setProperty("chip", true);
        // A checkable button flips its own state on click, so clicking the already chosen tile
        // unchecks it; followLogo in the click handler then finds it selected and checks it again.
        tile->setCheckable(true);
        tile->setMinimumHeight(44);
        tile->setIcon(LineIcons::storeLogo(value, AppTheme::lightTheme().primary));
        tile->setIconSize(QSize(20, 20));
        // The handler calls followLogo itself, so the tiles are set right after the click without
        // depending on the buffer's changed signal.
        connect(tile, &QPushButton::clicked, this, [this, value] {
            model_->buffer().setLogoIcon(value);
            model_->markChanged();
            followLogo();
        });
        grid->addWidget(tile, i / kTilesPerRow, i % kTilesPerRow);
        tiles_.append(tile);
    }
    column->addLayout(grid);
    return card;
}

void StoreProfileTab::followLogo() {
    const QString& chosen = model_->buffer().logoIcon();
    for (QPushButton* tile : tiles_) {
        // Matching is by object name, "logo-" plus the value; a logoIcon that names no tile leaves
        // every tile unchecked.
        const bool selected = tile->objectName() == QStringLiteral("logo-") + chosen;
        if (tile->isChecked() != selected) tile->setChecked(selected);
    }
}

// Each field is bound to one Text key of the buffer and carries that key's name as its own name.
QWidget* StoreProfileTab::identityCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    column->addWidget(new SettingsTextField(model_, Text::storeName, QStringLiteral("storeName"),
                                            QStringLiteral("Store / Business Name *"),
                                            QStringLiteral("e.g. Orsella Supermarket")));
    column->addWidget(new SettingsTextField(model_, Text::tagline, QStringLiteral("tagline"),
                                            QStringLiteral("Store Tagline / Slogan"),
                                            QStringLiteral("e.g. Premium Groceries & Everyday "
                                                           "Value")));
    column->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::branchName, QStringLiteral("branchName"),
                              QStringLiteral("Branch / Outlet Name"),
                              QStringLiteral("e.g. Victoria Island Flagship Branch")),
        new SettingsTextField(model_, Text::cacRcNumber, QStringLiteral("cacRcNumber"),
                              QStringLiteral("CAC Registration / RC Number"),
                              QStringLiteral("e.g. RC 1482317"))));
    return card;
}

QWidget* StoreProfileTab::contactCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    // The address field takes two lines; the other contact fields use the default.
    column->addWidget(new SettingsTextField(
        model_, Text::address, QStringLiteral("address"), QStringLiteral("Physical Store Address"),
        QStringLiteral("e.g. 14 Adeola Odeku Street, Victoria Island, Lagos"), {.lines = 2}));
    column->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::phone, QStringLiteral("phone"),
                              QStringLiteral("Customer Support Phone"),
                              QStringLiteral("e.g. +234 802 555 0147")),
        new SettingsTextField(model_, Text::email, QStringLiteral("email"),
                              QStringLiteral("Official Store Email"),
                              QStringLiteral("e.g. care@orsellastore.com.ng"))));
    column->addWidget(new SettingsFieldPair(
        new SettingsTextField(model_, Text::website, QStringLiteral("website"),
                              QStringLiteral("Website / Web Order URL"),
                              QStringLiteral("e.g. www.orsellastore.com.ng")),
        new SettingsTextField(model_, Text::operatingHours, QStringLiteral("operatingHours"),
                              QStringLiteral("Store Operating Hours"),
                              QStringLiteral("e.g. Mon - Sat: 8:00 AM - 9:00 PM"))));
    return card;
}

}  // namespace quillo
