/*
 * Shows one stored sale as a paper receipt slip inside a scrolling page, with print and return
 * controls in the app bar and under the slip. The screen owns a ReceiptScreenViewModel, and every
 * changed signal from it reruns render. render builds the slip with buildSlip the first time a
 * card is present, then only switches the ListStateView between loading, failed and list and
 * enables the print and return controls. The sale is loaded once, on first show. A return first
 * reads the receipt number again, then hands it to ProcessReturnEntry.
 */
#include "features/sales/presentation/receipt_screen.h"

#include "core/domain/decorative_barcode.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/task_launcher.h"
#include "features/sales/presentation/process_return_entry.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace quillo {

namespace {

// The slip's fixed width, also used at the end of buildSlip to work out the height of wrapped
// text.
constexpr int kCardWidth = 440;
constexpr int kToothWidth = 12;
// Also added to the slip's bottom margin so that no text falls into the teeth.
constexpr int kToothDepth = 6;
constexpr int kBarsMargin = 12;
const QSize kBarsSize(260, 44);

// The system fixed-pitch font, so padded labels such as the detail rows line up in columns.
QFont monospaced(int pixelSize, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A paper slip: the surface colour with its bottom edge cut into teeth.
class ReceiptPaper : public QWidget {
public:
    explicit ReceiptPaper(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    // Half-pixel offsets put the 1-pixel antialiased border on the pixel grid. The outline runs
    // along the top, down the right side to the top of the teeth, zigzags leftwards and closes
    // back up the left side.
    void paintEvent(QPaintEvent*) override {
        const AppTheme& theme = AppTheme::lightTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = width();
        const qreal bottom = height() - 1;
        QPainterPath paper;
        paper.moveTo(0.5, 0.5);
        paper.lineTo(w - 0.5, 0.5);
        paper.lineTo(w - 0.5, bottom - kToothDepth);
        // Teeth from right to left; the last one may be cut short by the left edge.
        for (qreal x = w - 0.5; x > 0.5;) {
            // Example at width 440: x starts at 439.5, the first tip is at 433.5 and the next
            // valley at 427.5. After 36 full teeth x is 7.5, so the last tip is at 1.5 and its
            // valley is clamped to 0.5.
            const qreal tip = std::max<qreal>(0.5, x - kToothWidth / 2.0);
            const qreal next = std::max<qreal>(0.5, x - kToothWidth);
            paper.lineTo(tip, bottom);
            paper.lineTo(next, bottom - kToothDepth);
            x = next;
        }
        paper.closeSubpath();
        painter.setPen(QPen(theme.border, 1));
        painter.setBrush(theme.surface);
        painter.drawPath(paper);
    }
};

// A dashed rule across the slip, single or double.
class DashedRule : public QWidget {
public:
    // A double rule is given 10 pixels so its two lines, 4 pixels apart, fit around the middle.
    explicit DashedRule(bool doubled, QWidget* parent = nullptr)
        : QWidget(parent), doubled_(doubled) {
        setFixedHeight(doubled ? 10 : 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(AppTheme::lightTheme().hint, 1, Qt::DashLine));
        const int middle = height() / 2;
        if (doubled_) {
            painter.drawLine(0, middle - 2, width(), middle - 2);
            painter.drawLine(0, middle + 2, width(), middle + 2);
        } else {
            painter.drawLine(0, middle, width(), middle);
        }
    }

private:
    bool doubled_;
};

// The decorative bars of a receipt number.
class ReceiptBars : public QWidget {
public:
    // `widths` come from DecorativeBarcode::widths of the receipt number. The widget has a fixed
    // size, so every slip gets bars of the same footprint.
    ReceiptBars(QList<int> widths, QWidget* parent = nullptr)
        : QWidget(parent), widths_(std::move(widths)) {
        setFixedSize(kBarsSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor ink = AppTheme::lightTheme().text;
        // Each rectangle returned for the widget's area, inset by kBarsMargin, is filled solid in
        // the text colour.
        for (const QRectF& bar : DecorativeBarcode::bars(widths_, QRectF(rect()), kBarsMargin))
            painter.fillRect(bar, ink);
    }

private:
    QList<int> widths_;
};

// Builds the slip's contents from the card's texts.
class SlipBuilder {
public:
    explicit SlipBuilder(QVBoxLayout* column) : column_(column) {}

    // Adds one wrapping label to the column. Its shown text also becomes its accessible name, and
    // `name` is its object name.
    QLabel* text(const QString& shown, const QString& name, Qt::Alignment align = Qt::AlignHCenter,
                 int pixelSize = 13, bool bold = false) {
        auto* label = new QLabel(shown);
        label->setObjectName(name);
        label->setAccessibleName(shown);
        label->setFont(monospaced(pixelSize, bold));
        label->setWordWrap(true);
        label->setAlignment(align);
        column_->addWidget(label);
        return label;
    }

    // A label at the left and its value at the right.
    QLabel* row(const QString& caption, const QString& value, const QString& name,
                int pixelSize = 13, bool bold = false) {
        // The caption gets stretch 1, so it takes the spare width and wraps, while the value keeps
        // its own width at the right edge. Only the value label is named, and the caption becomes
        // its accessible description.
        auto* across = new QHBoxLayout;
        across->setSpacing(8);
        auto* left = new QLabel(caption);
        left->setFont(monospaced(pixelSize, bold));
        left->setWordWrap(true);
        auto* right = new QLabel(value);
        right->setObjectName(name);
        right->setAccessibleDescription(caption);
        right->setFont(monospaced(pixelSize, bold));
        right->setAlignment(Qt::AlignRight | Qt::AlignTop);
        across->addWidget(left, 1);
        across->addWidget(right);
        column_->addLayout(across);
        return right;
    }

    void rule(bool doubled = false) { column_->addWidget(new DashedRule(doubled)); }
    void add(QWidget* widget, Qt::Alignment align = {}) { column_->addWidget(widget, 0, align); }

private:
    QVBoxLayout* column_;
};

// Builds an object name from a caption by capitalising each word. Example: "RECEIPT NO" gives
// "receiptReceiptNo", and "DATE" gives "receiptDate".
QString nameOf(const QString& caption) {
    QString name = QStringLiteral("receipt");
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        name += word.left(1).toUpper() + word.mid(1).toLower();
    return name;
}

// Lays out the card's texts top to bottom in a fixed order. The widgets end up owned by the paper
// through its layout, and the returned paper belongs to whoever adds it to a layout.
QWidget* buildSlip(const ReceiptCard& card) {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* paper = new ReceiptPaper;
    paper->setObjectName(QStringLiteral("receiptCard"));
    paper->setAccessibleName(QStringLiteral("Receipt"));
    paper->setFixedWidth(kCardWidth);
    auto* column = new QVBoxLayout(paper);
    // The extra bottom margin equals the tooth depth, so the last line sits above the teeth drawn
    // by ReceiptPaper.
    column->setContentsMargins(24, 22, 24, 22 + kToothDepth);
    column->setSpacing(4);
    SlipBuilder slip(column);

    // The store icon is a 32-pixel pixmap of the storefront line icon in the text colour.
    auto* shop = new QLabel;
    shop->setPixmap(LineIcons::storefront(theme.text).pixmap(32, 32));
    shop->setAccessibleName(QStringLiteral("Store"));
    slip.add(shop, Qt::AlignHCenter);
    slip.text(card.storeName, QStringLiteral("receiptStoreName"), Qt::AlignHCenter, 17, true);
    slip.text(card.address, QStringLiteral("receiptAddress"));
    slip.text(card.contact, QStringLiteral("receiptContact"));
    slip.text(card.tin, QStringLiteral("receiptTin"));
    column->addSpacing(6);
    QLabel* header =
        slip.text(card.header, QStringLiteral("receiptHeader"), Qt::AlignHCenter, 13, true);
    header->setFrameShape(QFrame::Box);
    header->setMargin(4);
    column->addSpacing(4);

    slip.rule();
    // Each label is padded to 10 characters so the colons line up in the monospaced font. "DATE"
    // becomes "DATE      : " followed by the value. "RECEIPT NO" is already 10 characters, so it
    // is not padded.
    for (const ReceiptCardRow& detail : card.details)
        slip.text(detail.label.leftJustified(10) + QStringLiteral(": ") + detail.value,
                  nameOf(detail.label), Qt::AlignLeft)
            ->setAccessibleDescription(detail.label);
    slip.rule();
    slip.row(QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("AMOUNT (NGN)"),
             QStringLiteral("receiptColumns"), 13, true);
    slip.rule();
    for (int i = 0; i < card.lines.size(); ++i) {
        const ReceiptCardLine& line = card.lines[i];
        slip.text(line.name, QStringLiteral("receiptLine%1").arg(i), Qt::AlignLeft, 13, true);
        slip.row(line.detail, line.total, QStringLiteral("receiptLineTotal%1").arg(i))
            ->setAccessibleDescription(QStringLiteral("Line %1 total").arg(i + 1));
    }
    slip.rule();
    slip.row(QStringLiteral("TOTAL ITEMS SOLD:"), card.itemsSold,
             QStringLiteral("receiptItemsSold"));
    slip.rule();
    for (const ReceiptCardRow& summary : card.summary) {
        // Only the first word of the label names the value, so "DISCOUNT (…)" still gives
        // "receiptDiscount" and "SALES TAX" gives "receiptSales".
        QLabel* value =
            slip.row(summary.label, summary.value, nameOf(summary.label.section(' ', 0, 0)));
        // The highlighted row, the discount in cardFor, takes the success role.
        if (summary.highlighted) value->setProperty("role", QStringLiteral("success"));
    }
    slip.rule(true);
    slip.row(QStringLiteral("TOTAL DUE"), card.totalDue, QStringLiteral("receiptTotalDue"), 20,
             true);
    slip.rule(true);
    // The last tender row is named "receiptChange", because cardFor always appends the change row
    // last. The rows before it are named "receiptTender0", "receiptTender1" and so on.
    for (int i = 0; i < card.tenders.size(); ++i)
        slip.row(card.tenders[i].label, card.tenders[i].value,
                 i + 1 == card.tenders.size() ? QStringLiteral("receiptChange")
                                              : QStringLiteral("receiptTender%1").arg(i));
    column->addSpacing(6);
    QLabel* badge = slip.text(QStringLiteral("PAID IN FULL • TRANSACTION VERIFIED"),
                              QStringLiteral("receiptBadge"), Qt::AlignHCenter, 12, true);
    badge->setProperty("role", QStringLiteral("success"));
    badge->setFrameShape(QFrame::Box);
    badge->setMargin(4);
    if (card.loyalty) slip.text(*card.loyalty, QStringLiteral("receiptLoyalty"));
    // The bars, their starred caption and the hint are added only when the card asks for a
    // barcode.
    if (card.showBarcode) {
        slip.rule();
        auto* bars = new ReceiptBars(DecorativeBarcode::widths(card.receiptNumber));
        bars->setObjectName(QStringLiteral("receiptBars"));
        bars->setAccessibleName(QStringLiteral("Receipt number bars"));
        slip.add(bars, Qt::AlignHCenter);
        slip.text(QStringLiteral("* ") + card.receiptNumber + QStringLiteral(" *"),
                  QStringLiteral("receiptBarsCaption"));
        slip.text(QStringLiteral("Scan barcode at register for fast returns & exchanges"),
                  QStringLiteral("receiptBarsHint"), Qt::AlignHCenter, 12);
    }
    slip.rule();
    slip.text(card.footer, QStringLiteral("receiptFooter"), Qt::AlignHCenter, 13, true);
    slip.text(card.returnPolicy, QStringLiteral("receiptReturnPolicy"), Qt::AlignHCenter, 12);
    if (card.perishableAdvisory) {
        QLabel* advisory = slip.text(*card.perishableAdvisory, QStringLiteral("receiptAdvisory"),
                                     Qt::AlignHCenter, 12);
        QFont italic = advisory->font();
        italic.setItalic(true);
        advisory->setFont(italic);
    }
    column->addSpacing(4);
    slip.text(QStringLiteral("POWERED BY QUILLO RETAIL CLOUD"), QStringLiteral("receiptPoweredBy"),
              Qt::AlignHCenter, 12)
        ->setProperty("role", QStringLiteral("hint"));
    // Wrapped lines need the height they take at the slip's width, which a plain size hint
    // does not give.
    paper->setFixedHeight(column->totalHeightForWidth(kCardWidth));
    return paper;
}

// Builds a bare icon button. `tip` serves as both its tooltip and its accessible name.
QPushButton* iconButton(const QIcon& icon, const QString& tip, const QString& name,
                        QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

}  // namespace

// The printer lookup is a lambda, so the printer is found through PosHardwareScope each time a
// print starts, not once here.
ReceiptScreen::ReceiptScreen(Services services, QString saleId, std::optional<QString> shiftId,
                             std::optional<QString> cashierName, bool allowReturns, QWidget* parent)
    : PageFrame(QStringLiteral("Receipt Preview"), nullptr, parent),
      viewModel_(new ReceiptScreenViewModel(
          services.sales, std::move(saleId), std::move(shiftId), std::move(cashierName),
          allowReturns, std::move(services.configLoader),
          [this] { return PosHardwareScope::printerOf(this); }, this)),
      returns_(services.returns) {
    setObjectName(QStringLiteral("receiptScreen"));
    setAccessibleName(QStringLiteral("Receipt Preview"));
    const AppTheme& theme = AppTheme::lightTheme();
    printIcon_ = iconButton(LineIcons::printer(theme.text), QStringLiteral("Print receipt"),
                            QStringLiteral("receiptPrintIcon"), this);
    connect(printIcon_, &QPushButton::clicked, this, &ReceiptScreen::print);
    addAction(printIcon_);
    // Without returns allowed, returnIcon_ stays null, and render checks for that before touching
    // it.
    if (allowReturns) {
        returnIcon_ = iconButton(LineIcons::undo(theme.text), QStringLiteral("Process Return"),
                                 QStringLiteral("receiptReturnIcon"), this);
        connect(returnIcon_, &QPushButton::clicked, this, [this] {
            TaskLauncher::run(this, returnIcon_, &ReceiptScreen::startReturn, "start return");
        });
        addAction(returnIcon_);
    }

    // The way back to the till sits in the app bar, labelled, and answers Enter and Esc: after
    // every sale the cashier must find it without scrolling.
    auto* done = new QPushButton(QStringLiteral("Back to Register"), this);
    done->setObjectName(QStringLiteral("receiptDone"));
    done->setProperty("variant", QStringLiteral("success"));
    done->setIcon(LineIcons::check(AppTheme::lightTheme().onFill));
    done->setToolTip(QStringLiteral("Done / Back to Register"));
    done->setAccessibleDescription(QStringLiteral("Done / Back to Register"));
    const auto backToRegister = [this] {
        if (PageNavigator* navigator = PageNavigator::of(this)) navigator->close(this);
    };
    connect(done, &QPushButton::clicked, this, backToRegister);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return),
                                    QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        // The keys fire only while focus is inside this screen, so Enter and Esc pressed on other
        // pages are not taken.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, backToRegister);
    }
    addAction(done);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("receiptScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The way back stays in the app bar whatever the state shows.
    state_ = new ListStateView(scroll_);
    setBody(state_);

    // Every state change of the view model rebuilds what is shown through render.
    connect(viewModel_, &ReceiptScreenViewModel::changed, this, &ReceiptScreen::render);
    connect(viewModel_, &ReceiptScreenViewModel::notify, this,
            [this](const QString& text, MessageKind kind) {
                // A notice that arrives after another page has covered this one is dropped, as is
                // one with no messenger above the screen.
                if (!isShownPage()) return;
                Messenger* messenger = Messenger::of(this);
                if (!messenger) return;
                // A print that failed can be tried again from the bar that says so.
                if (kind == MessageKind::Error)
                    messenger->showAction(
                        text, QStringLiteral("Try again"),
                        [self = QPointer(this)] {
                            // The action can run after the screen has closed, so it goes through a
                            // guarded pointer and does nothing once the screen is gone.
                            if (self) self->print();
                        },
                        kind);
                else
                    messenger->showMessage(text, kind);
            });
    // Called before any load, so the state view starts on its loading look.
    render();
}

ReceiptScreen::~ReceiptScreen() = default;

void ReceiptScreen::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    // Enter and Esc reach the way back at once.
    if (auto* done = findChild<QPushButton*>(QStringLiteral("receiptDone"))) done->setFocus();
    // Focus moves to the done button on every show, but the sale is read only on the first one.
    if (started_) return;
    started_ = true;
    viewModel_->load();
}

void ReceiptScreen::render() {
    const ReceiptScreenViewModel& vm = *viewModel_;
    // The slip and its buttons are built once, the first time a card exists. Later renders only
    // change the state view and which controls are enabled.
    if (vm.card() && !card_) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 24, 16, 24);
        column->setSpacing(16);
        card_ = buildSlip(*vm.card());
        column->addWidget(card_, 0, Qt::AlignHCenter);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(12);
        actions->addStretch(1);
        printButton_ = new QPushButton(QStringLiteral("Print Receipt"), content);
        printButton_->setObjectName(QStringLiteral("receiptPrint"));
        printButton_->setProperty("variant", QStringLiteral("filled"));
        printButton_->setIcon(LineIcons::printer(AppTheme::lightTheme().onFill));
        connect(printButton_, &QPushButton::clicked, this, &ReceiptScreen::print);
        actions->addWidget(printButton_);
        if (vm.allowReturns()) {
            returnButton_ = new QPushButton(QStringLiteral("Return Items"), content);
            returnButton_->setObjectName(QStringLiteral("receiptReturn"));
            returnButton_->setProperty("variant", QStringLiteral("outlined"));
            returnButton_->setIcon(LineIcons::undo(AppTheme::lightTheme().primary));
            connect(returnButton_, &QPushButton::clicked, this, [this] {
                TaskLauncher::run(this, returnButton_, &ReceiptScreen::startReturn, "start return");
            });
            actions->addWidget(returnButton_);
        }
        actions->addStretch(1);
        column->addLayout(actions);
        column->addStretch(1);
        scroll_->setWidget(content);
    }
    // A built card wins over a failure, and with neither the sale is still loading.
    if (card_)
        state_->showList();
    else if (vm.failure())
        state_->showFailed(*vm.failure());
    else
        state_->showLoading();
    // A sale that cannot be read can be neither printed nor returned from here.
    const bool unread = vm.failure().has_value();
    printIcon_->setEnabled(!vm.isPrinting() && !unread);
    // The return icon is only ever switched off here, and only for an unread sale. The return
    // button exists only once a card has been built.
    if (returnIcon_ && unread) returnIcon_->setEnabled(false);
    // The print button is disabled only while a print is running. It is created only with a card,
    // so it never sees a failure.
    if (printButton_) printButton_->setEnabled(!vm.isPrinting());
}

void ReceiptScreen::print() {
    // The view model settles its own failures; the task may be left to run.
    viewModel_->print();
}

QCoro::Task<> ReceiptScreen::startReturn() {
    QPointer<ReceiptScreen> self(this);
    // If reading the number throws, the exception leaves this task to TaskLauncher::run.
    QCoro::Task<QString> reading = viewModel_->receiptNumberForReturn();
    QString receiptNumber = co_await reading;
    // The screen may be destroyed while waiting, so the guarded pointer is checked before `this`
    // is used. No dialog opens over a page that is no longer shown.
    if (!self || !isShownPage()) co_return;
    ProcessReturnEntry::open(this, returns_, receiptNumber, viewModel_->shiftId(),
                             viewModel_->cashierName());
}

// A screen without a navigator above it counts as shown.
bool ReceiptScreen::isShownPage() const {
    const PageNavigator* navigator = PageNavigator::of(this);
    return !navigator || navigator->isShown(this);
}

}  // namespace quillo
