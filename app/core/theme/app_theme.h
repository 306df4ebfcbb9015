#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace quillo {

// The one light theme of the application: the root, the start-up failure screen and the
// customer display use it. Widgets pick their variant through dynamic properties that the style
// sheet matches: a QPushButton with "variant" = "filled", "text" or "outlined"; a QFrame with
// "card" = true; a QWidget with "appBar" = true; a QLabel with "role" = "title", "appBarTitle",
// "hint", "error" or "success".
class AppTheme {
public:
    QColor primary;
    QColor primaryContainer;
    QColor error;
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
