#pragma once

#include <QString>

class QFrame;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quillo {

// What the purchasing screen's dialogs share, so that they look alike.
namespace purchasing_dialog_parts {

constexpr int kDialogWidth = 560;

// A white framed list of order lines, scrolling once it is taller than the room it gets;
// `rows` receives the layout the lines go in.
QScrollArea* lineList(const QString& name, QWidget* parent, QVBoxLayout** rows);

// A new line at the end of `rows`, padded, with a rule between it and the line before it.
QFrame* addLine(QVBoxLayout* rows, const QString& name);

// Deletes every line of `rows` (and the rules between them).
void clearLines(QVBoxLayout* rows);

}  // namespace purchasing_dialog_parts

}  // namespace quillo
