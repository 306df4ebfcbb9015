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
    // A folder: where files go.
    static QIcon folder(const QColor& colour);
    // A magnifying glass: look something up.
    static QIcon search(const QColor& colour);
    // An open eye: a preview.
    static QIcon eye(const QColor& colour);
    // A stack of discs: the store's database.
    static QIcon database(const QColor& colour);
    // An arrow down into a tray: a backup file written.
    static QIcon backup(const QColor& colour);
    // A turning arrow around clock hands: an earlier state brought back.
    static QIcon restore(const QColor& colour);
    static QIcon save(const QColor& colour);
    static QIcon clock(const QColor& colour);
    static QIcon coins(const QColor& colour);
};

}  // namespace quillo
