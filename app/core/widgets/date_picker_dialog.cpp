/*
 * Shows a calendar card through the dialog host and hands back either one day or a range. pickDay
 * and pickRange find the host above a context widget and build the dialog. Apply completes the
 * result with the current selection, and Cancel dismisses it. The constructor clamps the starting
 * days into the limits and builds one calendar or a From and To pair, each inside its own box.
 * Every selection change goes through render, which rewrites the summary and tints the span in
 * both calendars. In a range, the To calendar's minimum follows the From selection, so the last
 * day can never fall before the first.
 */
#include "core/widgets/date_picker_dialog.h"

#include "core/domain/date_formats.h"
#include "core/widgets/day_calendar.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

// An invalid day starts at the lower limit, and then both set limits pull it in. For example, with
// limits 1 to 31 March, 5 April becomes 31 March.
QDate clamped(QDate day, const DatePickerDialog::Limits& limits) {
    if (!day.isValid()) day = limits.firstDay;
    if (limits.firstDay.isValid()) day = std::max(day, limits.firstDay);
    if (limits.lastDay.isValid()) day = std::min(day, limits.lastDay);
    return day;
}

}  // namespace

QFuture<std::optional<QDate>> DatePickerDialog::pickDay(QWidget* context, const QString& title,
                                                        Limits limits, QDate initial) {
    DialogHost* host = DialogHost::of(context);
    // With no host there is nobody to ask, so the caller gets an empty answer, the same as a
    // cancel.
    if (!host) return QtFuture::makeReadyFuture(std::optional<QDate>());
    return host->show<QDate>([=](DialogResult<QDate> result) {
        // No last day is passed, which makes a single-calendar dialog. Its range's first day is
        // the answer.
        return new DatePickerDialog(
            title, limits, initial, std::nullopt,
            [result](DayRange picked) { result.complete(picked.first); },
            [result] { result.dismiss(); });
    });
}

QFuture<std::optional<DayRange>> DatePickerDialog::pickRange(QWidget* context, const QString& title,
                                                             Limits limits, DayRange initial) {
    DialogHost* host = DialogHost::of(context);
    if (!host) return QtFuture::makeReadyFuture(std::optional<DayRange>());
    // Passing initial.last makes the two-calendar layout, and the whole range is the answer.
    return host->show<DayRange>([=](DialogResult<DayRange> result) {
        return new DatePickerDialog(
            title, limits, initial.first, initial.last,
            [result](DayRange picked) { result.complete(picked); }, [result] { result.dismiss(); });
    });
}

