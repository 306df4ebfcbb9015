#pragma once

#include <QCalendarWidget>
#include <QDate>

namespace quillo {

// A month calendar in the kit's look: the month bar's arrows are the kit's line icons, and a
// span of days (a range being picked) can be tinted. The style sheet draws the cells' frames and
// leaves no room for the model's own cell colours, so the tint is painted here.
class DayCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // `caption` names the calendar and its arrows for screen readers.
    explicit DayCalendar(const QString& caption, QWidget* parent = nullptr);

    // Tints every day from `first` to `last`, both included; an invalid day clears the tint.
    void markSpan(QDate first, QDate last);
    bool isMarked(QDate day) const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QDate markedFirst_;
    QDate markedLast_;
};

}  // namespace quillo
