#pragma once

#include <QDateTime>

#include <optional>
#include <utility>

namespace quillo {

enum class ReportDatePreset { today, yesterday, thisWeek, thisMonth, custom };

// The range a preset covers at `now`, as UTC instants: start included, end excluded. Bounds are
// worked out in local time; a day added to midnight is 24 elapsed hours, a month is a calendar
// month. Only `custom` reads the two days (their local dates): no first day means today, no
// last day means tomorrow, and the last day is included whole.
std::pair<QDateTime, QDateTime> dateRange(ReportDatePreset preset, const QDateTime& now,
                                          std::optional<QDateTime> firstDay = std::nullopt,
                                          std::optional<QDateTime> lastDay = std::nullopt);

}  // namespace quillo
