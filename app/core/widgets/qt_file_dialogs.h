#pragma once

#include "core/platform/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quillo {

// File dialogs as window-modal QFileDialogs opened with open(): the event loop keeps running
// and the result arrives when the user closes the dialog.
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent);
    QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace quillo
