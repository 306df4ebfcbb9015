#pragma once

#include "core/domain/message_kind.h"

#include <QFrame>

class QColor;
class QIcon;
class QLabel;

namespace quillo {

// A message that stands inside a page or dialog (a refusal, a warning, a success): the theme's
// pale tint of its kind, the kind's icon and the text in dark ink. Hidden while there is nothing to
// say. The text label carries the name given, the box that name + "Box".
class NoticeBox : public QFrame {
    Q_OBJECT
public:
    explicit NoticeBox(const QString& name, QWidget* parent = nullptr);

    // Error, Warning or Success (any other kind reads as a warning). An empty text hides the box.
    void setNotice(MessageKind kind, const QString& text);
    // As setNotice, with a picture of the state in place of the kind's own (a clock for waiting).
    void setNotice(MessageKind kind, const QString& text, QIcon (*icon)(const QColor&));
    void clear();

    MessageKind kind() const { return kind_; }
    QString text() const;
    QLabel* textLabel() const { return text_; }
    // A figure that belongs to the message (an amount), kept at the box's right end.
    void addTrailing(QWidget* widget);

private:
    QLabel* icon_;
    QLabel* text_;
    MessageKind kind_ = MessageKind::Error;
    QIcon (*shownIcon_)(const QColor&) = nullptr;
};

}  // namespace quillo
