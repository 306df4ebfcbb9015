#pragma once

#include <QObject>

namespace quillo {

// A started customer display process as the host sees it: it can be killed and it tells when it
// has ended. Tests stand in for the real process.
class CustomerDisplayProcess : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void kill() = 0;
    virtual qint64 processId() const = 0;

signals:
    // Once, when the process has ended; normalExit is false when it was killed or crashed.
    void exited(int exitCode, bool normalExit);
};

}  // namespace quillo
