#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QColor;
class QWidget;

namespace quillo::test {

// What every saved screenshot is held to (the screenshot helper runs these on each state):
// - no visible label, button or chip whose text needs more room than it has, and no text under
//   12 px;
// - no visible message bar over a button that a press would reach, nor, while a dialog is open,
//   on the dialog at all (its edge, its blank body, any text it draws or any of its controls) or
//   nearer to it than the messenger's gap: a top-level window with a dialog open is judged at
//   both till sizes too;
// - every open dialog centred in its window within 2 px and wholly inside it, with its barrier
//   dimming the whole window, checked at the window's own size and at 1280 × 720 and
//   1024 × 600;
// - a window no larger than the size it was asked for: one whose layout needs more grows past
//   the screen, checked at the size the test asked for and at both till sizes;
// - nothing moves when the message bar shows: the bar lies over the page, never pushes it;
// - no visible drop-down whose arrow area is blank (the field would read as a text box);
// - no field (text field, drop-down, spin box) and button with text (not a chip) side by side
//   on one row at different heights;
// - no visible button, check box, tab, group box, label with a buddy, nor any menu entry, whose
//   text holds a single "&": such widgets take it for a shortcut mark and do not show it
//   (literalCaption() of the kit gives the text that shows as written).
// - no dialog title off its icon: the title and its line stand centred on the icon beside them,
//   or start at its top when they are taller, whatever height the dialog has;
// - no dialog title broken after a hyphen or inside a word or number: a wrapped title breaks
//   only at a space ("80mm Thermal Z-" / "Report Preview" is a finding).
// - every text that shows (a label, a button, a check box, a tab, a line edit, a chip, a row a
//   delegate paints) reads on the ground it lands on in the grab: the colour it is drawn in
//   against the colour behind it, 4.5 : 1, or 3 : 1 for text of 24 px, or 19 px bold, and up.
//   Disabled controls and placeholders are exempt; text something else covers is not judged. A
//   top-level window is judged at both till sizes too.
// Each finding is one line naming the control and what is wrong.
QStringList clippedTextFindings(const QWidget& root);
QStringList coveredByBarFindings(QWidget& root);
QStringList dialogPlacementFindings(const QWidget& root);
QStringList blankDropDownFindings(const QWidget& root);
QStringList eatenAmpersandFindings(const QWidget& root);
QStringList unevenRowFindings(const QWidget& root);
QStringList windowSizeFindings(const QWidget& window, QSize asked);
QStringList headingLevelFindings(const QWidget& root);
QStringList brokenTitleFindings(const QWidget& root);
QStringList textContrastFindings(QWidget& root);
// The contrast of two colours as the house rule counts it (WCAG 2), from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// Hides each showing message bar for a moment to see what it displaced.
QStringList barMoveFindings(QWidget& root);
// All of them, the window's size against `asked` where given; a top-level window is also tried
// at both till sizes (its size, and the dialog placement), and put back to its size afterwards.
QStringList lookFindings(QWidget& root, std::optional<QSize> asked = std::nullopt);

// Runs the layouts pending now and those they ask for in turn, as the event loop does before it
// paints, and nothing else. The screenshot helper runs it before it grabs, and the checks after
// they move or resize anything.
void flushLayouts();

// Screenshot states ("<screen>-<state>") that fail a check for a reason the screen's own rework
// will remove, each with that reason. Keep it short: a state listed here that passes fails too.
const QMap<QString, QString>& knownLookExceptions();

}  // namespace quillo::test
