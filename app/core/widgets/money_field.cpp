#include "core/widgets/money_field.h"

#include "core/domain/money.h"
#include "core/domain/typed_amount.h"
#include "core/widgets/field_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quillo {

namespace {

// The field's border and left padding of the theme, where the sign sits.
constexpr int kPrefixInset = 11;

}  // namespace

MoneyField::MoneyField(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("moneyField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("moneyEdit"));
    edit_->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    // Amounts line up on their last digit, as on a receipt, however many digits they have.
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits, grouping commas and one decimal point; the reader decides what they mean.
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[0-9,]*(\\.[0-9]*)?\\s*")), edit_));
    prefix_ = new QLabel(QStringLiteral("\u20A6"), edit_);
    prefix_->setObjectName(QStringLiteral("moneyPrefix"));
    prefix_->setProperty("role", "prefix");
    prefix_->setAttribute(Qt::WA_TransparentForMouseEvents);
    prefix_->adjustSize();
    edit_->setTextMargins(prefix_->width() + 4, 0, 0, 0);
    edit_->setAccessibleName(QStringLiteral("Amount in naira"));
    layout->addWidget(edit_);

    error_ = new FieldError(edit_, this);
    error_->setObjectName(QStringLiteral("moneyError"));
    layout->addWidget(error_);

    connect(edit_, &QLineEdit::textEdited, this, &MoneyField::textEdited);
    connect(edit_, &QLineEdit::returnPressed, this, &MoneyField::returnPressed);
    setFocusProxy(edit_);
}

void MoneyField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sized here, once the window's style sheet has given the sign its font.
    prefix_->resize(prefix_->sizeHint());
    if (edit_->textMargins().left() != prefix_->width() + 4)
        edit_->setTextMargins(prefix_->width() + 4, 0, 0, 0);
    prefix_->move(kPrefixInset, (edit_->height() - prefix_->height()) / 2);
}

QString MoneyField::text() const {
    return edit_->text();
}

void MoneyField::setText(const QString& text) {
    edit_->setText(text);
}

void MoneyField::setKobo(std::int64_t kobo) {
    edit_->setText(Money::formatKoboDecimal(kobo).remove(QLatin1Char(',')));
}

std::optional<std::int64_t> MoneyField::kobo() const {
    return typedAmountKobo(edit_->text());
}

void MoneyField::setPlaceholderText(const QString& text) {
    edit_->setPlaceholderText(text);
}

QString MoneyField::error() const {
    return error_->shownError();
}

void MoneyField::setError(const QString& error) {
    error_->setError(error);
}

}  // namespace quillo
