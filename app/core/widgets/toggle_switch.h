#pragma once

#include <QCheckBox>

class QPainter;

namespace quillo {

// An on/off switch: its text on the left, a 44 × 24 track on the right, and the whole row takes
// the click. It is a check box underneath, so the keyboard (Space), tests and screen readers
// treat it as one.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT
public:
    static constexpr QSize kTrackSize{44, 24};

    explicit ToggleSwitch(const QString& text = {}, QWidget* parent = nullptr);
    explicit ToggleSwitch(QWidget* parent) : ToggleSwitch(QString(), parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Draws the track and knob in `track`, so that painted lists show the same switch.
    static void paintTrack(QPainter* painter, const QRectF& track, bool on, bool enabled = true);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect trackRect() const;
};

}  // namespace quillo
