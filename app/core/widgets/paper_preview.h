#pragma once

#include <QPlainTextEdit>

namespace quillo {

// A printout shown as its paper reads (a credit note, a waybill, a Z report): the printed lines
// in a fixed-width font on the paper's ground, lines the printer centres standing centred (the
// text comes padded, as `Latin1LineWriter::previewText` gives it), scroll bars inside its frame.
// It is read, never typed in: no caret shows.
class PaperPreview : public QPlainTextEdit {
    Q_OBJECT
public:
    PaperPreview(const QString& name, const QString& accessibleName, QWidget* parent);

    // Replaces the printout; the same text again leaves the scroll position alone.
    void setPaper(const QString& text);
    // As wide as `columns` characters of the paper and the frame.
    void fitColumns(int columns);
};

}  // namespace quillo
