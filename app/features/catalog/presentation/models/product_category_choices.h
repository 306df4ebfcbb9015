#pragma once

#include "core/database/rows.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QStringList>

namespace quillo {

class CategoryRepository;

// The category names the product dialogs suggest: the active categories as the repository
// orders them, plus any category made from the dialog meanwhile.
class ProductCategoryChoices : public QObject {
    Q_OBJECT
public:
    explicit ProductCategoryChoices(CategoryRepository& repository, QObject* parent = nullptr);

    CategoryRepository& repository() const { return repository_; }
    const QStringList& names() const { return names_; }
    // The names holding the typed text regardless of letter case; all of them for no text.
    QStringList suggestions(const QString& typed) const;

    // A failed read leaves the list empty; the dialog still takes any typed name.
    QCoro::Task<> load();
    // A category made from the dialog joins the names, which are then sorted by character.
    void add(const QString& name);

signals:
    void changed();

private:
    CategoryRepository& repository_;
    QStringList names_;
};

}  // namespace quillo
