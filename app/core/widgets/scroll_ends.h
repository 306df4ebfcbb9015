#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;

namespace quillo {

// The ends of a strip that scrolls sideways: a fade into the strip's ground and a small arrow
// over each end that still hides something, so people see that more lies that way and can get
// to it with the pointer. Lives on the scroll area, over its contents, so the strip's width never
// changes with them. Children are named `name` + "FadeLeft", "FadeRight", "ScrollLeft" and
// "ScrollRight".
class ScrollEnds : public QObject {
    Q_OBJECT
public:
    struct Names {
        QString objectPrefix;
        QString earlier;  // the left arrow's accessible name
        QString later;    // the right arrow's
    };

    ScrollEnds(QScrollArea* scroll, const QColor& ground, const Names& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* fade(Qt::Edge edge, const QColor& ground, const QString& name);
    QPushButton* arrow(Qt::Edge edge, const QString& name, const QString& accessibleName);
    void place();
    // An arrow pressed: the strip moves by most of the visible width.
    void page(int direction);

    QScrollArea* scroll_;
    QLabel* leftFade_;
    QLabel* rightFade_;
    QPushButton* leftArrow_;
    QPushButton* rightArrow_;
};

}  // namespace quillo
