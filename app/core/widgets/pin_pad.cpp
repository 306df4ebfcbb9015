/*
 * Collects up to kLength digits from its own push buttons into digits_, mirrors the count into a
 * painted PinDots row, and emits edited on each change and submitted once the last digit arrives.
 * Each press goes through pressDigit, pressBackspace or pressClear, which all return early while
 * busy. refresh is the one place that pushes the digit count and the accent colour to the dots.
 * The keys never take focus, so digits come only from pointer presses.
 */
#include "core/widgets/pin_pad.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Dot diameter and gap between dots, in pixels.
constexpr int kDot = 16;
constexpr int kDotGap = 20;

}  // namespace

// The four dots, painted; its accessible description says how many digits are in.
class PinDots : public QWidget {
public:
    explicit PinDots(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pinDots"));
        setAccessibleName(QStringLiteral("PIN digits entered"));
        // With kLength 4: 4*16 + 3*20 + 4 = 128 px wide and 16 + 8 = 24 px tall, leaving 2 px at
        // each side and 4 px above the dots.
        setFixedSize(PinPad::kLength * kDot + (PinPad::kLength - 1) * kDotGap + 4, kDot + 8);
    }
    void set(int filled, QColor accent) {
        filled_ = filled;
        accent_ = accent;
        // Reads, for example, "2 of 4" after two digits.
        setAccessibleDescription(QStringLiteral("%1 of %2").arg(filled).arg(PinPad::kLength));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppTheme& theme = AppTheme::lightTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < PinPad::kLength; ++i) {
            // Dot i starts 2 + i*36 px from the left; the fourth dot covers x 110 to 126.
            const QRectF box(2 + i * (kDot + kDotGap), 4, kDot, kDot);
            const bool filled = i < filled_;
            // Filled dots take the accent for both outline and fill; empty ones are outlined in
            // the theme's hint colour.
            painter.setPen(QPen(filled ? accent_ : theme.hint, 1.5));
            painter.setBrush(filled ? QBrush(accent_) : QBrush(Qt::NoBrush));
            painter.drawEllipse(box);
        }
    }

private:
    int filled_ = 0;
    QColor accent_ = AppTheme::lightTheme().primary;
};

PinPad::PinPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pinPad"));
    setAccessibleName(QStringLiteral("PIN pad"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    dots_ = new PinDots(this);
    layout->addWidget(dots_, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    for (int n = 1; n <= 9; ++n) {
        const QChar digit = QChar(u'0' + n);
        QPushButton* button =
            key(QString(digit), QStringLiteral("pinKey%1").arg(n), grid, (n - 1) / 3, (n - 1) % 3);
        connect(button, &QPushButton::clicked, this, [this, digit] { pressDigit(digit); });
    }
    QPushButton* clearKey = key(QStringLiteral("C"), QStringLiteral("pinClear"), grid, 3, 0);
    clearKey->setAccessibleName(QStringLiteral("Clear PIN"));
    connect(clearKey, &QPushButton::clicked, this, &PinPad::pressClear);
    QPushButton* zero = key(QStringLiteral("0"), QStringLiteral("pinKey0"), grid, 3, 1);
    connect(zero, &QPushButton::clicked, this, [this] { pressDigit(u'0'); });
    // No text: the icon shows the key, and the accessible name below stands in for a label.
    QPushButton* backspace = key(QString(), QStringLiteral("pinBackspace"), grid, 3, 2);
    backspace->setIcon(LineIcons::backspace(AppTheme::lightTheme().text));
    backspace->setIconSize(QSize(26, 26));
    backspace->setAccessibleName(QStringLiteral("Delete last digit"));
    connect(backspace, &QPushButton::clicked, this, &PinPad::pressBackspace);
    layout->addLayout(grid);
    // Sets the dots' initial "0 of 4" description and accent colour.
    refresh();
}

QPushButton* PinPad::key(const QString& text, const QString& name, QGridLayout* grid, int row,
                         int column) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setProperty("pinKey", true);
    // The keypad is pressed, not tabbed through: the keyboard cannot type a PIN here.
    button->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(button, row, column);
    return button;
}

void PinPad::setBusy(bool busy) {
    busy_ = busy;
    // Disabling greys every key, and the busy_ checks in the press methods also drop any press.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setEnabled(!busy);
}

void PinPad::setAccent(Tone tone) {
    accent_ = tone;
    refresh();
}

void PinPad::clear() {
    digits_.clear();
    refresh();
}

void PinPad::pressDigit(QChar digit) {
    // Once full, further digits are dropped until backspace or a clear frees a place.
    if (busy_ || digits_.size() >= kLength) return;
    digits_.append(digit);
    refresh();
    emit edited();
    // Emitted after edited. A backspace from four digits followed by a new digit submits again.
    if (digits_.size() == kLength) emit submitted(digits_);
}

void PinPad::pressBackspace() {
    if (busy_ || digits_.isEmpty()) return;
    digits_.chop(1);
    refresh();
    emit edited();
}

void PinPad::pressClear() {
    // Emits edited even when no digits were in; clear() instead changes the digits without
    // emitting.
    if (busy_) return;
    digits_.clear();
    refresh();
    emit edited();
}

void PinPad::refresh() {
    // The filled dots take the ground colour of the theme's bar ink for the current tone.
    dots_->set(int(digits_.size()), AppTheme::lightTheme().barInk(accent_).ground);
}

}  // namespace quillo
