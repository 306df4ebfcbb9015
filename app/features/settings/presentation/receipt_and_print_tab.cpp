/*
 * Builds the Receipt & Print settings tab from three cards whose fields and pickers read and write
 * the view model's form buffer. The constructor ties both the buffer's and the model's changed
 * signals to follow(), which re-syncs the widgets the tab keeps pointers to: checked segments, the
 * connection combo, which connection blocks show, the busy spinners and the found-printer chips.
 * Segment and chip picks write into the buffer and call markChanged(), while a connection choice
 * goes through setConnection(). Printer discovery and the test page run as coroutines started
 * through TaskLauncher.
 */
#include "features/settings/presentation/receipt_and_print_tab.h"

#include "core/hardware/printer_settings.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/task_launcher.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Text = SettingsFormBuffer::Text;
using Switch = SettingsFormBuffer::Switch;

// Found-printer chips fill a grid this many columns wide: chip i goes to row i / 3, column i % 3,
// so the fifth chip (i = 4) lands in row 1, column 1.
constexpr int kChipsPerRow = 3;

// One choice in a segments() row: its button text and the integer that pick receives and follow()
// compares with the buffer.
struct Segment {
    const char* label;
    int value;
};

// A row of exclusive choice buttons, each named `prefix` + its value.
QWidget* segments(const QString& caption, std::initializer_list<Segment> choices,
                  const QString& prefix, QList<QPushButton*>* buttons,
                  const std::function<void(int)>& pick) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(SettingsForm::caption(caption));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // A QButtonGroup is exclusive by default, so checking one button unchecks the others in the
    // row; it is parented to block and goes with it.
    auto* group = new QButtonGroup(block);
    for (const Segment& choice : choices) {
        auto* button = new QPushButton(QString::fromUtf8(choice.label), block);
        button->setObjectName(prefix + QString::number(choice.value));
        button->setProperty("chip", true);
        button->setCheckable(true);
        // follow() reads this property back to decide which button is checked, so the row shows
        // the buffer's value rather than only remembering the last click.
        button->setProperty("segmentValue", choice.value);
        group->addButton(button);
        // clicked is not emitted by setChecked(), so when follow() syncs the buttons from the
        // buffer it never calls pick back into the buffer.
        QObject::connect(button, &QPushButton::clicked, block,
                         [pick, value = choice.value] { pick(value); });
        row->addWidget(button);
        buttons->append(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    return block;
}

}  // namespace

ReceiptAndPrintTab::ReceiptAndPrintTab(SettingsScreenViewModel* model, QWidget* parent)
    : SettingsFormList(parent), model_(model) {
    setObjectName(QStringLiteral("receiptAndPrintTab"));
    const QColor tint = AppTheme::lightTheme().primary;
    addBlock(LineIcons::receipt(tint), QStringLiteral("Thermal Slip Header & Footer Messages"),
             QStringLiteral("Customize the text, notices, and legal policies printed on customer "
                            "receipts."),
             textsCard());
    addBlock(LineIcons::checklist(tint), QStringLiteral("Printing Preferences & Paper Format"),
             QStringLiteral("Hardware formatting for ESC/POS thermal printers (80mm & 58mm)."),
             preferencesCard());
    addBlock(LineIcons::printer(tint), QStringLiteral("Receipt Printer & Cash Drawer"),
             QStringLiteral("How this terminal reaches its ESC/POS printer. The cash drawer opens "
                            "through the printer."),
             printerCard());
    // follow() reads isDiscovering(), isPrinting() and foundPrinters() from the model as well as
    // values from the buffer, so it listens to both signals.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &ReceiptAndPrintTab::follow);
    connect(model_, &SettingsScreenViewModel::changed, this, &ReceiptAndPrintTab::follow);
    // Run once now so the widgets start from the buffer's current values; it has to come after the
    // three cards are built, since follow() dereferences connection_, nameBlock_ and the other
    // pointers they set.
    follow();
}

