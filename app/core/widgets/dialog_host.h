#pragma once

#include <QColor>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace quillo {

class DialogHost;

// One dialog shown by the host: a barrier over everything below it and the dialog centred on
// top. It closes once, with or without a value; the host then removes it. Escape dismisses it
// when its barrier does; Enter presses the focused button, else the dialog's default button.
class DialogRoute : public QWidget {
    Q_OBJECT
public:
    ~DialogRoute() override;

    QWidget* content() const { return content_; }
    bool barrierDismissible() const { return barrierDismissible_; }
    bool isClosed() const { return closed_; }
    // Closes the dialog without a value, as a click on a dismissible barrier does.
    void dismiss();
    // Tints what lies behind the dialog in place of the usual dim shade.
    void setBarrierColor(const QColor& color);
    // Where the dialog stands, in the route's coordinates, when it keeps `edge` px clear along
    // the top and bottom of the window (at least the usual margin). A dialog too tall for that
    // gives up height, as far as its layout lets it: its scrolling body or its blank room
    // shrinks, nothing clips. A dialog of fixed height gives it up too; it is its height, not a
    // floor.
    QRect placementLeaving(int edge) const;
    // Keeps the dialog where placementLeaving(edge) puts it, until told 0: room for a message
    // bar that would otherwise lie on it.
    void leaveRoom(int edge);

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class DialogHost;
    template <typename>
    friend class DialogResult;
    DialogRoute(bool barrierDismissible, QWidget* parent);
    void setContent(QWidget* content);
    // Settles the caller's future (with none when nothing was given) and closes; once only.
    void close(std::function<void()> settle);
    void place();
    QPushButton* defaultButton() const;

    bool barrierDismissible_;
    QColor barrierColor_;
    int edge_ = 0;
    // A fixed-height dialog's own height while it is kept shorter than that for a bar.
    std::optional<int> fixedHeight_;
    bool closed_ = false;
    QPointer<QWidget> content_;
    QPointer<QWidget> focusBefore_;
    std::function<void()> settleEmpty_;
};

// The dialog's end of its route: hand back a value or close without one. Copies share the route;
// only the first call counts.
template <typename T>
class DialogResult {
public:
    void complete(T value) const {
        if (auto route = state_->route)
            route->close([state = state_, value = std::move(value)]() mutable {
                state->promise.addResult(std::optional<T>(std::move(value)));
                state->promise.finish();
            });
    }
    void dismiss() const {
        if (auto route = state_->route) route->dismiss();
    }
    bool isOpen() const { return state_->route && !state_->route->isClosed(); }

private:
    friend class DialogHost;
    struct State {
        QPromise<std::optional<T>> promise;
        QPointer<DialogRoute> route;
    };
    explicit DialogResult(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Shows dialogs as overlays inside the window, above the screen it holds: each one over a barrier
// that blocks the pointer below it, with the keyboard focus inside the dialog. Showing returns
// at once; the future resolves once, with the dialog's value or with none when it was dismissed
// (or the host went away). No nested event loop is run.
class DialogHost : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // A click on the barrier outside the dialog dismisses it.
        bool barrierDismissible = true;
    };

    explicit DialogHost(QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Fills the host with the widget, replacing (and deleting) the previous child.
    void setChild(QWidget* child);

    // `build` makes the dialog widget; it receives the handle through which the dialog closes.
    template <typename T>
    QFuture<std::optional<T>> show(std::function<QWidget*(DialogResult<T>)> build,
                                   Options options) {
        auto state = std::make_shared<typename DialogResult<T>::State>();
        state->promise.start();
        QFuture<std::optional<T>> future = state->promise.future();
        DialogRoute* route = openRoute(options);
        state->route = route;
        route->settleEmpty_ = [state] {
            state->promise.addResult(std::optional<T>());
            state->promise.finish();
        };
        route->setContent(build(DialogResult<T>(state)));
        activate(route);
        return future;
    }
    template <typename T>
    QFuture<std::optional<T>> show(std::function<QWidget*(DialogResult<T>)> build) {
        return show<T>(std::move(build), Options{});
    }

    // Open dialogs, the lowest first.
    QList<DialogRoute*> routes() const;
    DialogRoute* topRoute() const;

    // The host of the nearest scope at or above the widget, or null.
    static DialogHost* of(const QWidget* context);

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogRoute* openRoute(const Options& options);
    void activate(DialogRoute* route);
    void forget(DialogRoute* route);

    QPointer<QWidget> child_;
    QList<QPointer<DialogRoute>> routes_;
};

}  // namespace quillo
