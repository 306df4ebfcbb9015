#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace quillo {

class FieldError;

// One field of the product dialogs: its label, the text field and the error line under it, shown
// only while there is an error. A price is the kit's money field, sign inside.
class ProductFormField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Text, Count, Money };

    ProductFormField(const QString& objectName, const QString& label, QWidget* parent = nullptr,
                     Kind kind = Kind::Text);

    QLineEdit* edit() const { return edit_; }
    QLabel* label() const { return label_; }
    QString errorText() const;
    void setError(const std::optional<QString>& error);
    // Puts the text in unless the field already holds it, so the cursor stays where it is.
    void setText(const QString& text);

private:
    QLabel* label_;
    QLineEdit* edit_;
    FieldError* error_;
};

}  // namespace quillo
