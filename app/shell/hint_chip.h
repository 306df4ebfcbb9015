#pragma once

#include "shell/shortcut_hint.h"

#include <QAbstractButton>

namespace quillo {

// One entry of the shortcut bar: a small key cap with the key, then what it does. A click runs
// the hint's action; a disabled chip is greyed out and takes no clicks. It never takes the
// keyboard focus: the keys themselves are the keyboard's way to these actions.
class HintChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    explicit HintChip(const ShortcutHint& hint, QWidget* parent = nullptr);

    const QString& keyText() const { return hint_.keyText; }
    const QString& label() const { return hint_.label; }
    // Takes the action and enabled state of a hint with this chip's key and label.
    void refresh(const ShortcutHint& hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont capFont() const;
    QFont labelFont() const;
    QRectF capRect() const;

    ShortcutHint hint_;
};

}  // namespace quillo
