#pragma once

#include <QFuture>
#include <QIcon>
#include <QString>

namespace quillo {

class DialogHost;

// The one confirmation of the application: a title, a text and two buttons, shown through the
// dialog host. The confirm button is the default (Enter); Escape, the cancel button and a click
// outside all answer false.
class ConfirmDialog {
public:
    // True only when the person pressed the confirm button. A destructive confirmation shows its
    // button in the error colour. An icon, when given, stands before the title. With no host
    // there is nobody to ask: the answer is false.
    static QFuture<bool> show(DialogHost* host, const QString& title, const QString& text,
                              const QString& confirmLabel,
                              const QString& cancelLabel = QStringLiteral("Cancel"),
                              bool destructive = false, const QIcon& icon = {});
};

}  // namespace quillo
