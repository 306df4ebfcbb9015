#pragma once

#include "support/temp_folder.h"

#include <QProcessEnvironment>

namespace quillo::test {

// A home folder, with the per-user settings, cache and state folders under it, of a child
// program's own: a till started by a test never reads or writes the developer's. The folders go
// with the object.
class PrivateHome {
public:
    void pinIn(QProcessEnvironment& env) const {
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.file(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.file(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home_.file(QStringLiteral(".local/state")));
    }

private:
    TempFolder home_;
};

}  // namespace quillo::test
