#pragma once

#include <QString>

namespace quillo {

// The user's home folder: $HOME, else the passwd entry (services may run without HOME).
QString homeFolder();

// An XDG base folder: the variable's value when it is an absolute path (relative values are
// invalid and ignored), else the home folder joined with `underHome` (".local/share").
QString xdgBaseFolder(const char* variable, const QString& underHome);

// `base` / company name / product name of the program's version block.
QString applicationFolderIn(const QString& base);

}  // namespace quillo
