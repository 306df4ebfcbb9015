/*
 * Exercises DatePickerDialog's two entry points: pickDay for one date and pickRange for a first
 * and last day. Each returns a future that holds the choice or nullopt. The fixture shows a root
 * screen, anchors each dialog on the host's child, and looks up the calendars and summary label by
 * object name. The tests cover clamping to the limits, keeping a range in order, ways to close
 * without a choice, the month arrow icons and the tint over a range's days.
 */
#include "core/widgets/date_picker_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/day_calendar.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/line_icons.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QToolButton>

using namespace quillo;
using namespace quillo::test;

namespace {

class DatePickerDialogTest : public ScreenFixture {
protected:
    void SetUp() override { showRoot(new QWidget); }
    // Anchoring on the host's own child lets the dialog find its host by walking up from it.
    QWidget* anchor() { return dialogs().child(); }
    QCalendarWidget* calendar(const QString& name) {
        return control<QCalendarWidget>(dialog(), name);
    }
    // The summary shows days as dd/MM/yyyy, and a range as two such dates joined by " - ".
    QString summary() { return control<QLabel>(dialog(), "datePickerSummary")->text(); }

    // All of 2026: no calendar may go before 1 January or after 31 December.
    const DatePickerDialog::Limits limits{QDate(2026, 1, 1), QDate(2026, 12, 31)};
};

}  // namespace

