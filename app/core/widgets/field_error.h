#pragma once

#include <QLabel>
#include <QPointer>

namespace quillo {

// The error line under a field, tied to the field's red border. Any change of the field's value,
// typed or set by the program, hides both: an error about a value that is no longer there must not
// stay on screen. The same error given
// again stays hidden until the form is checked again (`recheck`, on save); a different one shows.
class FieldError : public QLabel {
    Q_OBJECT
public:
    // `field` is the QLineEdit, QComboBox or other text control the line belongs to.
    FieldError(QWidget* field, QWidget* parent = nullptr);

    // Shows the text under the field and marks the field; an empty text removes the error.
    void setError(const QString& error);
    // The error on show, empty while none is (or it was hidden by an edit).
    QString shownError() const;

    // On save: every error line inside `form` shows its latest error again, edited or not.
    static void recheck(QWidget* form);

private:
    void onEdited();
    void display(const QString& error);

    QPointer<QWidget> field_;
    QString latest_;
    QString dismissed_;
};

}  // namespace quillo
