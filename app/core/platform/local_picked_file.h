#pragma once

#include "core/platform/picked_file.h"

namespace quillo {

// A picked file on the local disk. Only regular files are read: a folder, device or pipe reads
// as unreadable, so a pick can never block or stream without end.
class LocalPickedFile final : public PickedFile {
public:
    explicit LocalPickedFile(QString path);
    QString fileName() const override;
    PickedFileContent read(qint64 maxBytes) override;

private:
    QString path_;
};

}  // namespace quillo
