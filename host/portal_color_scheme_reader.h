#pragma once

#include "color_scheme_reader.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

class QDBusPendingCallWatcher;

namespace quillo::host {

// Reads org.freedesktop.appearance color-scheme from the freedesktop settings portal and
// follows its SettingChanged announcements.
class PortalColorSchemeReader : public ColorSchemeReader {
    Q_OBJECT

public:
    explicit PortalColorSchemeReader(QDBusConnection bus = QDBusConnection::sessionBus(),
                                     QObject* parent = nullptr);

    void requestScheme() override;

    // The portal's value, which older portals wrap in a second variant: 1 prefers dark, any
    // other number light; anything that is not a number cannot be read.
    static std::optional<ColorScheme> schemeFromPortalValue(const QVariant& value);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void onReadFinished(QDBusPendingCallWatcher* watcher);

    QDBusConnection bus_;
    bool subscribed_ = false;
};

}  // namespace quillo::host
