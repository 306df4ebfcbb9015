#pragma once

#include "core/platform/data_protection.h"

#include <QString>

#include <array>
#include <mutex>

namespace quillo {

// Authenticated secret-key encryption (libsodium crypto_secretbox) under a random 32-byte key kept
// in a per-user key file. The key file lives in the user's configuration folder, outside the
// application-support folder, so backups and restores never carry it to another machine.
// Sealed form: the 24-byte nonce followed by the box (MAC and ciphertext).
class SodiumDataProtection final : public DataProtection {
public:
    explicit SodiumDataProtection(QString keyFilePath);
    ~SodiumDataProtection() override;

    // $XDG_CONFIG_HOME (default ~/.config) / company name / product name / "device.key".
    static QString defaultKeyFilePath();

    QByteArray protect(const QByteArray& plain) const override;
    std::optional<QByteArray> unprotect(const QByteArray& sealed) const override;

    const QString& keyFilePath() const { return keyFilePath_; }

private:
    enum class KeyUse { Read, ReadOrCreate };
    // Loads the key once; creates the key file only when sealing needs it.
    bool loadKey(KeyUse use) const;

    QString keyFilePath_;
    mutable std::mutex mutex_;
    mutable std::array<unsigned char, 32> key_{};
    mutable bool keyLoaded_ = false;
};

}  // namespace quillo
