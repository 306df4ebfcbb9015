/*
 * Builds a Qt::Popup frame with one styled push button per entry and deletes itself once closed. A
 * button's click closes the menu first and then runs the entry's callback, which the connection
 * holds after it is moved out of the entry. open sizes the menu, places it under the anchor
 * rectangle with right edges aligned, shows it and focuses the first button.
 */
#include "core/widgets/popup_menu.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

PopupMenu::PopupMenu(QWidget* parent, const QString& accessibleName, QList<Entry> entries)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("popupMenu"));
    setAccessibleName(accessibleName);
    setProperty("popupMenu", true);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    for (Entry& entry : entries) {
        auto* button = new QPushButton(entry.icon, entry.text, this);
        button->setObjectName(entry.name);
        button->setProperty("variant", entry.destructive ? QStringLiteral("menuItemDanger")
                                                         : QStringLiteral("menuItem"));
        // The menu is closed before the callback runs, so a callback that opens a dialog or
        // another menu does so with this one gone; an empty callback does nothing.
        connect(button, &QPushButton::clicked, this, [this, run = std::move(entry.run)] {
            close();
            if (run) run();
        });
        column->addWidget(button);
    }
}

PopupMenu* PopupMenu::open(QWidget* anchor, const QRect& anchorRect, const QString& accessibleName,
                           QList<Entry> entries) {
    auto* menu = new PopupMenu(anchor, accessibleName, std::move(entries));
    menu->adjustSize();
    const QPoint below = anchor->mapToGlobal(anchorRect.bottomRight());
    // QRect::bottomRight is inclusive, hence the +1. An anchor rect of (0,0,100,40) gives (99,39);
    // a 150 px menu spans x -50 to 99, with its top at 43.
    menu->move(below.x() - menu->width() + 1, below.y() + 4);
    menu->show();
    if (auto* first = menu->findChild<QPushButton*>()) first->setFocus(Qt::PopupFocusReason);
    return menu;
}

}  // namespace quillo