TEST_F(DatePickerDialogTest, ARangeNeverTurnsRoundAndStaysInsideItsLimits) {
    QFuture<std::optional<DayRange>> picked = DatePickerDialog::pickRange(
        anchor(), "Select report period", limits, {QDate(2025, 6, 1), QDate(2026, 3, 13)});
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    // A first day before the limits starts at the first day allowed.
    EXPECT_EQ(calendar("firstDayCalendar")->selectedDate(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar("lastDayCalendar")->selectedDate(), QDate(2026, 3, 13));
    // The limits become the calendars' own bounds, so no day outside them can be picked.
    EXPECT_EQ(calendar("firstDayCalendar")->minimumDate(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar("lastDayCalendar")->maximumDate(), QDate(2026, 12, 31));
    EXPECT_EQ(summary(), "01/01/2026 - 13/03/2026");
    screenshot("date_picker_dialog", "range");

    // Moving the first day past the last takes the last day along.
    calendar("firstDayCalendar")->setSelectedDate(QDate(2026, 4, 2));
    // Picking 2 April as the first day while the last is 13 March pushes the last day to 2 April
    // and raises the last calendar's minimum to it, so the range cannot turn round.
    EXPECT_EQ(calendar("lastDayCalendar")->selectedDate(), QDate(2026, 4, 2));
    EXPECT_EQ(calendar("lastDayCalendar")->minimumDate(), QDate(2026, 4, 2));
    calendar("lastDayCalendar")->setSelectedDate(QDate(2026, 4, 9));
    EXPECT_EQ(summary(), "02/04/2026 - 09/04/2026");
    ASSERT_TRUE(click(dialog(), "datePickerApply"));
    EXPECT_EQ(await(picked), (DayRange{QDate(2026, 4, 2), QDate(2026, 4, 9)}));
}

TEST_F(DatePickerDialogTest, ASingleDayAndTheWaysToDismiss) {
    QFuture<std::optional<QDate>> day =
        DatePickerDialog::pickDay(anchor(), "Expiry date", limits, QDate(2026, 7, 4));
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    // A single-day pick has one calendar named dayCalendar instead of the two range calendars.
    EXPECT_EQ(dialog()->findChild<QCalendarWidget*>("firstDayCalendar"), nullptr);
    EXPECT_EQ(calendar("dayCalendar")->selectedDate(), QDate(2026, 7, 4));
    EXPECT_EQ(summary(), "04/07/2026");
    screenshot("date_picker_dialog", "single_day");
    ASSERT_TRUE(click(dialog(), "datePickerApply"));
    EXPECT_EQ(await(day), QDate(2026, 7, 4));

    QFuture<std::optional<QDate>> cancelled =
        DatePickerDialog::pickDay(anchor(), "Expiry date", limits, QDate(2026, 7, 4));
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    ASSERT_TRUE(click(dialog(), "datePickerCancel"));
    EXPECT_EQ(await(cancelled), std::nullopt);

    QFuture<std::optional<DayRange>> dismissed = DatePickerDialog::pickRange(
        anchor(), "Select report period", limits, {QDate(2026, 3, 1), QDate(2026, 3, 2)});
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    // Dismissing the route directly stands for any closing without Apply; the future resolves to
    // nullopt.
    dialogs().topRoute()->dismiss();
    EXPECT_EQ(await(dismissed), std::nullopt);

    // Without a host there is nobody to ask.
    QWidget orphan;
    // The orphan widget has no dialog host above it, so the future finishes at once with nullopt,
    // whatever the starting date.
    EXPECT_EQ(await(DatePickerDialog::pickDay(&orphan, "Expiry date", limits, QDate())),
              std::nullopt);
}

TEST_F(DatePickerDialogTest, MonthArrowsAreTheKitsLineIcons) {
    QFuture<std::optional<QDate>> day =
        DatePickerDialog::pickDay(anchor(), "Expiry date", limits, QDate(2026, 7, 4));
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    const QColor ink = AppTheme::lightTheme().surface;
    const struct {
        const char* name;
        QIcon expected;
    } arrows[] = {{"qt_calendar_prevmonth", LineIcons::chevronLeft(ink)},
                  {"qt_calendar_nextmonth", LineIcons::chevronRight(ink)}};
    for (const auto& [name, expected] : arrows) {
        SCOPED_TRACE(name);
        auto* arrow = calendar("dayCalendar")->findChild<QToolButton*>(name);
        ASSERT_NE(arrow, nullptr);
        // Icons are compared as rendered 20 px images, since QIcon has no value equality.
        EXPECT_EQ(arrow->icon().pixmap(20).toImage(), expected.pixmap(20).toImage());
    }
    dialogs().topRoute()->dismiss();
    EXPECT_EQ(await(day), std::nullopt);
}

TEST_F(DatePickerDialogTest, TheDaysOfARangeAreTintedOnBothCalendarsAndFollowTheChoice) {
    QFuture<std::optional<DayRange>> picked = DatePickerDialog::pickRange(
        anchor(), "Select report period", limits, {QDate(2026, 3, 10), QDate(2026, 3, 20)});
    ASSERT_NE(waitForDialog("datePickerDialog"), nullptr);
    const char* const calendars[] = {"firstDayCalendar", "lastDayCalendar"};
    // What shows: pixels of the tint in the calendar as drawn.
    const auto tintedPixels = [this](const char* name) {
        const QImage drawn = calendar(name)->grab().toImage();
        const QRgb tint = AppTheme::lightTheme().primaryContainer.rgb();
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                count += (drawn.pixel(x, y) | 0xFF000000) == tint;
        return count;
    };
    const struct {
        QDate day;
        bool inside;
    } days[] = {{QDate(2026, 3, 9), false},
                {QDate(2026, 3, 10), true},
                {QDate(2026, 3, 15), true},
                {QDate(2026, 3, 20), true},
                {QDate(2026, 3, 21), false}};
    for (const char* name : calendars) {
        SCOPED_TRACE(name);
        auto* shown = control<DayCalendar>(dialog(), name);
        for (const auto& [day, inside] : days)
            EXPECT_EQ(shown->isMarked(day), inside) << day.toString(Qt::ISODate).toStdString();
        EXPECT_GT(tintedPixels(name), 0);
    }
    screenshot("date_picker_dialog", "range_marked");

    // A range of one day is the picked day alone: no tint is left behind.
    calendar("lastDayCalendar")->setSelectedDate(QDate(2026, 3, 10));
    for (const char* name : calendars) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(control<DayCalendar>(dialog(), name)->isMarked(QDate(2026, 3, 15)));
        EXPECT_EQ(tintedPixels(name), 0);
    }
    ASSERT_TRUE(click(dialog(), "datePickerApply"));
    EXPECT_EQ(await(picked), (DayRange{QDate(2026, 3, 10), QDate(2026, 3, 10)}));
}
