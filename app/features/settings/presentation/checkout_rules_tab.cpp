/*
 * Builds the "Checkout Rules" settings tab from three cards and keeps its two drop-downs in step
 * with the shared form buffer. Switch rows and the threshold field are made from the model and a
 * buffer key, while the payment and auto-lock drop-downs write their chosen item's data straight
 * into the buffer and mark the model changed. follow runs once at construction and again on each
 * buffer change, so values loaded into the buffer later show without rebuilding widgets. The cards
 * must exist before follow first runs, since it uses payment_ and autoLock_ without checking them.
 */
#include "features/settings/presentation/checkout_rules_tab.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// One switch row's buffer key and texts; plain char pointers let the table be constexpr, with
// object names read as Latin-1 and the visible texts as UTF-8.
struct SwitchText {
    Switch key;
    const char* objectName;
    const char* title;
    const char* subtitle;
};

// In the order the card shows them.
constexpr SwitchText kSwitches[] = {
    {Switch::enableScannerSound, "enableScannerSound", "Barcode Scanner Audio Feedback (Beep)",
     "Plays subtle system chime whenever a product barcode is successfully recognized."},
    {Switch::requirePinForReturns, "requirePinForReturns",
     "Require Supervisor Approval for Returns & Refunds",
     "Cashiers need an authorized supervisor or manager PIN. Authorized supervisors can process "
     "refunds directly."},
    {Switch::requirePinForDiscounts, "requirePinForDiscounts",
     "Require Supervisor Approval for Discounted Sales",
     "Cashiers need an authorized supervisor or manager PIN for sales with promotions or "
     "discounts."},
    {Switch::requirePinForVoids, "require-pin-for-voids", "Require Supervisor Approval for Voids",
     "Cashiers need an authorized supervisor or manager PIN to remove an item or clear the cart. "
     "Every void is recorded either way."},
    {Switch::showShortcutBar, "show-shortcut-bar", "Show Keyboard Shortcut Bar",
     "A strip along the bottom of checkout listing F1-F12 shortcuts. Each one can also be "
     "clicked."},
    {Switch::openCustomerDisplayOnStart, "open-customer-display", "Open Customer Display on Start",
     "Opens a second window showing the cart and total to the customer. Drag it onto the "
     "customer-facing monitor and maximise it."},
    {Switch::allowNegativeStock, "allowNegativeStock",
     "Allow Selling Out-of-Stock Items (Negative Inventory)",
     "Allows checkout to complete even if on-hand stock count is zero (backorders)."},
    {Switch::promptCustomerOnCheckout, "promptCustomerOnCheckout",
     "Prompt for Customer Selection on Checkout",
     "Encourages cashiers to attach a registered customer to earn loyalty points."},
};

// AdjustToContents makes the box as wide as its longest label; the accessible name is set here
// because the visible caption is a separate label.
QComboBox* dropDown(const QString& accessibleName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(accessibleName);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

}  // namespace

// Blocks are added in the order shown on screen; each card builder also creates the drop-down it
// uses.
CheckoutRulesTab::CheckoutRulesTab(SettingsScreenViewModel* model, QWidget* parent)
    : SettingsFormList(parent), model_(model) {
    setObjectName(QStringLiteral("checkoutRulesTab"));
    addBlock(LineIcons::checklist(AppTheme::lightTheme().primary),
             QStringLiteral("Register & Checkout Behavior"),
             QStringLiteral("Configure operational safeguards, sound feedback, and permission "
                            "rules."),
             behaviourCard());
    addBlock(LineIcons::coins(AppTheme::lightTheme().primary),
             QStringLiteral("Stock Alert Threshold & Default Tender"),
             QStringLiteral("Alert thresholds for low inventory badges and default cashier "
                            "payment mode."),
             stockAndTenderCard());
    addBlock(LineIcons::clock(AppTheme::lightTheme().primary), QStringLiteral("Idle Auto-Lock"),
             QStringLiteral("Hide the till behind the PIN pad when nobody has touched it for a "
                            "while."),
             autoLockCard());
    // Connected only after all three cards exist, since follow fills both drop-downs.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &CheckoutRulesTab::follow);
    follow();
}

