#pragma once

#include <QString>

namespace quillo {

// Makes the text primary keys of every table.
class IdGenerator {
public:
    virtual ~IdGenerator() = default;
    virtual QString next() = 0;
};

// RFC 9562 version 7: 48 bits of Unix milliseconds, then random bits from the system's
// cryptographically secure source. No counter is kept, so ids within one millisecond are unordered.
class UuidV7Generator final : public IdGenerator {
public:
    QString next() override;
};

QString newUuidV7();
QString newUuidV7At(qint64 unixMs);
// Random names for temporary and staging files.
QString newUuidV4();

}  // namespace quillo
