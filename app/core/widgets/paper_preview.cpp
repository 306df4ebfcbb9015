#include "core/widgets/paper_preview.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace quillo {

PaperPreview::PaperPreview(const QString& name, const QString& accessibleName, QWidget* parent)
    : QPlainTextEdit(parent) {
    setObjectName(name);
    setAccessibleName(accessibleName);
    setProperty("paper", true);
    setReadOnly(true);
    // Selectable with the pointer only: keyboard selection would show a caret on the paper.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    setFont(mono);
}

void PaperPreview::setPaper(const QString& text) {
    if (toPlainText() != text) setPlainText(text);
}

void PaperPreview::fitColumns(int columns) {
    ensurePolished();
    const int text = fontMetrics().horizontalAdvance(QString(columns, QLatin1Char('M')));
    const int frame = 2 * frameWidth() + contentsMargins().left() + contentsMargins().right() +
                      2 * int(document()->documentMargin()) +
                      verticalScrollBar()->sizeHint().width();
    // With room for the style's padding, which is known only once the preview is shown.
    setMinimumWidth(text + frame + 24);
}

}  // namespace quillo
