#pragma once

#include <QString>

namespace quillo {

// Makes the text primary keys of every table. An implementation says whether next() may be
// called from two threads at once; a repository that calls it on the database worker as well as
// on the UI thread either needs one that may, or serialises the calls itself.
class IdGenerator {
public:
    virtual ~IdGenerator() = default;
    virtual QString next() = 0;
};

// RFC 9562 version 7: 48 bits of Unix milliseconds, then random bits from the system's
// cryptographically secure source. No counter is kept, so ids within one millisecond are unordered.
// Thread-safe: it keeps no state.
class UuidV7Generator final : public IdGenerator {
public:
    QString next() override;
};

QString newUuidV7();
QString newUuidV7At(qint64 unixMs);
// Random names for temporary and staging files.
QString newUuidV4();

}  // namespace quillo
