#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace quillo::test {

// A D-Bus session bus of the test's own (dbus-daemon), so that desktop services can be faked
// without touching the machine's session. The daemon ends with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon could not be started.
    QString address() const { return address_; }
    // A connection of the test process to the bus, under its own name.
    QDBusConnection connect(const QString& connectionName) const;

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace quillo::test