QWidget* ReceiptAndPrintTab::textsCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    column->addWidget(new SettingsTextField(model_, Text::receiptHeader,
                                            QStringLiteral("receiptHeader"),
                                            QStringLiteral("Receipt Header / Document Title"),
                                            QStringLiteral("*** TAX INVOICE / CASH RECEIPT ***")));
    column->addWidget(
        new SettingsTextField(model_, Text::receiptFooter, QStringLiteral("receiptFooter"),
                              QStringLiteral("Receipt Footer Patronage Greeting *"),
                              QStringLiteral("Thank you for your patronage! Please come again.")));
    column->addWidget(new SettingsTextField(
        model_, Text::returnPolicyNotice, QStringLiteral("returnPolicyNotice"),
        QStringLiteral("Return & Exchange Policy Notice"),
        QStringLiteral("Goods in good condition are returnable within 7 days with receipt."),
        {.lines = 2}));
    column->addWidget(new SettingsTextField(
        model_, Text::perishableAdvisory, QStringLiteral("perishableAdvisory"),
        QStringLiteral("Perishable & Cold-Chain Storage Advisory"),
        QStringLiteral("Perishable & dairy products must be stored cold at 2°C - 4°C."),
        {.lines = 2}));
    return card;
}

QWidget* ReceiptAndPrintTab::preferencesCard() {
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);
    // The chosen width, 80 or 58, is written to the buffer; the buttons are named paper-80 and
    // paper-58.
    QWidget* paper = segments(QStringLiteral("Receipt Paper Roll Width"),
                              {{"80mm Standard", 80}, {"58mm Compact", 58}},
                              QStringLiteral("paper-"), &paperSegments_, [this](int width) {
                                  model_->buffer().setPaperWidthMm(width);
                                  model_->markChanged();
                              });
    column->addWidget(new SettingsFieldPair(
        paper, new SettingsTextField(
                   model_, Text::returnWindowDays, QStringLiteral("returnWindowDays"),
                   QStringLiteral("Return Eligibility Window (Days)"), QStringLiteral("7"),
                   {.keyboard = SettingsForm::Keyboard::wholeNumber})));
    column->addWidget(SettingsForm::divider());
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::showBarcodeOnReceipt, QStringLiteral("showBarcodeOnReceipt"),
        QStringLiteral("Print 1D Barcode on Receipts"),
        QStringLiteral("Enables fast barcode scanning at registers during customer returns and "
                       "item exchanges.")));
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::showCashierName, QStringLiteral("showCashierName"),
        QStringLiteral("Show Cashier Name on Slip"),
        QStringLiteral("Prints the active shift cashier name alongside terminal station.")));
    column->addWidget(new SettingsSwitchRow(
        model_, Switch::autoPrintReceipt, QStringLiteral("autoPrintReceipt"),
        QStringLiteral("Auto-print Receipt on Sale Completion"),
        QStringLiteral("Automatically dispatches ESC/POS print job as soon as charge is "
                       "recorded.")));
    return card;
}

