#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace quillo::test {

// The freedesktop settings portal as far as the host reads it: color-scheme under
// org.freedesktop.appearance, answered like current portals (a value wrapped in a variant).
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Registers org.freedesktop.portal.Desktop on the bus; false when that fails.
    bool publishOn(QDBusConnection bus);

    // None makes Read fail as a portal does for an unknown setting.
    void setColorScheme(std::optional<uint> value) { colorScheme_ = value; }
    // Changes the value and announces it with SettingChanged.
    void announceColorScheme(uint value);
    // Announces a setting the host does not follow.
    void announceOther(const QString& nameSpace, const QString& key, uint value);

    int readCount() const { return readCount_; }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key);

private:
    void emitSettingChanged(const QString& nameSpace, const QString& key, uint value);

    std::optional<QDBusConnection> bus_;
    std::optional<uint> colorScheme_;
    int readCount_ = 0;
};

}  // namespace quillo::test
