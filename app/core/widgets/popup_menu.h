#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

namespace quillo {

// A small menu that drops from a button: real buttons, so each entry has its accessible name and
// keyboard focus, in the theme's look (a destructive entry in red). It closes on a click outside,
// Escape or a choice; a choice runs after it has closed.
class PopupMenu : public QFrame {
    Q_OBJECT
public:
    struct Entry {
        // The entry's objectName, for tests.
        QString name = {};
        QString text = {};
        std::function<void()> run = {};
        QIcon icon = {};
        bool destructive = false;
    };

    // Opens under `anchor`, right edges aligned, and returns at once.
    static PopupMenu* open(QWidget* anchor, const QRect& anchorRect, const QString& accessibleName,
                           QList<Entry> entries);

private:
    PopupMenu(QWidget* parent, const QString& accessibleName, QList<Entry> entries);
};

}  // namespace quillo