QWidget* ReceiptAndPrintTab::printerCard() {
    const AppTheme& theme = AppTheme::lightTheme();
    QVBoxLayout* column = nullptr;
    QFrame* card = SettingsForm::card(&column);

    column->addWidget(SettingsForm::caption(QStringLiteral("Connection")));
    connection_ = new QComboBox(card);
    connection_->setObjectName(QStringLiteral("printerConnection"));
    connection_->setAccessibleName(QStringLiteral("Connection"));
    connection_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each item carries its PrinterConnection as int data, so the activated handler and follow()'s
    // findData() convert between index and enum without depending on item order.
    for (PrinterConnection choice : kPrinterConnections)
        connection_->addItem(printerConnectionLabel(choice), int(choice));
    // activated fires only when the user picks an item, not on follow()'s setCurrentIndex(), so
    // syncing the combo never calls setConnection() back.
    connect(connection_, &QComboBox::activated, this, [this](int index) {
        model_->setConnection(PrinterConnection(connection_->itemData(index).toInt()));
    });
    column->addWidget(connection_, 0, Qt::AlignLeft);

    nameBlock_ = new QWidget(card);
    auto* nameColumn = new QVBoxLayout(nameBlock_);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(8);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    // Both name fields edit the same Text::printerName key under different captions; follow()
    // shows only the one that matches the connection, so one stored name serves both.
    windowsName_ = new SettingsTextField(model_, Text::printerName, QStringLiteral("printerName"),
                                         QStringLiteral("Windows Printer Name"),
                                         QStringLiteral("e.g. POS-80 or EPSON TM-T20II Receipt"));
    cupsName_ =
        new SettingsTextField(model_, Text::printerName, QStringLiteral("cupsQueueName"),
                              QStringLiteral("CUPS Queue Name"), QStringLiteral("e.g. XP_80C"));
    nameRow->addWidget(windowsName_, 1);
    nameRow->addWidget(cupsName_, 1);
    find_ = new QPushButton(LineIcons::search(theme.primary), QStringLiteral("Find printers"),
                            nameBlock_);
    find_->setObjectName(QStringLiteral("findPrinters"));
    find_->setProperty("variant", "outlined");
    findSpinner_ = SettingsForm::buttonSpinner(find_, theme.primary);
    nameRow->addWidget(find_, 0, Qt::AlignBottom);
    nameColumn->addLayout(nameRow);
    chips_ = new QWidget(nameBlock_);
    chips_->setObjectName(QStringLiteral("foundPrinters"));
    // The grid is built with chips_ as its parent, which installs it as chips_'s layout;
    // showFoundPrinters() gets it back through chips_->layout() and a static_cast.
    new QGridLayout(chips_);
    chips_->layout()->setContentsMargins(0, 0, 0, 0);
    nameColumn->addWidget(chips_);
    windowsNote_ = new QLabel(QStringLiteral("The printer driver must accept RAW data (e.g. the "
                                             "vendor ESC/POS driver or \"Generic / Text Only\")."),
                              nameBlock_);
    windowsNote_->setObjectName(QStringLiteral("rawDriverNote"));
    windowsNote_->setWordWrap(true);
    windowsNote_->setProperty("role", "hint");
    nameColumn->addWidget(windowsNote_);
    column->addWidget(nameBlock_);
    // No button is passed to the launcher here; find_'s disabled state and spinner come from
    // follow() reading isDiscovering().
    connect(find_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, nullptr, &ReceiptAndPrintTab::discover, "find printers");
    });

    networkBlock_ = new SettingsFieldPair(
        new SettingsTextField(model_, Text::printerHost, QStringLiteral("printerHost"),
                              QStringLiteral("Printer IP Address"),
                              QStringLiteral("e.g. 192.168.1.87")),
        new SettingsTextField(model_, Text::printerPort, QStringLiteral("printerPort"),
                              QStringLiteral("Port"), QStringLiteral("9100"),
                              {.keyboard = SettingsForm::Keyboard::wholeNumber}),
        3, 1);
    column->addWidget(networkBlock_);

    // The drawer block shows for every connection except none, since the drawer opens through the
    // printer.
    drawerBlock_ = new QWidget(card);
    auto* drawerColumn = new QVBoxLayout(drawerBlock_);
    drawerColumn->setContentsMargins(0, 0, 0, 0);
    drawerColumn->setSpacing(12);
    drawerColumn->addWidget(SettingsForm::divider());
    drawerColumn->addWidget(new SettingsSwitchRow(
        model_, Switch::openDrawerOnCash, QStringLiteral("openDrawerOnCash"),
        QStringLiteral("Open Cash Drawer on Cash Sales"),
        QStringLiteral("Pulses the drawer whenever a sale includes a cash tender, including split "
                       "payments.")));
    // The buffer stores the pin as 0 or 1, not as the pin number: 0 is labelled Pin 2 and 1 is Pin
    // 5, with buttons named drawer-pin-0 and drawer-pin-1.
    drawerColumn->addWidget(segments(QStringLiteral("Drawer Connector"),
                                     {{"Pin 2 (most drawers)", 0}, {"Pin 5", 1}},
                                     QStringLiteral("drawer-pin-"), &pinSegments_, [this](int pin) {
                                         model_->buffer().setDrawerPin(pin);
                                         model_->markChanged();
                                     }));
    testPrint_ = new QPushButton(LineIcons::printer(theme.primary),
                                 literalCaption(QStringLiteral("Print Test Page & Open Drawer")),
                                 drawerBlock_);
    testPrint_->setObjectName(QStringLiteral("printTestPage"));
    testPrint_->setProperty("variant", "outlined");
    testSpinner_ = SettingsForm::buttonSpinner(testPrint_, theme.primary);
    drawerColumn->addWidget(testPrint_, 0, Qt::AlignLeft);
    column->addWidget(drawerBlock_);
    connect(testPrint_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, nullptr, &ReceiptAndPrintTab::printTest, "print test page");
    });
    return card;
}

