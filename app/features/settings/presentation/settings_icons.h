#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace quillo {

// The line icons of the settings screen: its title, tabs and section headers, and the logo
// pictures a store can choose.
class SettingsIcons {
public:
    // The picture of a stored logo value; any value without a tile of its own, "storefront"
    // included, gives the storefront.
    static QIcon logo(const QString& value, const QColor& colour);
    static QIcon percent(const QColor& colour);
    static QIcon receipt(const QColor& colour);
    static QIcon checklist(const QColor& colour);
    static QIcon monitor(const QColor& colour);
    static QIcon speaker(const QColor& colour);
    static QIcon restart(const QColor& colour);
    static QIcon save(const QColor& colour);
    static QIcon clock(const QColor& colour);
    static QIcon coins(const QColor& colour);
};

}  // namespace quillo
