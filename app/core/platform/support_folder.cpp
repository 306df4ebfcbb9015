/*
 * Joins the XDG data base with the application folder names; only CreateIfMissing touches the
 * disk.
 */
#include "core/platform/support_folder.h"

#include "core/platform/private_folder.h"
#include "core/platform/user_folders.h"

namespace quillo {

QString supportFolder(SupportFolderMode mode) {
    const QString path =
        applicationFolderIn(xdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")));
    if (mode == SupportFolderMode::CreateIfMissing) createPrivateFolder(path);
    return path;
}

}  // namespace quillo
