#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace quillo {

// The one light theme of the application: the root, the start-up failure screen and the
// customer display use it. Widgets pick their variant through dynamic properties that the style
// sheet matches: a QPushButton with "variant" = "filled", "success", "text", "outlined",
// "destructive" or "icon", "chip" = true (checked when selected) or "pinKey" = true; a QFrame with
// "card" = true; a QWidget with "appBar" = true; a QLabel with "role" = "title", "appBarTitle",
// "dialogTitle", "body", "hint", "error", "errorBox" (a refusal at the top of a form), "success",
// "prefix" (a field's unit) or "state" (a list's empty or failed text); a QPlainTextEdit with
// "paper" = true (a printout's preview).
class AppTheme {
public:
    QColor primary;
    QColor primaryContainer;
    QColor error;
    // The pale red ground of an error box.
    QColor errorContainer;
    // Amber: warning bars and the approval accent.
    QColor warning;
    QColor success;
    // Blue: information, such as goods on the road.
    QColor info;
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
