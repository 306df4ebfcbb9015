#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace quillo {

// A test hook, off unless QUILLO_TEST_REPORT_WIDGETS=1 is in the environment: tests that start the
// real program on a display of their own find its controls by accessible name through it. Each
// time something on screen changes, the program writes to its standard output one line for every
// window, button, item-view row and explicitly named widget that appeared, changed or went:
// "quillo-widget", shown or hidden, an id, the kind, x,y,width,height on the screen (the part
// its parents leave visible) and the name, separated by tabs.
class WidgetReport : public QObject {
    Q_OBJECT
public:
    static void installIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString kind;
        QString name;
        QRect rect;
        bool operator==(const Entry&) const = default;
    };

    explicit WidgetReport(QObject* parent);
    static void collect(QWidget* widget, QHash<QString, Entry>& found);
    void scan();

    QHash<QString, Entry> shown_;
    bool scanPending_ = false;
};

}  // namespace quillo
