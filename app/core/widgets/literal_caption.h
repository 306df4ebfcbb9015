#pragma once

#include <QString>

namespace quillo {

// Buttons, check boxes, radio buttons, tabs, group boxes, menu entries and labels with a buddy
// read a single "&" as the mark of a shortcut letter and do not show it. The till marks no
// shortcut letters: every text such a widget is given is meant as written ("Toiletries &
// Personal Care", "Print Test Page & Open Drawer").

// The text to give such a widget so that it shows `text` as written.
QString literalCaption(const QString& text);

// What such a widget shows for the text it was given: "&&" is one "&", a single "&" vanishes.
QString shownCaption(const QString& text);

}  // namespace quillo
