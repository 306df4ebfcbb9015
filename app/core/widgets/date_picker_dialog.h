#pragma once

#include <QDate>
#include <QFrame>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quillo {

class DayCalendar;

// The first and last day of a range, both included.
struct DayRange {
    QDate first{};
    QDate last{};

    bool operator==(const DayRange&) const = default;
};

// A date picker shown through the dialog host: one calendar for a single day, or two ("From"
// and "To") for a range. Days outside the limits cannot be picked, and the last day of a range
// never comes before its first. Only "Apply" gives a value; "Cancel", Escape and a click outside
// give none.
class DatePickerDialog : public QFrame {
    Q_OBJECT
public:
    struct Limits {
        QDate firstDay{};
        QDate lastDay{};
    };

    static QFuture<std::optional<QDate>> pickDay(QWidget* context, const QString& title,
                                                 Limits limits, QDate initial);
    static QFuture<std::optional<DayRange>> pickRange(QWidget* context, const QString& title,
                                                      Limits limits, DayRange initial);

    // A range picker when `last` is set, else a single-day one; `apply` receives the choice.
    DatePickerDialog(const QString& title, Limits limits, QDate first, std::optional<QDate> last,
                     std::function<void(DayRange)> apply, std::function<void()> cancel,
                     QWidget* parent = nullptr);

    DayRange selection() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DayCalendar* calendar(const QString& name, const QString& caption, Limits limits,
                          QDate selected, bool showCaption = true);
    void render();

    DayCalendar* first_;
    DayCalendar* last_ = nullptr;
    QLabel* summary_;
    QPushButton* apply_;
};

}  // namespace quillo
