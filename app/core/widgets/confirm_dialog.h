#pragma once

#include "core/domain/message_kind.h"

#include <QFuture>
#include <QString>

class QColor;
class QIcon;

namespace quillo {

class DialogHost;

// The one confirmation of the application: a title, a text and two buttons, shown through the
// dialog host. The confirm button is the default (Enter); Escape, the cancel button and a click
// outside all answer false.
class ConfirmDialog {
public:
    // True only when the person pressed the confirm button. A destructive confirmation shows its
    // button in the error colour and a bin on a red tint in its heading; any other a warning
    // sign on amber. A screen may name its own icon and meaning (Default keeps the one the
    // destructive flag gives). With no host there is nobody to ask: the answer is false.
    static QFuture<bool> show(DialogHost* host, const QString& title, const QString& text,
                              const QString& confirmLabel,
                              const QString& cancelLabel = QStringLiteral("Cancel"),
                              bool destructive = false, QIcon (*icon)(const QColor&) = nullptr,
                              MessageKind meaning = MessageKind::Default);
};

}  // namespace quillo
