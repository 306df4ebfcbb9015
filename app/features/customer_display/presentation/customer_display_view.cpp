/*
 * Draws the customer display as three stacked pages, welcome, sale and thank-you, all built once
 * in the constructor and switched by setState according to the state's mode. Every text comes from
 * CustomerDisplayViewModel, and the sale page's line list and total rows are cleared and rebuilt
 * in full on each sale state. arrangeSale switches the sale page between side by side and stacked,
 * with kSideBySideWidth as the boundary. It runs after each rebuild and on every resize. Two
 * helper widgets shrink the total to fit its width and cut long product names to two lines.
 */
#include "features/customer_display/presentation/customer_display_view.h"

#include "core/theme/app_theme.h"
#include "features/customer_display/presentation/customer_display_view_model.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

// The amount to pay in the largest type, made smaller only when it would not fit the width.
class FittedTextLabel : public QWidget {
public:
    // The fixed vertical policy keeps the height at the hint, one and a half times the largest
    // size, however far the text shrinks.
    FittedTextLabel(int largestPixelSize, QWidget* parent = nullptr)
        : QWidget(parent), largest_(largestPixelSize) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        text_ = text;
        // The text is painted rather than held by a QLabel, so it is also set as the accessible
        // description.
        setAccessibleDescription(text);
        update();
    }
    const QString& text() const { return text_; }
    // At 64 pixels the hint is 192 by 96. The minimum width of 0 lets the layout squeeze the
    // label, and paintEvent then shrinks the font.
    QSize sizeHint() const override { return {largest_ * 3, largest_ * 3 / 2}; }
    QSize minimumSizeHint() const override { return {0, largest_ * 3 / 2}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(largest_);
        const int wide = QFontMetrics(f).horizontalAdvance(text_);
        // The size scales by the label width over the measured width and never drops below 8
        // pixels: text measuring 400 at 64 pixels in a 300-wide label is drawn at 64 * 300 / 400 =
        // 48.
        if (wide > width() && wide > 0) f.setPixelSize(std::max(8, largest_ * width() / wide));
        painter.setFont(f);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    int largest_;
};

