#pragma once

#include "core/platform/data_protection.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

namespace quillo {

// Windows data protection (DPAPI) for the current user.
class WindowsDataProtection final : public DataProtection {
public:
    QByteArray protect(const QByteArray& plain) const override;
    std::optional<QByteArray> unprotect(const QByteArray& sealed) const override;
};

}  // namespace quillo

#endif
