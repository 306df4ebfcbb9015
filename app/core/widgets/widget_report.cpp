/*
 * Reports visible controls as tab-separated lines on standard output when the environment asks for
 * it. installIfAsked puts one instance on the application as an event filter. Show, hide, move,
 * resize, paint and child-removed events on widgets schedule a single zero-delay scan. The scan
 * walks every top-level widget's visible tree and collects windows, buttons, named widgets and
 * item-view cells that have both a name and an on-screen area. It compares the result with shown_
 * and prints "hidden" for ids that have gone and "shown" for ids that are new or changed.
 */
#include "core/widgets/widget_report.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace quillo {

namespace {

// The part of a rectangle in the widget's coordinates that its parents leave visible, on the
// screen; empty when none is.
QRect visibleOnScreen(const QWidget* widget, QRect rect) {
    // The rectangle is clipped to each widget on the way up and moved into the parent's
    // coordinates by the widget's position. At the window it is turned into screen coordinates.
    for (const QWidget* w = widget;; w = w->parentWidget()) {
        rect &= w->rect();
        if (rect.isEmpty()) return {};
        if (w->isWindow()) return QRect(w->mapToGlobal(rect.topLeft()), rect.size());
        rect.translate(w->pos());
    }
}

// Tabs and line breaks would split a report line or its fields, so each one becomes a space.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // The accessibility interface's name comes first, so a button without an explicit accessible
    // name is still found by the text it shows.
    return oneLine(face ? face->text(QAccessible::Name) : widget->accessibleName());
}

QString kindOf(QWidget* widget) {
    // Order matters: windows come first, then buttons, then any widget given an explicit
    // accessible name. Other widgets get an empty kind and are not reported themselves, though
    // their children still are.
    if (widget->isWindow()) return QStringLiteral("window");
    if (qobject_cast<QAbstractButton*>(widget)) return QStringLiteral("button");
    if (!widget->accessibleName().isEmpty()) return QStringLiteral("named");
    return {};
}

}  // namespace

void WidgetReport::installIfAsked() {
    // Only the exact value "1" turns the report on; unset or any other value leaves the program
    // untouched.
    if (qEnvironmentVariable("QUILLO_TEST_REPORT_WIDGETS") != QLatin1String("1")) return;
    // Parented to the application, which owns the filter for the rest of the run.
    qApp->installEventFilter(new WidgetReport(qApp));
}

WidgetReport::WidgetReport(QObject* parent) : QObject(parent) {}

bool WidgetReport::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::ChildRemoved:
            // One scan once the events of this round are handled, however many asked for it.
            if (!scanPending_ && watched->isWidgetType()) {
                scanPending_ = true;
                // A zero-delay single shot runs after the events already queued, so geometry has
                // settled when the scan reads it.
                QTimer::singleShot(0, this, &WidgetReport::scan);
            }
            break;
        default:
            break;
    }
    // The filter only watches and never consumes an event.
    return false;
}

void WidgetReport::collect(QWidget* widget, QHash<QString, Entry>& found) {
    if (!widget->isVisible()) return;
    // The id is the widget's address in hex, so a widget keeps the same id across scans for as
    // long as it lives.
    const QString id = QString::number(reinterpret_cast<quintptr>(widget), 16);
    if (const QString kind = kindOf(widget); !kind.isEmpty()) {
        const QString name = accessibleNameOf(widget);
        const QRect rect = visibleOnScreen(widget, widget->rect());
        // An entry is recorded only with both a name and some visible area; an off-screen or
        // unnamed control counts as gone.
        if (!name.isEmpty() && !rect.isEmpty()) found.insert(id, {kind, name, rect});
    }
    // Rows are no widgets: a product tile is found by the text the view gives it.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        // Only rows directly under the view's root index are walked, and every column of each row
        // becomes its own entry.
        for (int row = 0; row < model->rowCount(root); ++row) {
            for (int column = 0; column < model->columnCount(root); ++column) {
                const QModelIndex index = model->index(row, column, root);
                QString name = index.data(Qt::AccessibleTextRole).toString();
                if (name.isEmpty()) name = index.data(Qt::DisplayRole).toString();
                const QRect rect = visibleOnScreen(view->viewport(), view->visualRect(index));
                if (name.isEmpty() || rect.isEmpty()) continue;
                // Cell ids extend the view's id with "/row/column", for example "…/3/0".
                found.insert(id + QStringLiteral("/%1/%2").arg(row).arg(column),
                             {QStringLiteral("item"), oneLine(name), rect});
            }
        }
    }
    // Invisible widgets return at the top, so a hidden subtree is skipped whole; windows are
    // reached through topLevelWidgets instead.
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) collect(w, found);
}

void WidgetReport::scan() {
    // The flag is cleared first, so events raised while this scan runs schedule a fresh one.
    scanPending_ = false;
    QHash<QString, Entry> found;
    for (QWidget* window : QApplication::topLevelWidgets()) collect(window, found);

    QByteArray lines;
    auto report = [&lines](const char* verb, const QString& id, const Entry& entry) {
        const QRect& r = entry.rect;
        lines += QStringLiteral("quillo-widget\t%1\t%2\t%3\t%4,%5,%6,%7\t%8\n")
                     .arg(QLatin1String(verb), id, entry.kind)
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(entry.name)
                     .toUtf8();
    };
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it)
        if (!found.contains(it.key())) report("hidden", it.key(), it.value());
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (auto was = shown_.constFind(it.key()); was == shown_.cend() || !(*was == it.value()))
            report("shown", it.key(), it.value());
    shown_ = std::move(found);
    if (lines.isEmpty()) return;
    // The output is flushed at once so a test reading the pipe sees the lines without waiting for
    // a buffer to fill.
    std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
    std::fflush(stdout);
}

}  // namespace quillo
