#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace quillo {

class FieldError;

// The one naira amount field of every screen: the "₦" sign inside the field on the left, the
// amount right-aligned, a numeric keyboard hint, and an error line under it that shows only while
// there is an error. It reads what was typed with the typed
// amount rule of the domain core, never with the system locale.
class MoneyField : public QWidget {
    Q_OBJECT
public:
    explicit MoneyField(QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    FieldError* errorLine() const { return error_; }
    QString text() const;
    void setText(const QString& text);
    // The amount as "1234.50" (no grouping, so that it reads back unchanged).
    void setKobo(std::int64_t kobo);
    // The typed amount in kobo: 0 for text that is not a number, none for a number too large.
    std::optional<std::int64_t> kobo() const;
    void setPlaceholderText(const QString& text);

    QString error() const;
    // Shows the text under the field and marks the field; an empty text removes the error.
    // Typing hides it; the same error stays hidden until FieldError::recheck (on save).
    void setError(const QString& error);

signals:
    void textEdited(const QString& text);
    void returnPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_;
    QLabel* prefix_;
    FieldError* error_;
};

}  // namespace quillo
