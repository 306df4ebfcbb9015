#pragma once

#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>

namespace quillo::test {

// The lines a word-wrapped label shows its plain text in at `width` (its own width when none is
// given), laid out as the label lays it out, with the no-break spaces read as spaces.
inline QStringList wrappedLines(const QLabel* label, int width = -1) {
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    if (width < 0) width = label->contentsRect().width() - 2 * label->margin();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines << text.mid(line.textStart(), line.textLength())
                     .replace(QChar(0x00A0), QLatin1Char(' '))
                     .remove(QChar(0x2060))
                     .trimmed();
    }
    return lines;
}

// Whether each line holds only whole items of a line joined by " · ", a dot ending all but the
// last: no break between a label and its value, inside a name or before a dot.
inline bool holdsWholeItems(const QStringList& lines, const QStringList& items) {
    for (const QString& line : lines)
        for (const QString& item :
             QString(line).remove(QRegularExpression(QStringLiteral(" ·$"))).split(" · "))
            if (!items.contains(item)) return false;
    return true;
}

}  // namespace quillo::test
