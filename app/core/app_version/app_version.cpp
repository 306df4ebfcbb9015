/*
 * Splits the product version text at its first "+" into a version and a build, keeps both for the
 * life of the process, and compares dotted version numbers. isVersionNewer parses each side with
 * groupsOf into one to four groups of digits and pads the shorter side with "0". It then compares
 * the groups with compareGroups, which strips leading zeros and orders by length, then by text, so
 * groups of any length compare correctly without converting to integers.
 */
#include "core/app_version/app_version.h"

#include "app_version_info.h"

#include <QRegularExpression>
#include <QStringList>

namespace quillo {

namespace {

// Groups of any length compare by value; leading zeros and long runs of digits are no trouble.
int compareGroups(QString a, QString b) {
    while (a.size() > 1 && a.front() == QLatin1Char('0')) a.remove(0, 1);
    while (b.size() > 1 && b.front() == QLatin1Char('0')) b.remove(0, 1);
    // With leading zeros gone, more digits means a larger number: "10" against "9" gives 1 without
    // any conversion, so a very long group cannot overflow.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // At equal length, comparing ASCII digits character by character is numeric order: "12"
    // against "19" is negative.
    return QString::compare(a, b);
}

std::optional<QStringList> groupsOf(const QString& version) {
    static const QRegularExpression kPattern(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    QString text = version.trimmed();
    // Build metadata is dropped before matching, so "1.2+5" and "1.2+9" compare as equal.
    if (const qsizetype plus = text.indexOf(QLatin1Char('+')); plus >= 0) text.truncate(plus);
    // Only ASCII digits count: \d would also take other scripts' digits.
    for (QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    // The pattern also refuses empty text, leading or trailing dots, empty groups such as "1..2",
    // and a fifth group.
    if (!kPattern.match(text).hasMatch()) return std::nullopt;
    return text.split(QLatin1Char('.'));
}

}  // namespace

std::optional<QString> AppVersion::versionOf(const QString& productVersion) {
    // Everything before the first "+", trimmed: "1.0.1+2" gives "1.0.1", and " +2" gives empty,
    // hence none.
    const QString version = productVersion.section(QLatin1Char('+'), 0, 0).trimmed();
    if (version.isEmpty()) return std::nullopt;
    return version;
}

std::optional<QString> AppVersion::buildOf(const QString& productVersion) {
    const qsizetype plus = productVersion.indexOf(QLatin1Char('+'));
    if (plus < 0) return std::nullopt;
    const QString build = productVersion.mid(plus + 1).trimmed();
    if (build.isEmpty()) return std::nullopt;
    return build;
}

std::optional<QString> AppVersion::current() {
    static const std::optional<QString> kCurrent =
        versionOf(QString::fromUtf8(version_info::kProductVersion));
    return kCurrent;
}

std::optional<QString> AppVersion::currentBuild() {
    static const std::optional<QString> kBuild =
        buildOf(QString::fromUtf8(version_info::kProductVersion));
    return kBuild;
}

bool AppVersion::isVersionNewer(const QString& installed, const QString& candidate) {
    const auto a = groupsOf(installed);
    const auto b = groupsOf(candidate);
    if (!a || !b) return false;
    for (int i = 0; i < 4; ++i) {
        const QString x = i < a->size() ? a->at(i) : QStringLiteral("0");
        const QString y = i < b->size() ? b->at(i) : QStringLiteral("0");
        if (const int order = compareGroups(x, y); order != 0) return order < 0;
    }
    // Every group is equal, as in "1.0" against "1.0.0", so the candidate is not newer.
    return false;
}

}  // namespace quillo
