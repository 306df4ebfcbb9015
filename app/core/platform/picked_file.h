#pragma once

#include <QByteArray>
#include <QString>

namespace quillo {

// What reading a picked file gave.
struct PickedFileContent {
    enum class Status { Read, Unreadable, TooLarge };
    Status status = Status::Unreadable;
    QByteArray bytes;
};

// A file the user chose in an open dialog. The caller never sees where it lives: it gets the
// name for checking and showing, and the content through a read that refuses oversized files
// before reading them.
class PickedFile {
public:
    virtual ~PickedFile() = default;
    // The file's own name, without any folder.
    virtual QString fileName() const = 0;
    // The whole content when it is at most maxBytes long; TooLarge, without reading, when it is
    // longer. Called off the UI thread.
    virtual PickedFileContent read(qint64 maxBytes) = 0;
};

}  // namespace quillo
