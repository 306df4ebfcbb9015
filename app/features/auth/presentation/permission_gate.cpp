/*
 * Builds the gate's three pages in one stack: a loading spinner, the wrapped screen and an "Access
 * restricted" page. The PermissionGateViewModel chooses among them. The constructor creates the
 * view model first and builds every page once, then connects changed to render(). render() only
 * switches the current page, so nothing is rebuilt when access is revoked or granted again.
 */
#include "features/auth/presentation/permission_gate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/notice_card.h"
#include "core/widgets/page_frame.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/progress_spinner.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kGateCardWidth = 520;

}  // namespace

PermissionGate::PermissionGate(StaffRepository& staff, std::optional<QString> staffId,
                               StaffPermission permission, QWidget* child, QWidget* parent)
    : QStackedWidget(parent), child_(child) {
    setObjectName(QStringLiteral("permissionGate"));
    viewModel_ = new PermissionGateViewModel(staff, std::move(staffId), permission, this);

    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("permissionGateLoading"));
    auto* loadingColumn = new QVBoxLayout(loading_);
    auto* spinner = new ProgressSpinner(36, 4, loading_);
    spinner->setAccessibleName(QStringLiteral("Checking access"));
    spinner->setColor(AppTheme::lightTheme().primary);
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    addWidget(loading_);

    // Adding the child to the stack reparents it to the gate, which is how the gate comes to own
    // the screen.
    addWidget(child_);

    // A card with the lock, what is missing and who can grant it, and the way back.
    const AppTheme& theme = AppTheme::lightTheme();
    // The card's texts are fixed at construction from the permission's label and description. They
    // do not change with the view model.
    auto* card = new NoticeCard(QStringLiteral("permissionGateCard"), kGateCardWidth);
    card->addIcon(LineIcons::padlock(theme.warningText), 48, QStringLiteral("permissionGateIcon"));
    card->addText(PermissionGateViewModel::restrictedText(permission), QStringLiteral("state"),
                  QStringLiteral("permissionGateText"));

    auto* needed = new NoticeBox(QStringLiteral("permissionGateNeeded"), card);
    needed->setNotice(MessageKind::Warning, PermissionGateViewModel::neededText(permission) +
                                                QLatin1Char('\n') + permission.description());
    card->addContent(needed);

    auto* back = form_parts::button(QStringLiteral("Back"), QStringLiteral("permissionGateBack"),
                                    QStringLiteral("filled"), card);
    back->setIcon(LineIcons::back(theme.surface));
    back->setMinimumWidth(160);
    // Back asks the nearest PageNavigator to close the gate. With no navigator above it, the
    // button does nothing.
    connect(back, &QPushButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this)) navigator->close(this);
    });
    card->addAction(back);

    auto* body = new QWidget;
    card->centreIn(body);
    auto* page = new PageFrame(PermissionGateViewModel::kRestrictedTitle, body, this);
    page->setObjectName(QStringLiteral("permissionGateRestricted"));
    page->setAccessibleName(PermissionGateViewModel::kRestrictedTitle);
    restricted_ = page;
    addWidget(restricted_);

    connect(viewModel_, &PermissionGateViewModel::changed, this, &PermissionGate::render);
    // render() is called once directly, so a state the view model already holds before the
    // connection, Loading at the least, is shown.
    render();
}

void PermissionGate::render() {
    switch (viewModel_->showing()) {
        case PermissionGateViewModel::Showing::Loading:
            setCurrentWidget(loading_);
            break;
        case PermissionGateViewModel::Showing::Child:
            setCurrentWidget(child_);
            break;
        case PermissionGateViewModel::Showing::Restricted:
            setCurrentWidget(restricted_);
            break;
    }
}

}  // namespace quillo
