#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quillo::test {

// A private throwaway folder, removed when the test ends.
class TempFolder {
public:
    TempFolder() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace quillo::test
