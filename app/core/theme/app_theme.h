#pragma once

#include "core/theme/tone.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace quillo {

// The one light theme of the application: the root, the start-up failure screen and the
// customer display use it. Widgets pick their variant through dynamic properties that the style
// sheet matches: a QPushButton with "variant" = "filled", "success", "text", "outlined", "tonal",
// "destructive", "icon", "menuItem" or "menuItemDanger" (entries of a popup menu), "fab" = true
// beside its variant (a page's floating action, a pill that stands over the content), "navItem" (an
// entry of the store hub's list; "active" = true marks the screen it was opened from), "barArrow"
// (a small arrow at an end of a strip that scrolls sideways), "chip" = true (checked when selected)
// or "pinKey" = true; a QFrame with "card" = true or "popupMenu" = true; a QWidget with "appBar" =
// true or "listHeader" = true (column captions over a list); a QListView with "plain" = true
// (inside a card, no frame of its own) or "cards" = true (rows drawn as cards on the page's ground,
// no frame); a QLabel with "role" = "title", "appBarTitle", "dialogTitle", "section" (a heading
// inside a dialog or card, smaller than its title), "fieldLabel" (the caption over a field),
// "fieldNote" (a lighter note beside a caption), "body", "hint" (secondary text: descriptions,
// subtitles, notes), "error", "errorNote" or "successNote" (the text of a QFrame with "tone" =
// "error" or "success": a box tinted with its message's colour), "errorBox" (a refusal at the top
// of a form), "success", "warning", "prefix" (a field's unit), "columnHeader", "state" (a list's
// empty or failed text), "navTitle" (a hub entry's title), "keyCap" (a keyboard key) or "subject"
// (what an approval is for); a QFrame with "statusBox" = "success", "warning" or "error" (a tinted
// box whose labels take the kind's dark ink); a QPlainTextEdit with "paper" = true (a printout's
// preview).
class AppTheme {
public:
    // The outer height of a text field, drop-down or spin box, equal to a button's (its 36 px
    // least height and 1 px border, on the filled variants a transparent one above and below), so
    // that a field and the button beside it line up.
    static constexpr int kControlHeight = 38;

    // Text and the ground it sits on, for things drawn outside the style sheet (message bars).
    struct Ink {
        QColor text;
        QColor ground;
    };

    QColor primary;
    QColor primaryContainer;
    QColor error;
    // The pale red ground of an error box.
    QColor errorContainer;
    // Amber: warning bars, badges and the approval accent; too light for text on white.
    QColor warning;
    // Amber dark enough for text on a light ground.
    QColor warningText;
    // Orange dark enough for text on white: a batch within a month of its expiry date.
    QColor critical;
    // Green dark enough for text on white and for white text on it.
    QColor success;
    // Blue: information, such as goods on the road or a customer event among sync chips.
    QColor info;
    QColor text;
    // Labels, descriptions, subtitles and notes: at least 4.5 : 1 on every light ground.
    QColor secondaryText;
    QColor background;
    QColor surface;
    QColor border;
    // Placeholders and disabled text only: too pale for anything a person must read.
    QColor hint;
    // The track of a switch that is off, and the handle of a scroll bar.
    QColor switchOff;
    // Text and icons on a filled colour: a filled button, a message bar, a selected tile.
    QColor onFill;
    // The veil laid over a screen behind a dialog, the near-opaque one over a locked till, and the
    // soft shadow under a paper preview.
    QColor scrim;
    QColor lockScrim;
    QColor shadow;
    int cardRadius;

    static const AppTheme& lightTheme();

    QPalette palette() const;
    QString styleSheet() const;
    // Text that carries a tone on a light ground (a figure, a status word, a line of a list).
    QColor textInk(Tone tone) const;
    // A solid mark of a tone (a message bar, a dot, a stripe) and the text drawn on it.
    Ink barInk(Tone tone) const;
    // A status box (ready, still short, over): dark text on a pale tint of the tone's colour, so
    // the state reads at a glance and the text stays easy to read.
    Ink boxInk(Tone tone) const;
    // A small badge or pill: the tone's text on a paler ground of its colour. The expiry states
    // each keep their own colour, so a batch's state reads without its word.
    Ink badgeInk(Tone tone) const;
    // Sets the palette, the style sheet and the kit's control style on a top-level screen.
    void applyTo(QWidget* root) const;
};

}  // namespace quillo
