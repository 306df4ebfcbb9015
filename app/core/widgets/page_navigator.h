#pragma once

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace quillo {

class DialogHost;

// The full-screen pages of the window: a root (the selling screen) and the pages pushed above
// it, of which only the topmost shows. It sits under the dialog host, so dialogs open over every
// page. A pushed page belongs to the navigator until it closes; closing it also closes the pages
// above it.
class PageNavigator : public QWidget {
    Q_OBJECT
public:
    explicit PageNavigator(QWidget* parent = nullptr);
    ~PageNavigator() override;

    QWidget* root() const { return root_; }
    // Sets the root page, replacing (and deleting) the previous one.
    void setRoot(QWidget* root);

    // Shows the page above the others. The future finishes when the page closes, however it
    // closes (its back button, closeAboveRoot, the navigator going away).
    QFuture<void> push(QWidget* page);
    // Closes the page that holds `widget` and every page above it; the root never closes.
    void close(const QWidget* widget);
    // Closes the topmost pushed page, if any.
    void back();
    // Dismisses every open dialog, then closes every pushed page: only the root is left.
    void closeAboveRoot();

    // Pushed pages, the lowest first (the root not included).
    QList<QWidget*> pages() const;
    QWidget* topPage() const;
    // Whether the page that holds `widget` (the root or a pushed page) is still on the stack.
    bool isShown(const QWidget* widget) const;
    // Whether that page is the top one with no dialog open over it.
    bool isTopmost(const QWidget* widget) const;

    // The navigator at or above the widget, or null.
    static PageNavigator* of(const QWidget* context);

signals:
    // The top page changed, or a dialog opened or closed over it.
    void topChanged();

protected:
    bool event(QEvent* event) override;

private:
    struct Entry;

    QWidget* pageHolding(const QWidget* widget) const;
    void closeFrom(qsizetype index);
    void showTop();
    void watchDialogs();

    QStackedLayout* stack_;
    QPointer<QWidget> root_;
    std::vector<std::unique_ptr<Entry>> entries_;
    QPointer<DialogHost> dialogs_;
};

}  // namespace quillo
