#pragma once

#include "core/theme/tone.h"

#include <QString>
#include <QWidget>

class QGridLayout;
class QPushButton;

namespace quillo {

class PinDots;

// The four-digit PIN keypad: four dots over the keys "1" to "9", a clear key, "0" and a
// backspace key. Digits come only from the keys. The fourth digit submits the PIN at once; while
// busy (its check running) every key is ignored. The digits stay until clear() or a key removes
// them; the pad never shows them.
class PinPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 4;
    explicit PinPad(QWidget* parent = nullptr);

    int digitCount() const { return int(digits_.size()); }
    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    // The tone of the filled dots: the store's accent, or the warning tone for approvals.
    void setAccent(Tone tone);
    // Removes every digit (after a refused PIN).
    void clear();

signals:
    // A key changed the digits (callers clear their error line on it).
    void edited();
    // The fourth digit was pressed; the pad holds the digits until cleared.
    void submitted(const QString& pin);

private:
    void pressDigit(QChar digit);
    void pressBackspace();
    void pressClear();
    void refresh();
    QPushButton* key(const QString& text, const QString& name, QGridLayout* grid, int row,
                     int column);

    QString digits_;
    bool busy_ = false;
    Tone accent_ = Tone::accent;
    PinDots* dots_;
};

}  // namespace quillo