void ReceiptAndPrintTab::follow() {
    const SettingsFormBuffer& buffer = model_->buffer();
    for (QPushButton* segment : paperSegments_)
        segment->setChecked(segment->property("segmentValue").toInt() == buffer.paperWidthMm());
    for (QPushButton* segment : pinSegments_)
        segment->setChecked(segment->property("segmentValue").toInt() == buffer.drawerPin());

    const PrinterConnection connection = buffer.connection();
    // findData() gives -1 for a connection with no item, and index -1 leaves the combo with no
    // current selection.
    connection_->setCurrentIndex(connection_->findData(int(connection)));
    // Visibility by connection: windows shows the name block with the Windows field and the RAW
    // driver note; cups shows the name block with the CUPS field only; network shows host and
    // port; none hides all of these and the drawer block.
    const bool windows = connection == PrinterConnection::windows;
    const bool cups = connection == PrinterConnection::cups;
    nameBlock_->setVisible(windows || cups);
    windowsName_->setVisible(windows);
    cupsName_->setVisible(cups);
    windowsNote_->setVisible(windows);
    networkBlock_->setVisible(connection == PrinterConnection::network);
    drawerBlock_->setVisible(connection != PrinterConnection::none);

    const bool discovering = model_->isDiscovering();
    find_->setEnabled(!discovering);
    // While discovering, the search icon is dropped and findSpinner_ is shown; both flip back once
    // the model reports discovery over.
    find_->setIcon(discovering ? QIcon() : LineIcons::search(AppTheme::lightTheme().primary));
    findSpinner_->setVisible(discovering);
    const bool printing = model_->isPrinting();
    testPrint_->setEnabled(!printing);
    testPrint_->setIcon(printing ? QIcon() : LineIcons::printer(AppTheme::lightTheme().primary));
    testSpinner_->setVisible(printing);
    // Called on every follow() so the chips' checked state keeps up with the typed printer name,
    // not only with a new discovery.
    showFoundPrinters();
}

void ReceiptAndPrintTab::showFoundPrinters() {
    const QStringList& names = model_->foundPrinters();
    auto* grid = static_cast<QGridLayout*>(chips_->layout());
    // Chips are rebuilt only when the list differs from the one last shown; an edit of the typed
    // name only re-checks the existing chips.
    if (names != chipNames_) {
        chipNames_ = names;
        // takeAt(0) until it returns null empties the grid; taking an item out deletes neither it
        // nor its widget, so both are deleted here.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names[i];
            auto* chip = new QPushButton(literalCaption(name), chips_);
            chip->setObjectName(QStringLiteral("printer-chip-") + QString::number(i));
            chip->setAccessibleName(name);
            chip->setProperty("chip", true);
            chip->setCheckable(true);
            // The name is captured by value, and a click writes that exact name into the buffer's
            // printer name, the same key both name fields edit.
            connect(chip, &QPushButton::clicked, this, [this, name] {
                model_->buffer().setText(Text::printerName, name);
                model_->markChanged();
            });
            grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
        }
        // The column past the last chip column takes the spare width, which keeps the chips packed
        // to the left.
        grid->setColumnStretch(kChipsPerRow, 1);
    }
    chips_->setVisible(!names.isEmpty());
    // The typed name is trimmed but the match is exact and case-sensitive: "POS-80 " checks a chip
    // named POS-80, "pos-80" does not.
    const QString typed = model_->buffer().text(Text::printerName).trimmed();
    for (int i = 0; i < grid->count(); ++i)
        if (auto* chip = qobject_cast<QPushButton*>(grid->itemAt(i)->widget()))
            chip->setChecked(chip->accessibleName() == typed);
}

// Awaits the model's discovery so the run started from the Find printers button lasts until
// discovery finishes.
QCoro::Task<> ReceiptAndPrintTab::discover() {
    QCoro::Task<> finding = model_->discoverPrinters();
    co_await finding;
}

QCoro::Task<> ReceiptAndPrintTab::printTest() {
    QCoro::Task<> printing = model_->printTestPage();
    co_await printing;
}

}  // namespace quillo
