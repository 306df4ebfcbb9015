#pragma once

#include "features/auth/presentation/staff_access_history_view_model.h"

#include <QFrame>
#include <QFuture>

#include <optional>

class QLabel;
class QListView;
class QStackedWidget;

namespace quillo {

class ListStateView;
class DialogHost;

// "Staff access history": the newest access events, live, with each event's raw change
// details one click away.
class StaffAccessHistoryDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 440;

    // Resolves when the dialog closes.
    static QFuture<std::optional<bool>> show(DialogHost* host, StaffRepository& staff,
                                             QHash<QString, QString> namesById);
    // Where a line's "View change details" button sits inside the line.
    static QRect detailsButtonRect(const QRect& line);

    StaffAccessHistoryViewModel* viewModel() const { return viewModel_; }

private:
    StaffAccessHistoryDialog(StaffAccessHistoryViewModel* viewModel, std::function<void()> close);
    void render();
    void showDetails(int row);

    StaffAccessHistoryViewModel* viewModel_;
    ListStateView* body_;
    QListView* list_;
};

}  // namespace quillo
