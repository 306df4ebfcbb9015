#include "core/widgets/date_picker_dialog.h"

#include "core/widgets/dialog_host.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QCalendarWidget>
#include <QLabel>

using namespace quillo;
using namespace quillo::test;

namespace {

class DatePickerDialogTest : public ScreenFixture {
protected:
    void SetUp() override { showRoot(new QWidget); }
    QWidget* anchor() { return dialogs().child(); }
    QCalendarWidget* calendar(const QString& name) {
        return control<QCalendarWidget>(dialog(), name);
    }
    QString summary() { return control<QLabel>(dialog(), "datePickerSummary")->text(); }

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
    EXPECT_EQ(calendar("firstDayCalendar")->minimumDate(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar("lastDayCalendar")->maximumDate(), QDate(2026, 12, 31));
    EXPECT_EQ(summary(), "01/01/2026 - 13/03/2026");
    screenshot("date_picker_dialog", "range");

    // Moving the first day past the last takes the last day along.
    calendar("firstDayCalendar")->setSelectedDate(QDate(2026, 4, 2));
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
    dialogs().topRoute()->dismiss();
    EXPECT_EQ(await(dismissed), std::nullopt);

    // Without a host there is nobody to ask.
    QWidget orphan;
    EXPECT_EQ(await(DatePickerDialog::pickDay(&orphan, "Expiry date", limits, QDate())),
              std::nullopt);
}
