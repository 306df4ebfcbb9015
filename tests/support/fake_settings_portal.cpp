/*
 * Serves the settings portal's Read over D-Bus from one stored color-scheme value, and sends
 * SettingChanged signals on the bus given to publishOn.
 */
#include "support/fake_settings_portal.h"

#include <QDBusMessage>

namespace quillo::test {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
}  // namespace

// The bus is kept for later signals; with &&, the service name is requested only once the object
// is registered.
bool FakeSettingsPortal::publishOn(QDBusConnection bus) {
    bus_ = bus;
    return bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// The value is stored before the signal, so a Read it prompts sees the new value.
void FakeSettingsPortal::announceColorScheme(uint value) {
    colorScheme_ = value;
    emitSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                       value);
}

void FakeSettingsPortal::announceOther(const QString& nameSpace, const QString& key, uint value) {
    emitSettingChanged(nameSpace, key, value);
}

QDBusVariant FakeSettingsPortal::Read(const QString& nameSpace, const QString& key) {
    // Every call counts, failed ones included.
    ++readCount_;
    if (nameSpace != QLatin1String("org.freedesktop.appearance") ||
        key != QLatin1String("color-scheme") || !colorScheme_) {
        // After an error reply, the value returned is not sent.
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    // The deprecated Read answers with the value wrapped in one more variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*colorScheme_)));
}

void FakeSettingsPortal::emitSettingChanged(const QString& nameSpace, const QString& key,
                                            uint value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    // Needs publishOn first, or no bus is set.
    bus_->send(signal);
}

}  // namespace quillo::test
