#pragma once

#include "core/widgets/page_frame.h"
#include "features/auth/presentation/staff_permissions_view_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace quillo {

class ListStateView;

template <typename Row>
requires std::equality_comparable<Row>
class LiveListModel;

// "Staff & Permissions": every account as a card, the staff editor, disabling and reactivating,
// and the access history. The store hub opens it behind a gate for `staff`, with the staff
// accounts and the signed-in member's id.
class StaffPermissionsScreen : public PageFrame {
    Q_OBJECT
public:
    struct Services {
        StaffRepository& staff;
    };

    StaffPermissionsScreen(Services services, std::optional<QString> signedInId,
                           QWidget* parent = nullptr);
    ~StaffPermissionsScreen() override;

    StaffPermissionsViewModel* viewModel() const { return viewModel_; }
    // Where a card's menu button sits inside its row.
    static QRect actionsButtonRect(const QRect& row);

private:
    void render();
    void openActions(int row, const QPoint& globalPosition);
    void startEdit(std::optional<QString> id);
    void startToggle(const QString& id);
    void openHistory();
    bool stillShown() const;

    // The account edited or switched; none for a new account.
    QCoro::Task<> edit(std::optional<QString> id);
    QCoro::Task<> toggle(QString id);

    Services services_;
    StaffPermissionsViewModel* viewModel_;
    LiveListModel<StaffCard>* cards_;
    QPushButton* history_;
    QPushButton* add_;
    ListStateView* body_;
    QLabel* header_;
    QListView* list_;
};

}  // namespace quillo
