#pragma once

#include "support/temp_folder.h"

#include <QByteArray>
#include <QtGlobal>

namespace quillo::test {

// A system temporary folder of the test's own for as long as the object lives (TMPDIR points
// into it): backups take their snapshots there, so folder checks never see another test
// process's, and nothing a failed test leaves behind outlives it.
class PrivateSystemTemp {
public:
    PrivateSystemTemp() : saved_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder_.path().toLocal8Bit());
    }
    ~PrivateSystemTemp() {
        if (saved_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved_);
    }
    PrivateSystemTemp(const PrivateSystemTemp&) = delete;
    PrivateSystemTemp& operator=(const PrivateSystemTemp&) = delete;

    QString path() const { return folder_.path(); }
    QString file(const QString& name) const { return folder_.file(name); }

private:
    TempFolder folder_;
    QByteArray saved_;
};

}  // namespace quillo::test
