#include "features/catalog/presentation/product_form_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

ProductFormField::ProductFormField(const QString& objectName, const QString& label, QWidget* parent,
                                   const QString& prefix)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setProperty("role", QStringLiteral("hint"));
    label_->setWordWrap(true);
    column->addWidget(label_);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(objectName);
    edit_->setAccessibleName(label);
    if (prefix.isEmpty()) {
        column->addWidget(edit_);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* unit = new QLabel(prefix.trimmed(), this);
        unit->setProperty("role", QStringLiteral("prefix"));
        row->addWidget(unit);
        row->addWidget(edit_, 1);
        column->addLayout(row);
    }
    error_ = new QLabel(this);
    error_->setObjectName(objectName + QStringLiteral("Error"));
    error_->setAccessibleName(label + QStringLiteral(" error"));
    error_->setProperty("role", QStringLiteral("error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
}

QString ProductFormField::errorText() const {
    return error_->isHidden() ? QString() : error_->text();
}

void ProductFormField::setError(const std::optional<QString>& error) {
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    edit_->setProperty("invalid", error.has_value());
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
}

void ProductFormField::setText(const QString& text) {
    if (edit_->text() != text) edit_->setText(text);
}

}  // namespace quillo
