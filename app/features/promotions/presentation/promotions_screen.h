#pragma once

#include "core/database/rows.h"
#include "core/widgets/page_frame.h"
#include "features/promotions/presentation/promotions_screen_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QListView;
class QPushButton;
class QStackedWidget;

namespace quillo {

class ListStateView;

// Every promotion as a card, newest first: switch one on or off, delete it, or create a new one
// in the "New Promotion" dialog. The store hub opens it behind the promotions permission with the
// promotions repository; what changes here reaches the checkout's active list at once.
class PromotionsScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = PromotionsScreenViewModel::Services;

    explicit PromotionsScreen(Services services, QWidget* parent = nullptr);
    ~PromotionsScreen() override;

    PromotionsScreenViewModel* viewModel() const { return viewModel_; }

    // Where a card lies inside its row of the list, and its painted switch and delete button.
    static QRect cardRect(const QRect& row);
    static QRect switchRect(const QRect& row);
    static QRect deleteRect(const QRect& row);

private:
    void startToggle(int row);
    void startDelete(int row);

    QCoro::Task<> newPromotion();
    QCoro::Task<> toggle(Promotion promotion);
    QCoro::Task<> remove(Promotion promotion);

    PromotionsScreenViewModel* viewModel_;
    QPushButton* newPromotion_;
    QPushButton* createFirst_;
    QListView* list_;
    ListStateView* listState_;
    QWidget* empty_;
};

}  // namespace quillo
