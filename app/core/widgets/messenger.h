#pragma once

#include "core/domain/message_kind.h"
#include "core/domain/timer_factory.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace quillo {

class DialogRoute;
class ProgressSpinner;

// A sign before the text, for the few bars that carry one: a tick for a done job, a turning
// spinner for one still running.
enum class MessageIcon { None, Tick, Spinner };

// The message bars of the application: one bar at a time at the bottom of the window, above
// the screens and dialogs it holds, never over a button that can be pressed (it rises above
// them, or goes to the top) nor over an open dialog's text and controls (the dialog gives up
// height for it). A new message replaces the one showing, so the latest news is never queued
// behind stale bars.
class Messenger : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};
    // What a bar keeps between itself and an open dialog, or the buttons it rises above.
    static constexpr int kGap = 8;

    explicit Messenger(std::shared_ptr<TimerFactory> timers = std::make_shared<QtTimerFactory>(),
                       QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Fills the messenger with the widget, replacing (and deleting) the previous child.
    void setChild(QWidget* child);

    void showMessage(const QString& text, MessageKind kind = MessageKind::Default,
                     std::chrono::milliseconds duration = kDefaultDuration,
                     MessageIcon icon = MessageIcon::None);
    // A failure in staff words, without its kind, in a red bar.
    void showFailure(const std::exception& error,
                     std::chrono::milliseconds duration = kDefaultDuration);
    // A bar with one action button (a saved file's "Open") that stays until the action is
    // pressed, the bar is dismissed, or another message replaces it. Pressing the action hides
    // the bar, then runs it.
    void showAction(const QString& text, const QString& actionLabel, std::function<void()> onAction,
                    MessageKind kind = MessageKind::Default);
    void hideCurrent();
    // Bars rise above this strip along the bottom of a page while it shows (the selling screen's
    // shortcut bar), so a message never covers it; an open dialog's barrier covers it anyway.
    void keepClearOf(QWidget* bottomStrip);

    bool isShowing() const;
    QString currentText() const;
    std::optional<MessageKind> currentKind() const;
    MessageIcon currentIcon() const;

    // The messenger at or above the widget, or null.
    static Messenger* of(const QWidget* context);

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void placeLater();
    void watchDialogs();
    void watchDialog(const QWidget* dialog);
    int barHeight(int width) const;
    // The bar's own place at the bottom centre, in the messenger's coordinates.
    QRect bottomSpot() const;
    // Where the bar goes clear of every obstacle by `gap` px at least, in the messenger's
    // coordinates; none when no place is clear. Beside the obstacles it may be `narrowest` px
    // wide (the usual least when 0).
    std::optional<QRect> spotClearOf(const QList<QRect>& obstacles, int gap = 0,
                                     int narrowest = 0) const;
    // The route of the top open dialog, or null.
    DialogRoute* topRoute() const;
    QRect shownRect(const QWidget* widget) const;
    // Buttons a press would reach now, in the messenger's coordinates.
    QList<QRect> pressableButtons() const;
    // What of the dialog a bar must not hide: its text and its controls.
    QList<QRect> textAndControlsOf(const QWidget* dialog) const;
    void showBar(const QString& text, MessageKind kind, MessageIcon icon,
                 const QString& actionLabel, std::function<void()> onAction);

    std::shared_ptr<TimerFactory> timers_;
    QPointer<QWidget> child_;
    QWidget* bar_;
    QPointer<QWidget> bottomStrip_;
    QLabel* icon_;
    ProgressSpinner* spinner_;
    MessageIcon iconShown_ = MessageIcon::None;
    QLabel* label_;
    QPushButton* action_;
    QPushButton* dismiss_;
    std::function<void()> onAction_;
    std::optional<MessageKind> kind_;
    std::unique_ptr<OneShotTimer> expiry_;
    QPointer<QWidget> watchedDialog_;
    // The dialog that gave up height for the bar, until the bar hides or another dialog is on
    // top.
    QPointer<DialogRoute> roomy_;
    bool placePending_ = false;
    bool placing_ = false;
};

}  // namespace quillo
