#include "core/widgets/row_list_view.h"

#include <QListView>

namespace quillo {

QListView* makeRowListView(const QString& name, const QString& accessibleName,
                           QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QListView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    // Rows always span the list's width, whatever width they were first laid out at.
    view->setResizeMode(QListView::Adjust);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

}  // namespace quillo
