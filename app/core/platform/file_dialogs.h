#pragma once

#include "core/platform/picked_file.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillo {

// An open dialog for one file.
struct OpenFileRequest {
    QString title;
    QString filterName;      // as the dialog lists it, e.g. "Images"
    QStringList extensions;  // without dots, matched regardless of letter case
};

// A save dialog: where to write a new file (an export, a report, a template).
struct SaveFileRequest {
    QString title;
    QString proposedName;    // the file name offered, e.g. "products_template.xlsx"
    QString filterName;      // as the dialog lists it, e.g. "Excel workbooks"
    QStringList extensions;  // without dots; the first is added when the person typed none
};

// A folder choice (where automatic backups go).
struct FolderRequest {
    QString title;
    QString startFolder;  // empty: the dialog's own choice
};

// The system's file dialogs, shown without blocking and without a nested event loop. The
// widgets layer implements it; tests answer with fakes.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or null when the user cancelled.
    virtual QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) = 0;
    // The chosen file's full path, or none when the user cancelled: for files that are too large
    // to read whole and are handed on by path (a backup to verify and restore).
    virtual QCoro::Task<std::optional<QString>> openFilePath(OpenFileRequest request) = 0;
    // The full path of the file to write, or none when the user cancelled. Nothing is written.
    virtual QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) = 0;
    // The chosen folder's full path, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(FolderRequest request) = 0;
};

}  // namespace quillo
