#pragma once

#include "core/domain/message_kind.h"
#include "core/theme/tone.h"

#include <QString>
#include <QStringList>
#include <Qt>

class QBoxLayout;
class QColor;
class QFrame;
class QIcon;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quillo {

// The small pieces the screens build their cards and form dialogs from, so that every dialog
// has the same heading, captions, fields and button row.
namespace form_parts {

// A plain-text label; an empty role leaves the theme's default look.
QLabel* label(const QString& text, const QString& role, QWidget* parent);
// An icon standing on its own (an empty state's picture), centred in the room it is given.
QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent);
// A button with its objectName and the theme's variant ("primary", "text", ...).
QPushButton* button(const QString& text, const QString& name, const QString& variant,
                    QWidget* parent);

// A field's caption, tied to the field for screen readers and its shortcut letter; every form
// labels its fields with it, so captions read alike on every screen.
QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent);
// A caption over something that is not one field (a group of switches, a row of choices).
QLabel* fieldLabel(const QString& text, QWidget* parent);
// A heading inside a dialog or card, between the dialog's title and its field captions.
QLabel* sectionHeading(const QString& text, QWidget* parent);

// A dialog card of a fixed width opened by `dialogHeading`; `column` receives the card's layout.
struct DialogHeading;
QFrame* dialogCard(const QString& name, const QString& title, int width, QVBoxLayout** column,
                   QIcon (*icon)(const QColor&), MessageKind meaning,
                   DialogHeading* heading = nullptr);

// The text with its hyphenated words ("Z-Report", "PO-MM7IRHC0") held together, so a wrapped
// heading breaks only between words; `dialogHeading` does it to its title, and a dialog that
// writes its title later does it too.
QString keepWordsWhole(const QString& text);

// Items of one line ("Unit Price: ₦10.75", "Orig Qty: 2") joined by " · ", each held whole: a
// wrapped line breaks only after a dot, never inside an item, between a label and its value, or
// before the dot.
QString keepItemsWhole(const QStringList& items);

// The top row of a dialog: its icon on a round tint of the meaning's colour, the title with a
// line under it (hidden while `subtitle` is empty), and an icon-only close button at the right,
// named "Close " + the title, which dismisses the dialog the host shows.
// `icon` is a line icon of the kit (`LineIcons::truck`); the row is added to `column`.
struct DialogHeading {
    // The row itself, for a figure that belongs beside the title (left of the close button).
    QHBoxLayout* row;
    QLabel* badge;
    QLabel* title;
    QLabel* subtitle;
    QPushButton* close;
};
DialogHeading dialogHeading(QWidget* dialog, QBoxLayout* column, QIcon (*icon)(const QColor&),
                            MessageKind meaning, const QString& title, const QString& subtitle);

// A caption over a line edit, added to `column`; the caption is also the edit's accessible name.
QLineEdit* field(QWidget* parent, QVBoxLayout* column, const QString& name, const QString& caption,
                 const QString& text = {}, Qt::InputMethodHints hints = Qt::ImhNone);

// Sets a property the style sheet matches ("variant", "role", "tone") and has the widget and
// everything inside it drawn again by the sheet; nothing happens when it already has that value.
void restyle(QWidget* widget, const char* property, const QString& value);

// Has the theme draw a label's text in a tone's ink.
void setInk(QLabel* label, Tone tone);

// Cancel left of the dialog's own action, both on the right of the bottom row; a dialog that only
// tells something passes no cancel.
QHBoxLayout* actionRow(QPushButton* cancel, QPushButton* confirm);
// The same row with a mark of work in progress (a spinner) just left of the action.
QHBoxLayout* actionRow(QPushButton* cancel, QWidget* busy, QPushButton* confirm);

}  // namespace form_parts

}  // namespace quillo
