#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

namespace quillo {

// Protects small secrets at rest for the current user of this computer (the operating system's
// data protection on Windows, a per-user key file elsewhere).
class DataProtection {
public:
    virtual ~DataProtection() = default;

    // The protected form of `plain`. Throws StateError when protection is unavailable; callers
    // then store nothing rather than the secret in the clear.
    virtual QByteArray protect(const QByteArray& plain) const = 0;
    // The secret back; nullopt when `sealed` was not protected for this user or was altered.
    virtual std::optional<QByteArray> unprotect(const QByteArray& sealed) const = 0;
};

// The protection of the platform the program runs on.
std::unique_ptr<DataProtection> makePlatformDataProtection();

}  // namespace quillo
