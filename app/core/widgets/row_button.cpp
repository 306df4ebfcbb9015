#include "core/widgets/row_button.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace quillo {

RowButton::RowButton(const QString& text, QAbstractItemView* view,
                     std::function<QRect(const QModelIndex&, const QRect&)> place,
                     std::function<QString(const QModelIndex&)> describe)
    : QPushButton(text, view->viewport()),
      view_(view),
      place_(std::move(place)),
      describe_(std::move(describe)) {
    setAccessibleName(text);
    hide();
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (row_.isValid()) emit pressedOn(row_);
    });
    QAbstractItemModel* model = view->model();
    // The view lays its rows out after the model changes: the button follows once it has.
    connect(model, &QAbstractItemModel::rowsInserted, this, &RowButton::followLater);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowButton::followLater);
    connect(model, &QAbstractItemModel::modelReset, this, &RowButton::followLater);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowButton::followLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &RowButton::followLater);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowButton::follow);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RowButton::follow);
    // From the list, Tab comes to its row's action first.
    QWidget::setTabOrder(view, this);
    followLater();
}

void RowButton::followLater() {
    if (followQueued_) return;
    followQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        followQueued_ = false;
        follow();
    });
}

void RowButton::follow() {
    QAbstractItemModel* model = view_->model();
    QModelIndex target =
        !hasFocus() && hovered_.isValid() ? QModelIndex(hovered_) : view_->currentIndex();
    if (!target.isValid() && model && model->rowCount() > 0) target = model->index(0, 0);
    // Rows span the list, as the painter draws them; the view's own rectangle keeps the width it
    // had when the rows were first measured.
    QRect row = view_->visualRect(target);
    row.setLeft(0);
    row.setWidth(view_->viewport()->width());
    const QRect spot = target.isValid() ? place_(target, row) : QRect();
    if (spot.isEmpty() || !view_->viewport()->rect().intersects(spot)) {
        const bool hadFocus = hasFocus();
        row_ = QPersistentModelIndex();
        hide();
        // The keyboard stays in the list rather than falling out of the screen.
        if (hadFocus) view_->setFocus(Qt::OtherFocusReason);
        return;
    }
    row_ = target;
    setGeometry(spot);
    setAccessibleDescription(describe_(target));
    show();
    raise();
}

bool RowButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseMove:
                hovered_ = view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                follow();
                break;
            case QEvent::Leave:
                hovered_ = QPersistentModelIndex();
                follow();
                break;
            case QEvent::Resize:
                followLater();
                break;
            default:
                break;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void RowButton::keyPressEvent(QKeyEvent* event) {
    QAbstractItemModel* model = view_->model();
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && model &&
        model->rowCount() > 0) {
        const int from = row_.isValid() ? row_.row() : 0;
        const int to =
            std::clamp(from + (event->key() == Qt::Key_Up ? -1 : 1), 0, model->rowCount() - 1);
        const QModelIndex next = model->index(to, 0);
        view_->scrollTo(next);
        view_->setCurrentIndex(next);
        follow();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void RowButton::focusInEvent(QFocusEvent* event) {
    // Reached by Tab: its row becomes the list's current row, where it then stays.
    if (row_.isValid() && view_->currentIndex() != row_) view_->setCurrentIndex(row_);
    QPushButton::focusInEvent(event);
}

}  // namespace quillo
