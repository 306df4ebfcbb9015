#pragma once

#include "core/backup/backup_summary.h"

#include <QFuture>
#include <QString>

namespace quillo {

class DialogHost;

// "Restore and replace current store data?": the verified backup's store, file, date and counts,
// the warning, and a field in which staff type RESTORE before "Prepare restore" can be pressed.
// Only the dialog's buttons close it. Private to the settings screen's backup panel.
class RestoreConfirmation {
public:
    // True only when staff typed the word and pressed "Prepare restore". With no host there is
    // nobody to ask: the answer is false.
    static QFuture<bool> show(DialogHost* host, const BackupSummary& summary,
                              const QString& fileName);
};

}  // namespace quillo
