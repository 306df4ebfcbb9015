#pragma once

#include <QPersistentModelIndex>
#include <QPushButton>

#include <functional>

class QAbstractItemView;

namespace quillo {

// A real button over the button that a list of painted rows draws in each row, so that a row's
// action is reached by the keyboard and named on the accessibility bus while the rows stay
// painted: one button for the whole list, never one per row. It stands on the row under the
// pointer, else on the list's current row (the first row while there is none); while it has the
// focus it keeps to the current row, and Up and Down move that row. Over a row without the action
// it hides. The list's model is set before the button is made; its rows span its width.
class RowButton : public QPushButton {
    Q_OBJECT
public:
    // `place` gives the button's rectangle inside a row's rectangle, an empty one where the row
    // has no such action; `describe` says which row it acts on ("Milk 1L, batch LOT-A").
    RowButton(const QString& text, QAbstractItemView* view,
              std::function<QRect(const QModelIndex&, const QRect&)> place,
              std::function<QString(const QModelIndex&)> describe);

    // The row the button stands on; invalid while it is hidden.
    QModelIndex row() const { return row_; }

signals:
    void pressedOn(const QModelIndex& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Moves to the row it belongs on, or hides.
    void follow();
    void followLater();

    QAbstractItemView* view_;
    std::function<QRect(const QModelIndex&, const QRect&)> place_;
    std::function<QString(const QModelIndex&)> describe_;
    QPersistentModelIndex hovered_;
    QPersistentModelIndex row_;
    bool followQueued_ = false;
};

}  // namespace quillo
