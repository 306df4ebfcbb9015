#pragma once

#include <QString>

#include <optional>

namespace quillo {

// The installed program version, from the program's version block ("1.0.1+2": version 1.0.1,
// build 2), and the comparison of dotted version numbers.
class AppVersion {
public:
    // The product version up to the first "+", trimmed; none when that is empty. Read once and
    // kept for the life of the process.
    static std::optional<QString> current();
    // The part after the first "+", trimmed; none when there is none.
    static std::optional<QString> currentBuild();

    static std::optional<QString> versionOf(const QString& productVersion);
    static std::optional<QString> buildOf(const QString& productVersion);

    // True when `candidate` is a higher version than `installed`. Each is trimmed and cut at the
    // first "+"; what is left must be one to four dot-separated groups of digits, else false.
    // Groups compare as numbers from the left, a missing group counting as 0.
    static bool isVersionNewer(const QString& installed, const QString& candidate);
};

}  // namespace quillo
