#pragma once

#include "core/widgets/page_frame.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace quillo {

// "Store & POS Settings": one form over every key of the store configuration in five tabs,
// saved, discarded or reset from the title bar. The store hub opens it for staff holding the
// settings permission; leaving it with unsaved edits drops them.
class SettingsScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = SettingsScreenViewModel::Services;
    using Access = SettingsScreenViewModel::Access;

    // From this window width the receipt preview stands beside the tabs.
    static constexpr int kWideLayoutWidth = 1100;

    SettingsScreen(Services services, Access access, QWidget* parent = nullptr);

    SettingsScreenViewModel* viewModel() const { return viewModel_; }
    bool isWideLayout() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBody(const Services& services);
    // Buttons, status line and layout after the view model's flags.
    void follow();
    void showNotice(const QString& text, MessageKind kind, std::chrono::milliseconds duration);

    QCoro::Task<> load();
    QCoro::Task<> save();
    QCoro::Task<> resetToDefaults();

    SettingsScreenViewModel* viewModel_;
    QPushButton* discard_;
    QPushButton* defaults_;
    QPushButton* save_;
    QWidget* saveSpinner_;
    QTabBar* tabBar_;
    QStackedWidget* body_;
    QWidget* loadingPage_;
    QWidget* editingPage_;
    QWidget* narrowBar_;
    QLabel* narrowTitle_;
    QPushButton* previewToggle_;
    QStackedWidget* formOrPreview_;
    QStackedWidget* tabPages_;
    QWidget* previewRegion_;
    QWidget* divider_;
    QWidget* previewPane_;
};

}  // namespace quillo
