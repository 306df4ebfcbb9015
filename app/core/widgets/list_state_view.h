#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>

class QAbstractItemModel;
class QIcon;
class QLabel;
class QPushButton;

namespace quillo {

class KeyedListModel;

// A live list as every screen shows it: a spinner with "Loading…" until the first rows come,
// the failure text when the query failed, the screen's empty text when nothing is shown, and the
// list itself otherwise. `shown` is what the view displays (a filter, or the list itself).
class ListStateView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Showing { Loading, Failed, Empty, List };

    ListStateView(QWidget* list, KeyedListModel* source, QAbstractItemModel* shown,
                  QWidget* parent = nullptr);
    // A list whose view model says what it shows: the screen calls the show functions below.
    explicit ListStateView(QWidget* list, QWidget* parent = nullptr);

    void showLoading();
    void showFailed(const QString& text);
    // The empty text given, or the one set with setEmptyText.
    void showEmpty(const QString& text = {});
    void showList();

    void setEmptyText(const QString& text);
    // The picture over the empty text: what the list would hold (a box, a receipt); an empty
    // tray until a screen names its own.
    void setEmptyIcon(const QIcon& icon);
    // A screen whose empty list offers actions shows its own panel in place of the text.
    void setEmptyWidget(QWidget* empty);
    // Put before the failure's text, for a screen that says what failed ("Could not load
    // catalogue: ").
    void setFailurePrefix(const QString& prefix);
    // A screen that can ask for its list again offers "Try again" under the failure.
    void setRetry(std::function<void()> retry);
    Showing showing() const { return showing_; }
    // Only the shown page: a dialog that gives up height for a message bar may shrink its list
    // to what the list needs, not to what the hidden failure page would.
    QSize minimumSizeHint() const override;

private:
    void build();
    void refresh();
    void showMessage(Showing showing, const QString& text);

    QPointer<KeyedListModel> source_;
    QPointer<QAbstractItemModel> shown_;
    QWidget* list_;
    QWidget* loading_;
    QWidget* messagePage_;
    QLabel* failedIcon_;
    QLabel* emptyIcon_;
    QLabel* message_;
    QPushButton* retry_;
    std::function<void()> retryAction_;
    QWidget* empty_ = nullptr;
    QString emptyText_;
    QString failurePrefix_;
    Showing showing_ = Showing::Loading;
};

}  // namespace quillo
