#include "features/auth/presentation/permission_gate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/page_frame.h"
#include "core/widgets/progress_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillo {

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

    addWidget(child_);

    auto* text = new QLabel(PermissionGateViewModel::restrictedText(permission));
    text->setObjectName(QStringLiteral("permissionGateText"));
    text->setProperty("role", QStringLiteral("state"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(32, 32, 32, 32);
    bodyColumn->addStretch(1);
    bodyColumn->addWidget(text);
    bodyColumn->addStretch(1);
    auto* page = new PageFrame(PermissionGateViewModel::kRestrictedTitle, body, this);
    page->setObjectName(QStringLiteral("permissionGateRestricted"));
    page->setAccessibleName(PermissionGateViewModel::kRestrictedTitle);
    restricted_ = page;
    addWidget(restricted_);

    connect(viewModel_, &PermissionGateViewModel::changed, this, &PermissionGate::render);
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
