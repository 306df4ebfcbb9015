#pragma once

#include "shell/shortcut_hint.h"

#include <QFrame>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quillo {

class HintChip;

// The selling screen's bottom strip: a keyboard icon and one chip per shortcut hint, scrolling
// sideways when the chips do not fit the width.
class ShortcutBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    explicit ShortcutBar(QWidget* parent = nullptr);

    // The screen hands over the hints on every refresh: chips are made anew only when the keys
    // or labels change; otherwise each chip just takes its action and enabled state.
    void setHints(const std::vector<ShortcutHint>& hints);
    const std::vector<HintChip*>& chips() const { return chips_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* scroll_;
    QHBoxLayout* row_;
    std::vector<HintChip*> chips_;
};

}  // namespace quillo
