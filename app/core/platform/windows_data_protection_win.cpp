/*
 * Seals and opens bytes with the Windows data protection API for the current user, with any prompt
 * forbidden. Each result is copied into a QByteArray, then the buffer the system allocated is
 * wiped and freed.
 */
#include "core/platform/windows_data_protection.h"

#ifdef Q_OS_WIN

#include "core/domain/errors.h"

#include <dpapi.h>
#include <windows.h>

#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif

namespace quillo {
namespace {

DATA_BLOB blobOf(const QByteArray& bytes) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    // The const_cast only fits DATA_BLOB's non-const pointer; the blob is passed as the calls'
    // input.
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()));
    return blob;
}

// Copies first, then zeroes and frees with LocalFree; the blob's pointer must not be used
// afterwards.
QByteArray takeBlob(DATA_BLOB& blob) {
    QByteArray out(reinterpret_cast<const char*>(blob.pbData), static_cast<qsizetype>(blob.cbData));
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return out;
}

}  // namespace

QByteArray WindowsDataProtection::protect(const QByteArray& plain) const {
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw StateError(
            QStringLiteral("Data protection is unavailable on this computer (error %1).")
                .arg(GetLastError()));
    return takeBlob(out);
}

std::optional<QByteArray> WindowsDataProtection::unprotect(const QByteArray& sealed) const {
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB out{};
    // A failure to open gives nothing rather than throwing as protect does.
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out))
        return std::nullopt;
    return takeBlob(out);
}

std::unique_ptr<DataProtection> makePlatformDataProtection() {
    return std::make_unique<WindowsDataProtection>();
}

}  // namespace quillo

#endif
