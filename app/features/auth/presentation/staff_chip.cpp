/*
 * Draws the header's staff chip as a button whose layout holds a role icon, the elided name and a
 * swap mark, and passes clicks to a stored callback. setStaff and setSize each store their value
 * and call render. render asks StaffChipViewModel for the icon choice, the label and the tooltip,
 * so the widget keeps no text rules of its own.
 */
#include "features/auth/presentation/staff_chip.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillo {

namespace {

// Side lengths in pixels of the role icon's pixmap and the swap mark's pixmap.
constexpr int kIcon = 20;
constexpr int kSwap = 16;

}  // namespace

StaffChip::StaffChip(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("staffChip"));
    setProperty("variant", QStringLiteral("outlined"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 10, 6);
    row->setSpacing(8);
    icon_ = new QLabel(this);
    // The child labels let mouse events pass through, so a press anywhere on the chip reaches the
    // button and raises clicked.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon_);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("staff-chip-label"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
    auto* swap = new QLabel(this);
    swap->setPixmap(LineIcons::swap(AppTheme::lightTheme().hint).pixmap(kSwap, kSwap));
    swap->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(swap);
    // onTap_ stays empty until setOnTap is called, and a tap before then does nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (onTap_) onTap_();
    });
    // The first render runs with no staff, so the chip starts with the sign-in label and the
    // person icon.
    render();
}

void StaffChip::setStaff(std::optional<StaffUser> staff) {
    staff_ = std::move(staff);
    render();
}

void StaffChip::setSize(StaffChipSize size) {
    size_ = size;
    render();
}

// The hint is the layout's, which the label's maximum width bounds; minimumSizeHint returns the
// same value, so layouts do not squeeze the chip below it.
QSize StaffChip::sizeHint() const {
    return layout()->sizeHint();
}

void StaffChip::render() {
    const AppTheme& theme = AppTheme::lightTheme();
    const QIcon icon = StaffChipViewModel::showsAdminIcon(staff_)
                           ? LineIcons::shield(theme.primary)
                           : LineIcons::person(theme.primary);
    icon_->setPixmap(icon.pixmap(kIcon, kIcon));
    const QString label = StaffChipViewModel::labelFor(staff_, size_);
    const int maxWidth = labelMaxWidth(size_);
    // The visible text is cut with a trailing ellipsis at the size's width, for example 40 pixels
    // for tiny. The accessible name keeps the whole label.
    label_->setText(label_->fontMetrics().elidedText(label, Qt::ElideRight, maxWidth));
    label_->setMaximumWidth(maxWidth);
    label_->setAccessibleName(label);
    const QString tooltip = StaffChipViewModel::tooltipFor(staff_);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    // Tells the parent layout that the hint may have changed with the new text.
    updateGeometry();
}

}  // namespace quillo
