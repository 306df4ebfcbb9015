#pragma once

#include "core/platform/picked_file.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

#include <memory>

namespace quillo {

// An open dialog for one file.
struct OpenFileRequest {
    QString title;
    QString filterName;      // as the dialog lists it, e.g. "Images"
    QStringList extensions;  // without dots, matched regardless of letter case
};

// The system's file dialogs, shown without blocking and without a nested event loop. The
// widgets layer implements it; tests answer with fakes.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or null when the user cancelled.
    virtual QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) = 0;
};

}  // namespace quillo
