#pragma once

#include "shell/store_hub_view_model.h"

#include <QWidget>

#include <functional>

namespace quillo {

class StoreHubContext;

// The store hub: a 360-pixel drawer over the selling screen's left edge with the store and staff
// on top, the sections of entries in the middle and the product line with the shift button at
// the bottom. Every action closes it first; Esc or a tap beside it closes it too.
class StoreHubDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    struct Actions {
        std::function<void(int entry)> openEntry;
        std::function<void()> switchStaff;
        std::function<void()> shiftOptions;
    };

    StoreHubDrawer(StoreHubViewModel model, Actions actions, QWidget* parent);

    // Builds the drawer for the selling session's state as it is now and shows it over the
    // context's screen.
    static StoreHubDrawer* openOver(const StoreHubContext& context);

    const StoreHubViewModel& model() const { return model_; }
    void close();

    // Runs one entry: its pre-check when it has one, then its action; a failure goes to the
    // message bar and the log.
    static void run(StoreHubContext context, const StoreHubEntry& entry);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildList();
    QWidget* buildFooter();
    void place();

    StoreHubViewModel model_;
    Actions actions_;
    QWidget* panel_;
};

}  // namespace quillo