DatePickerDialog::DatePickerDialog(const QString& title, Limits limits, QDate first,
                                   std::optional<QDate> last, std::function<void(DayRange)> apply,
                                   std::function<void()> cancel, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("datePickerDialog"));
    setProperty("card", true);
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    form_parts::dialogHeading(this, column, &LineIcons::calendar, MessageKind::Accent, title, {});

    summary_ = form_parts::label({}, QStringLiteral("body"), this);
    summary_->setObjectName(QStringLiteral("datePickerSummary"));
    column->addWidget(summary_);

    auto* calendars = new QHBoxLayout;
    calendars->setSpacing(20);
    // The first day is clamped once and then reused both as the From selection and as the To
    // calendar's lower limit.
    const QDate firstDay = clamped(first, limits);
    if (last) {
        first_ =
            calendar(QStringLiteral("firstDayCalendar"), QStringLiteral("From"), limits, firstDay);
        // The To calendar cannot go below the From day. A last day earlier than the first starts
        // on the first: a From of 10 March and a To of 5 March opens To on 10 March.
        last_ = calendar(QStringLiteral("lastDayCalendar"), QStringLiteral("To"),
                         {firstDay, limits.lastDay}, clamped(std::max(*last, firstDay), limits));
        // calendar() wraps each calendar in a captioned box, so the box is the widget that goes
        // into the row.
        calendars->addWidget(first_->parentWidget());
        calendars->addWidget(last_->parentWidget());
        // The range never turns round: the last day follows a first day moved past it.
        connect(first_, &QCalendarWidget::selectionChanged, this, [this] {
            const QDate from = first_->selectedDate();
            last_->setMinimumDate(from);
            // If the last day is 12 March and From moves to 15 March, the To selection moves to 15
            // March too.
            if (last_->selectedDate() < from) last_->setSelectedDate(from);
            render();
        });
        connect(last_, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::render);
    } else {
        // The single calendar's caption is the title, which only names it for screen readers. The
        // visible caption is left out because the heading already shows the title.
        first_ = calendar(QStringLiteral("dayCalendar"), title, limits, firstDay, false);
        calendars->addWidget(first_->parentWidget());
        connect(first_, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::render);
    }
    column->addLayout(calendars);

    auto* cancelButton = form_parts::button(
        QStringLiteral("Cancel"), QStringLiteral("datePickerCancel"), QStringLiteral("text"), this);
    apply_ = form_parts::button(QStringLiteral("Apply"), QStringLiteral("datePickerApply"),
                                QStringLiteral("filled"), this);
    apply_->setDefault(true);
    column->addLayout(form_parts::actionRow(cancelButton, apply_));
    connect(cancelButton, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    // The apply callback reads the selection at the moment of the click, not when the dialog was
    // built.
    connect(apply_, &QPushButton::clicked, this,
            [this, apply = std::move(apply)] { apply(selection()); });
    // The first render fills the summary and the tint before any selection changes.
    render();
}

DayCalendar* DatePickerDialog::calendar(const QString& name, const QString& caption, Limits limits,
                                        QDate selected, bool showCaption) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (showCaption) column->addWidget(form_parts::fieldLabel(caption, box));
    auto* calendar = new DayCalendar(caption, box);
    calendar->setObjectName(name);
    // Only the limits that are set constrain the calendar. An unset one leaves the calendar's own
    // default bound in place.
    if (limits.firstDay.isValid()) calendar->setMinimumDate(limits.firstDay);
    if (limits.lastDay.isValid()) calendar->setMaximumDate(limits.lastDay);
    calendar->setSelectedDate(selected);
    calendar->setMinimumSize(300, 230);
    // The dialog watches each calendar for the locale change handled in eventFilter.
    calendar->installEventFilter(this);
    column->addWidget(calendar);
    return calendar;
}

bool DatePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // A calendar that takes the window's locale on being shown may start its weeks on another
    // day; its highlight stays on the old cell unless the selection is made again.
    auto* calendar = qobject_cast<QCalendarWidget*>(watched);
    if (calendar && event->type() == QEvent::LocaleChange)
        QMetaObject::invokeMethod(
            calendar,
            [calendar] {
                // Blocking signals keeps these two temporary selections from reaching render or
                // the range handler.
                const QSignalBlocker quiet(calendar);
                const QDate day = calendar->selectedDate();
                // Selecting a neighbouring day and then the real day again moves the highlight to
                // the right cell. On the maximum date the step goes back a day, because a step
                // forward would be held at the maximum and would change nothing.
                calendar->setSelectedDate(day < calendar->maximumDate() ? day.addDays(1)
                                                                        : day.addDays(-1));
                calendar->setSelectedDate(day);
            },
            Qt::QueuedConnection);
    return QFrame::eventFilter(watched, event);
}

DayRange DatePickerDialog::selection() const {
    const QDate from = first_->selectedDate();
    // A single-day picker answers with a range whose first and last are the same day.
    return {from, last_ ? last_->selectedDate() : from};
}

void DatePickerDialog::render() {
    const DayRange picked = selection();
    summary_->setText(last_ ? formatDate(picked.first) + QStringLiteral(" - ") +
                                  formatDate(picked.last)
                            : formatDate(picked.first));
    // Only a range has a span to tint.
    if (!last_) return;
    first_->markSpan(picked.first, picked.last);
    last_->markSpan(picked.first, picked.last);
}

}  // namespace quillo
