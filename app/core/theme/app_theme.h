#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace quillo {

// The one light theme of the application: the root, the start-up failure screen and the
// customer display use it. Widgets pick their variant through dynamic properties that the style
// sheet matches: a QPushButton with "variant" = "filled", "success", "text", "outlined", "tonal",
// "destructive", "icon", "menuItem" or "menuItemDanger" (entries of a popup menu), "chip" = true
// (checked when selected) or "pinKey" = true; a QFrame with "card" = true or "popupMenu" = true; a
// QWidget with "appBar" = true or "listHeader" = true (column captions over a list); a QListView
// with "plain" = true (inside a card, no frame of its own); a QLabel with "role" = "title",
// "appBarTitle", "dialogTitle", "body", "hint", "error", "success", "prefix" (a field's unit),
// "columnHeader" or "state" (a list's empty or failed text).
class AppTheme {
public:
    QColor primary;
    QColor primaryContainer;
    QColor error;
    // Amber: warning bars and the approval accent.
    QColor warning;
    QColor success;
    QColor text;
    QColor background;
    QColor surface;
    QColor border;
    QColor hint;
    int cardRadius;

    static const AppTheme& lightTheme();

    QPalette palette() const;
    QString styleSheet() const;
    // Sets the palette, the style sheet and the font on a top-level screen.
    void applyTo(QWidget* root) const;
};

}  // namespace quillo
