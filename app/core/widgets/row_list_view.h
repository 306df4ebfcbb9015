#pragma once

#include <QString>

class QAbstractItemModel;
class QListView;
class QWidget;

namespace quillo {

// A list of painted rows as the screens show them: no selection, smooth scrolling, no frame,
// rows always as wide as the list and never a horizontal scroll bar. The caller adds its
// delegate and anything of its own (uniform heights, hover tracking).
QListView* makeRowListView(const QString& name, const QString& accessibleName,
                           QAbstractItemModel* model, QWidget* parent);

}  // namespace quillo
