#pragma once

#include <QColor>

namespace quillo::paper_ink {

// The inks of printed pages (report PDFs, shelf labels): black and greys on white paper, with the
// store's teal for headings, whatever the screen shows.
inline const QColor kText(0x00, 0x00, 0x00);
inline const QColor kAccent(0x0F, 0x76, 0x6E);
inline const QColor kGrey(0x61, 0x61, 0x61);
// A shelf label's store name, lighter than a report's grey.
inline const QColor kLabelGrey(0x75, 0x75, 0x75);
inline const QColor kSummaryBackground(0xF5, 0xF5, 0xF5);
inline const QColor kHeaderBackground(0xEE, 0xEE, 0xEE);
inline const QColor kTopRule(0xBD, 0xBD, 0xBD);
inline const QColor kRowRule(0xE0, 0xE0, 0xE0);

}  // namespace quillo::paper_ink
