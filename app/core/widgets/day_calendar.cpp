#include "core/widgets/day_calendar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>

namespace quillo {

namespace {

constexpr int kDayCalendarArrowSize = 20;

}  // namespace

DayCalendar::DayCalendar(const QString& caption, QWidget* parent) : QCalendarWidget(parent) {
    setAccessibleName(caption);
    const AppTheme& theme = AppTheme::lightTheme();
    // The highlight in the theme's colour, not the platform's blue.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, theme.surface);
    setPalette(palette);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Weekends in the ordinary text colour: nothing about a Saturday is an alert here.
    QTextCharFormat weekend;
    weekend.setForeground(theme.text);
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);

    // The platform's own arrows are glossy pictures that belong to no theme.
    const struct {
        const char* name;
        QIcon icon;
        const char* turn;
    } arrows[] = {
        {"qt_calendar_prevmonth", LineIcons::chevronLeft(theme.surface), "previous month"},
        {"qt_calendar_nextmonth", LineIcons::chevronRight(theme.surface), "next month"},
    };
    for (const auto& [name, icon, turn] : arrows) {
        auto* arrow = findChild<QToolButton*>(QLatin1String(name));
        if (!arrow) continue;
        arrow->setIcon(icon);
        arrow->setIconSize({kDayCalendarArrowSize, kDayCalendarArrowSize});
        // Two calendars show at once in a range: each arrow says whose month it turns.
        arrow->setAccessibleName(caption + QStringLiteral(": ") + QLatin1String(turn));
    }
}

void DayCalendar::markSpan(QDate first, QDate last) {
    if (first == markedFirst_ && last == markedLast_) return;
    markedFirst_ = first;
    markedLast_ = last;
    if (auto* cells = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        cells->viewport()->update();
}

bool DayCalendar::isMarked(QDate day) const {
    return markedFirst_.isValid() && markedLast_.isValid() && day >= markedFirst_ &&
           day <= markedLast_;
}

void DayCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (isMarked(date) && date != selectedDate())
        painter->fillRect(rect, AppTheme::lightTheme().primaryContainer);
    QCalendarWidget::paintCell(painter, rect, date);
}

}  // namespace quillo
