#pragma once

#include "core/theme/tone.h"

#include <QFrame>

class QColor;
class QIcon;
class QLabel;

namespace quillo {

// One key figure of a screen as a card: a caption, a large value in the ink of what it means, and
// an optional note under it. A small line icon may stand at the caption's right end, and a mark
// (a tick, a warning) beside the value. Its caption, value and note are named after the card:
// name + "Caption", "Value", "Note"; the card reads as caption and value.
class FigureCard : public QFrame {
    Q_OBJECT
public:
    explicit FigureCard(const QString& name, const QString& caption = {},
                        QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setValue(const QString& value, Tone tone = Tone::neutral);
    // Hidden while empty.
    void setNote(const QString& note, Tone tone = Tone::muted);
    // The picture of the figure, at the caption's right end, in the tone's ink.
    void setIcon(QIcon (*icon)(const QColor&), Tone tone);
    // A mark beside the value in the value's ink; none hides it.
    void setValueMark(QIcon (*icon)(const QColor&));
    // A figure that matters most of its row, in a larger value.
    void setEmphasised(bool emphasised);
    // A card that sets something when pressed (a filter): the pointer shows it, `pressed` says it.
    void setPressable(bool pressable);

    QString caption() const;
    QString value() const;
    QString note() const;
    QLabel* valueLabel() const { return value_; }

signals:
    void pressed();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateName();
    void paintMark();

    QLabel* caption_;
    QLabel* icon_;
    QLabel* value_;
    QLabel* mark_;
    QLabel* note_;
    Tone tone_ = Tone::neutral;
    QIcon (*markIcon_)(const QColor&) = nullptr;
    bool pressable_ = false;
};

}  // namespace quillo
