/*
 * Reads the colour scheme from the freedesktop settings portal over D-Bus and emits it as
 * schemeRead. requestScheme subscribes once to SettingChanged, then sends an asynchronous Read
 * whose reply reaches onReadFinished; later changes reach onSettingChanged. Both pass the value
 * through schemeFromPortalValue and stay silent when it cannot be read, so the frame keeps its
 * last scheme.
 */
#include "portal_color_scheme_reader.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace quillo::host {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kPreferDark = 1;

// Only the integer types listed count. Bool, floating-point and string values fall through to
// false and so read as unknown.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

}  // namespace

PortalColorSchemeReader::PortalColorSchemeReader(QDBusConnection bus, QObject* parent)
    : ColorSchemeReader(parent), bus_(std::move(bus)) {}

void PortalColorSchemeReader::requestScheme() {
    if (!bus_.isConnected()) return;
    // subscribed_ stays false when connect fails, so each later request tries to subscribe again.
    if (!subscribed_) {
        // The slot is matched by its signature's type names, which must be known by then.
        qRegisterMetaType<QDBusVariant>();
        // Subscribed before the read, so that a change made while it is answered is not missed.
        subscribed_ = bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"),
                                   this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    // Asynchronous: a desktop whose portal is slow to start must not hold up the window.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &PortalColorSchemeReader::onReadFinished);
}

std::optional<ColorScheme> PortalColorSchemeReader::schemeFromPortalValue(const QVariant& value) {
    QVariant inner = value;
    // Unwraps any number of nested QDBusVariant layers, not only the one that older portals add.
    while (inner.typeId() == qMetaTypeId<QDBusVariant>())
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    if (!isInteger(inner)) return std::nullopt;
    // For example, 1 gives Dark, while 0 or 2 gives Light.
    return inner.toLongLong() == kPreferDark ? ColorScheme::Dark : ColorScheme::Light;
}

void PortalColorSchemeReader::onSettingChanged(const QString& nameSpace, const QString& key,
                                               const QDBusVariant& value) {
    // The portal announces every setting on this signal. Only the appearance colour-scheme key is
    // of interest here.
    if (nameSpace != kNamespace || key != kKey) return;
    if (const auto scheme = schemeFromPortalValue(value.variant())) emit schemeRead(*scheme);
}

void PortalColorSchemeReader::onReadFinished(QDBusPendingCallWatcher* watcher) {
    // deleteLater rather than delete, because the watcher is still emitting the finished signal
    // that called this slot.
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    // Error replies, such as a portal that lacks the key or no portal at all, produce no emission.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    if (const auto scheme = schemeFromPortalValue(reply.arguments().constFirst()))
        emit schemeRead(*scheme);
}

}  // namespace quillo::host
