#pragma once

#include "core/platform/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quillo {

// File dialogs as window-modal QFileDialogs opened with open(): the event loop keeps running
// and the result arrives when the user closes the dialog. Without a parent they open over the
// active window.
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent);
    QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) override;
    QCoro::Task<std::optional<QString>> openFilePath(OpenFileRequest request) override;
    QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) override;
    QCoro::Task<std::optional<QString>> chooseFolder(FolderRequest request) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace quillo