// One row per table entry, in table order; only the first row gets the test button and the divider
// after it.
QWidget* CheckoutRulesTab::behaviourCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    bool first = true;
    for (const SwitchText& text : kSwitches) {
        auto* row =
            new SettingsSwitchRow(model_, text.key, QString::fromLatin1(text.objectName),
                                  QString::fromUtf8(text.title), QString::fromUtf8(text.subtitle));
        column->addWidget(row);
        // The first entry is the scanner sound switch, which is why the test button lives on its
        // title line.
        if (first) {
            // Parented to the row so it is destroyed together with it.
            auto* beep = new QPushButton(QStringLiteral("Test Beep"), row);
            beep->setObjectName(QStringLiteral("testBeep"));
            beep->setProperty("variant", "outlined");
            beep->setIcon(LineIcons::speaker(AppTheme::lightTheme().primary));
            // Sounds whatever the switch says and changes nothing in the form.
            connect(beep, &QPushButton::clicked, this, [this] { model_->testBeep(); });
            row->addToTitleLine(beep);
            column->addWidget(SettingsForm::divider());
            first = false;
        }
    }
    return card;
}

QWidget* CheckoutRulesTab::stockAndTenderCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    auto* threshold = new SettingsTextField(
        model_, Text::lowStockThreshold, QStringLiteral("lowStockThreshold"),
        QStringLiteral("Low Stock Warning Threshold (Units)"), QStringLiteral("5"),
        {.keyboard = SettingsForm::Keyboard::wholeNumber});
    // The tender column is its own widget so the caption and drop-down can be paired with the
    // threshold field as one unit.
    auto* tender = new QWidget(card);
    auto* tenderColumn = new QVBoxLayout(tender);
    tenderColumn->setContentsMargins(0, 0, 0, 0);
    tenderColumn->setSpacing(4);
    tenderColumn->addWidget(SettingsForm::caption(QStringLiteral("Default Payment Method")));
    payment_ = dropDown(QStringLiteral("Default Payment Method"), tender);
    // activated fires only on a user choice, not on setCurrentIndex in follow, so follow's
    // reselection never writes back into the buffer.
    connect(payment_, &QComboBox::activated, this, [this](int index) {
        // The item data holds the method value, while the label is only shown.
        model_->buffer().setDefaultPaymentMethod(payment_->itemData(index).toString());
        // The buffer setter emits changed only for a different value, which reruns follow to
        // reselect and rename the box.
        model_->markChanged();
    });
    tenderColumn->addWidget(payment_);
    tenderColumn->addStretch(1);
    column->addWidget(new SettingsFieldPair(threshold, tender));
    return card;
}

// A caption, the minutes drop-down aligned left, and a wrapped hint explaining what unlocking
// does.
QWidget* CheckoutRulesTab::autoLockCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    column->addWidget(SettingsForm::caption(QStringLiteral("Lock the Terminal After")));
    autoLock_ = dropDown(QStringLiteral("Lock the Terminal After"), card);
    connect(autoLock_, &QComboBox::activated, this, [this](int index) {
        // Item data holds whole minutes, so the chosen entry's number goes to the buffer as it is.
        model_->buffer().setAutoLockMinutes(autoLock_->itemData(index).toInt());
        model_->markChanged();
    });
    column->addWidget(autoLock_, 0, Qt::AlignLeft);
    auto* note = new QLabel(
        QStringLiteral("The same staff member unlocking carries on where they left off. Anyone "
                       "else is returned to the register, so they never inherit open screens. A "
                       "sale being saved or a backup in progress is never interrupted."),
        card);
    note->setWordWrap(true);
    note->setProperty("role", "hint");
    column->addWidget(note);
    return card;
}

// Runs on every buffer change, including each populate and restoreInitial.
void CheckoutRulesTab::follow() {
    const SettingsFormBuffer& buffer = model_->buffer();

    const QString method = buffer.defaultPaymentMethod();
    const QList<SettingsScreenViewModel::Choice> methods =
        SettingsScreenViewModel::paymentChoices(method);
    // The items are rebuilt only when the count differs or the method is missing, so a buffer
    // change that keeps the same list just reselects; with "cash" already listed, nothing is
    // cleared.
    if (payment_->count() != methods.size() || payment_->findData(method) < 0) {
        payment_->clear();
        for (const SettingsScreenViewModel::Choice& choice : methods)
            payment_->addItem(choice.label, choice.value);
    }
    // If the method is still not found, findData gives -1 and the box shows no selection.
    payment_->setCurrentIndex(payment_->findData(method));
    // The object name tracks the method, for example "payment-cash".
    payment_->setObjectName(QStringLiteral("payment-") + method);

    // The auto-lock list is asked for with the current minutes, and the same value is passed as
    // the one to show.
    const int minutes = buffer.autoLockMinutes();
    SettingsForm::showNumberChoices(autoLock_, SettingsScreenViewModel::autoLockChoices(minutes),
                                    minutes, &SettingsScreenViewModel::autoLockLabel,
                                    QStringLiteral("autolock-"));
}

}  // namespace quillo