namespace {

// Paints a product name in at most two lines, the second cut with an ellipsis.
class TwoLineNameLabel : public QWidget {
public:
    TwoLineNameLabel(const QString& text, QWidget* parent = nullptr)
        : QWidget(parent), text_(text) {
        setAccessibleName(text);
        // With the preferred vertical policy and heightForWidth, a row grows to two lines when the
        // name wraps.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        // Before the first layout the width may be tiny, so the hint measures at no less than 200
        // pixels wide.
        return {200, linesFor(std::max(width(), 200)) * lineHeight()};
    }
    QSize minimumSizeHint() const override { return {60, lineHeight()}; }
    bool hasHeightForWidth() const override { return true; }
    // One or two line heights, depending on how layoutLines breaks the text at that width.
    int heightForWidth(int w) const override { return linesFor(w) * lineHeight(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QStringList lines = layoutLines(width());
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(0, i * lineHeight(), width(), lineHeight()),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }

private:
    int lineHeight() const { return fontMetrics().height(); }
    int linesFor(int w) const { return static_cast<int>(layoutLines(w).size()); }
    // Breaks the text with QTextLayout at word boundaries, or anywhere when a word is wider than
    // w. The first line is trimmed. The second line starts where the layout put it, takes all the
    // remaining text and is elided on the right, so at most two lines come back.
    QStringList layoutLines(int w) const {
        QStringList out;
        // A zero or negative width, as before the first layout, returns the whole text as one line
        // without laying it out.
        if (w <= 0) return {text_};
        QTextLayout layout(text_, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(w);
            if (out.size() == 1) {
                // The second line takes the rest and is cut to fit.
                out.append(
                    fontMetrics().elidedText(text_.mid(line.textStart()), Qt::ElideRight, w));
                break;
            }
            out.append(text_.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        // At least one line is returned, so the height is never zero.
        if (out.isEmpty()) out.append(QString());
        return out;
    }

    QString text_;
};

// Secondary text a customer still reads from across the counter: the theme's muted ink.
QColor secondaryText() {
    return AppTheme::lightTheme().textInk(Tone::muted);
}

QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// The colour is set through the label's own palette and touches no other widget.
QLabel* textLabel(const QString& objectName, int pixels, QFont::Weight weight, const QColor& colour,
                  QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(pixelFont(label->font(), pixels, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// Wraps one path in a 24 by 24 SVG filled with the colour and renders it into a pixmap at the
// parent's device pixel ratio, or 1 without a parent. Size 128 at ratio 2 gives a 256-pixel bitmap
// shown at 128.
QLabel* iconLabel(const char* svgPath, const QColor& colour, int size, QWidget* parent) {
    const QByteArray svg = QByteArrayLiteral(
                               "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                               "<path fill='") +
                           colour.name().toLatin1() + QByteArrayLiteral("' d='") + svgPath +
                           QByteArrayLiteral("'/></svg>");
    QSvgRenderer renderer(svg);
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

constexpr const char* kStorefrontIcon =
    "M20 4H4v2h16V4zm1 10v-2l-1-5H4l-1 5v2h1v6h10v-6h4v6h2v-6h1zm-9 4H6v-4h6v4z";
constexpr const char* kCheckIcon =
    "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 1.41-1.41L10 "
    "14.17l7.59-7.59L19 8l-9 9z";

// Widgets are deleted through the event loop, not at once; the layout items, stretches included,
// are deleted here, so the layout is empty on return.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

// Opens the column with a stretch; callers add their widgets and then a closing stretch, which
// centres the content vertically. The column comes back through the reference.
QWidget* centredColumn(QWidget* parent, QVBoxLayout*& column) {
    auto* page = new QWidget(parent);
    column = new QVBoxLayout(page);
    column->setContentsMargins(48, 48, 48, 48);
    column->setSpacing(20);
    column->addStretch(1);
    return page;
}

}  // namespace

// All three pages must exist before setState, which fills their labels; the default state is idle,
// so the welcome shows first.
CustomerDisplayView::CustomerDisplayView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customerDisplayView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    welcome_ = buildWelcome();
    sale_ = buildSale();
    thanks_ = buildThanks();
    pages_->addWidget(welcome_);
    pages_->addWidget(sale_);
    pages_->addWidget(thanks_);
    setState(CustomerDisplayState{});
}

QWidget* CustomerDisplayView::buildWelcome() {
    const AppTheme& theme = AppTheme::lightTheme();
    QVBoxLayout* column = nullptr;
    QWidget* page = centredColumn(this, column);
    page->setObjectName(QStringLiteral("customerDisplayWelcome"));
    page->setAccessibleName(QStringLiteral("Welcome screen"));
    column->addWidget(iconLabel(kStorefrontIcon, theme.primary, 128, page));
    // The title depends on the state, so setState fills it; the hint never changes and is set once
    // here.
    welcomeTitle_ = textLabel(QStringLiteral("welcomeTitle"), 52, QFont::Bold, theme.text, page);
    welcomeTitle_->setAlignment(Qt::AlignCenter);
    welcomeTitle_->setWordWrap(true);
    column->addWidget(welcomeTitle_);
    auto* hint = textLabel(QStringLiteral("welcomeHint"), 24, QFont::Normal, secondaryText(), page);
    hint->setText(CustomerDisplayViewModel::welcomeHint());
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    return page;
}

QWidget* CustomerDisplayView::buildSale() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("customerDisplaySale"));
    page->setAccessibleName(QStringLiteral("Sale screen"));
    // A QBoxLayout rather than a QHBoxLayout, so arrangeSale can change its direction.
    saleLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, page);
    saleLayout_->setContentsMargins(24, 24, 24, 24);
    saleLayout_->setSpacing(24);

    auto* listCard = new QFrame(page);
    listCard->setObjectName(QStringLiteral("lineList"));
    listCard->setAccessibleName(QStringLiteral("Cart lines"));
    listCard->setProperty("card", true);
    auto* listLayout = new QVBoxLayout(listCard);
    listLayout->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(listCard);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Without horizontal scrolling, rows are squeezed to the card's width, which is where names
    // wrap to two lines.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lineList_ = new QWidget(scroll);
    lineList_->setAutoFillBackground(true);
    QPalette listPalette = lineList_->palette();
    listPalette.setColor(QPalette::Window, theme.surface);
    lineList_->setPalette(listPalette);
    // The list and the scroll viewport share the surface colour, so the space below the last row
    // matches the rows.
    scroll->viewport()->setPalette(listPalette);
    lineRows_ = new QVBoxLayout(lineList_);
    lineRows_->setContentsMargins(0, 0, 0, 0);
    lineRows_->setSpacing(0);
    scroll->setWidget(lineList_);
    listLayout->addWidget(scroll);

    totals_ = new QWidget(page);
    totals_->setObjectName(QStringLiteral("totalsColumn"));
    auto* totalsLayout = new QVBoxLayout(totals_);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    totalsLayout->setSpacing(12);
    totalsLayout->addStretch(1);
    // The total rows get their own layout, so showSale can clear and refill them without touching
    // the total box.
    totalRows_ = new QVBoxLayout;
    totalRows_->setSpacing(10);
    totalsLayout->addLayout(totalRows_);
    auto* totalBox = new QFrame(totals_);
    totalBox->setObjectName(QStringLiteral("totalBox"));
    totalBox->setProperty("filled", true);
    auto* boxLayout = new QVBoxLayout(totalBox);
    boxLayout->setContentsMargins(24, 16, 24, 16);
    boxLayout->setSpacing(4);
    auto* totalLabel =
        textLabel(QStringLiteral("totalLabel"), 22, QFont::DemiBold, theme.surface, totalBox);
    totalLabel->setText(QStringLiteral("TOTAL"));
    totalLabel->setAlignment(Qt::AlignCenter);
    boxLayout->addWidget(totalLabel);
    totalValue_ = new FittedTextLabel(64, totalBox);
    totalValue_->setObjectName(QStringLiteral("totalValue"));
    totalValue_->setAccessibleName(QStringLiteral("Total to pay"));
    // The total is painted in the surface colour on the filled box.
    QPalette p = totalValue_->palette();
    p.setColor(QPalette::WindowText, theme.surface);
    totalValue_->setPalette(p);
    boxLayout->addWidget(totalValue_);
    totalsLayout->addWidget(totalBox);

    // The list card must be the first item: arrangeSale reads it back with itemAt(0).
    saleLayout_->addWidget(listCard);
    saleLayout_->addWidget(totals_);
    return page;
}

QWidget* CustomerDisplayView::buildThanks() {
    const AppTheme& theme = AppTheme::lightTheme();
    QVBoxLayout* column = nullptr;
    QWidget* page = centredColumn(this, column);
    page->setObjectName(QStringLiteral("customerDisplayThanks"));
    page->setAccessibleName(QStringLiteral("Thank-you screen"));
    column->addWidget(iconLabel(kCheckIcon, theme.success, 128, page));
    thanksTitle_ = textLabel(QStringLiteral("thanksTitle"), 52, QFont::Bold, theme.text, page);
    thanksTotal_ = textLabel(QStringLiteral("thanksTotal"), 32, QFont::DemiBold, theme.text, page);
    thanksInvitation_ =
        textLabel(QStringLiteral("thanksInvitation"), 24, QFont::Normal, secondaryText(), page);
    for (QLabel* label : {thanksTitle_, thanksTotal_, thanksInvitation_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch(1);
    return page;
}

void CustomerDisplayView::setState(const CustomerDisplayState& state) {
    // Each mode fills only its own page's texts before showing that page; the other pages keep
    // their last content.
    switch (state.mode) {
        case CustomerDisplayMode::idle:
            welcomeTitle_->setText(CustomerDisplayViewModel::welcomeTitle(state));
            pages_->setCurrentWidget(welcome_);
            break;
        case CustomerDisplayMode::sale:
            showSale(state);
            pages_->setCurrentWidget(sale_);
            break;
        case CustomerDisplayMode::thanks: {
            thanksTitle_->setText(CustomerDisplayViewModel::thanksTitle(state));
            thanksTotal_->setText(CustomerDisplayViewModel::thanksTotal(state));
            const auto invitation = CustomerDisplayViewModel::thanksInvitation(state);
            thanksInvitation_->setText(invitation.value_or(QString()));
            // Hidden when the view model gives no invitation, so no empty label takes up space.
            thanksInvitation_->setVisible(invitation.has_value());
            pages_->setCurrentWidget(thanks_);
            break;
        }
    }
}

void CustomerDisplayView::showSale(const CustomerDisplayState& state) {
    const AppTheme& theme = AppTheme::lightTheme();
    // The previous sale's rows are removed first, and every sale state rebuilds the list in full.
    clearLayout(lineRows_);
    const auto rows = CustomerDisplayViewModel::lineRows(state);
    int index = 0;
    for (const auto& row : rows) {
        // A divider goes before every row but the first, so n rows get n - 1 dividers.
        if (index > 0) {
            auto* divider = new QFrame(lineList_);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            lineRows_->addWidget(divider);
        }
        auto* rowWidget = new QWidget(lineList_);
        rowWidget->setObjectName(QStringLiteral("lineRow%1").arg(index));
        rowWidget->setProperty("highlighted", row.highlighted);
        rowWidget->setAccessibleName(row.name);
        rowWidget->setAccessibleDescription(row.detail + QStringLiteral(", ") + row.amount);
        // A highlighted row fills its background with the primary container colour; the others
        // show the list's surface.
        if (row.highlighted) {
            rowWidget->setAutoFillBackground(true);
            QPalette p = rowWidget->palette();
            p.setColor(QPalette::Window, theme.primaryContainer);
            rowWidget->setPalette(p);
        }
        auto* rowLayout = new QHBoxLayout(rowWidget);
        rowLayout->setContentsMargins(20, 14, 20, 14);
        rowLayout->setSpacing(16);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* name = new TwoLineNameLabel(row.name, rowWidget);
        name->setObjectName(QStringLiteral("lineName"));
        name->setFont(pixelFont(name->font(), 24, QFont::DemiBold));
        texts->addWidget(name);
        auto* detail =
            textLabel(QStringLiteral("lineDetail"), 19, QFont::Normal, secondaryText(), rowWidget);
        detail->setText(row.detail);
        texts->addWidget(detail);
        // Stretch 1 gives the name column all the free width, so the amount keeps its own size at
        // the right.
        rowLayout->addLayout(texts, 1);
        auto* amount =
            textLabel(QStringLiteral("lineAmount"), 24, QFont::Bold, theme.text, rowWidget);
        amount->setText(row.amount);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addWidget(amount);
        lineRows_->addWidget(rowWidget);
        ++index;
    }
    // The closing stretch holds the rows at the top when they do not fill the list.
    lineRows_->addStretch(1);

    clearLayout(totalRows_);
    for (const auto& row : CustomerDisplayViewModel::totalRows(state)) {
        using Kind = CustomerDisplayViewModel::TotalRow::Kind;
        // Savings use the success colour and the greeting uses the primary colour at 26 pixels in
        // bold; every other row uses the text colour at 22.
        const QColor colour = row.kind == Kind::saving     ? theme.success
                              : row.kind == Kind::greeting ? theme.primary
                                                           : theme.text;
        const int pixels = row.kind == Kind::greeting ? 26 : 22;
        const QFont::Weight weight = row.kind == Kind::greeting ? QFont::Bold : QFont::Normal;
        auto* line = new QWidget(totals_);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(4, 0, 4, 0);
        auto* label = textLabel(QStringLiteral("totalRowLabel"), pixels, weight, colour, line);
        label->setText(row.label);
        lineLayout->addWidget(label, 1);
        // A greeting has no value label; its text takes the whole line.
        if (row.kind != Kind::greeting) {
            auto* value =
                textLabel(QStringLiteral("totalRowValue"), pixels, QFont::DemiBold, colour, line);
            value->setText(row.value);
            value->setAccessibleDescription(row.label);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lineLayout->addWidget(value);
        }
        totalRows_->addWidget(line);
    }
    totalValue_->setText(CustomerDisplayViewModel::totalText(state));
    // Arranging runs after every rebuild as well as on resize, so the new rows follow the current
    // width at once.
    arrangeSale();
}

void CustomerDisplayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view rearranges on every resize, even while another page shows, so the sale page already
    // fits when it comes up.
    arrangeSale();
}

void CustomerDisplayView::arrangeSale() {
    QWidget* list = saleLayout_->itemAt(0)->widget();
    // At kSideBySideWidth and wider the list and the totals sit side by side; below it they stack.
    const bool sideBySide = width() >= kSideBySideWidth;
    // Stacked, the list shares the height with the totals: they sit closer to leave it more.
    const int margin = sideBySide ? 24 : 16;
    saleLayout_->setContentsMargins(margin, margin, margin, margin);
    saleLayout_->setSpacing(margin);
    totalRows_->setSpacing(sideBySide ? 10 : 4);
    if (sideBySide) {
        saleLayout_->setDirection(QBoxLayout::LeftToRight);
        saleLayout_->setStretchFactor(list, 3);
        saleLayout_->setStretchFactor(totals_, 2);
        // Equal minimum widths, so that the stretch factors alone share the width out 3:2.
        list->setMinimumWidth(0);
        totals_->setMinimumWidth(0);
        // The ignored horizontal policy makes the layout disregard size hints, so the stretch
        // factors alone share the width: 1000 free pixels give the list 600 and the totals 400.
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        totals_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    } else {
        // Stacked, the list takes all the spare height, and the maximum vertical policy keeps the
        // totals at no more than their hint.
        saleLayout_->setDirection(QBoxLayout::TopToBottom);
        saleLayout_->setStretchFactor(list, 1);
        saleLayout_->setStretchFactor(totals_, 0);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        totals_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    }
}

}  // namespace quillo
