/*
 * Turns an optional signed-in member into the chip's label, tooltip and icon choice, using static
 * functions that read only their arguments.
 */
#include "features/auth/presentation/staff_chip_view_model.h"

#include "features/auth/domain/staff_role.h"

#include <QRegularExpression>

namespace quillo {

QString StaffChipViewModel::labelFor(const std::optional<StaffUser>& staff, StaffChipSize size) {
    // Trimming first means a name made only of spaces counts as empty and gets the sign-in label.
    const QString name = staff ? staff->fullName.trimmed() : QString();
    if (name.isEmpty()) return kSignInLabel;
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    // The name is trimmed and not empty, so skipping empty parts leaves at least one word and
    // first() is valid.
    const QStringList words = name.split(kSpaces, Qt::SkipEmptyParts);
    switch (size) {
        case StaffChipSize::full:
            return name;
        case StaffChipSize::compact:
            return words.first();
        case StaffChipSize::tiny:
            // Two words or more take each end word's initial, so "Jo Lee Park" gives "JP"; a
            // single word takes its first two letters, so "Jo" gives "JO".
            if (words.size() >= 2) return (words.first().left(1) + words.last().left(1)).toUpper();
            return words.first().left(2).toUpper();
    }
    return name;
}

QString StaffChipViewModel::tooltipFor(const std::optional<StaffUser>& staff) {
    if (!staff) return QStringLiteral("Sign in");
    QString text = QStringLiteral("Signed in: ") + staff->fullName;
    // A role string that parse does not recognise leaves out the parenthesis and its label.
    if (const std::optional<StaffRole> role = StaffRole::parse(staff->role))
        text += QStringLiteral(" (") + role->label() + QLatin1Char(')');
    return text + QStringLiteral(" - tap to switch");
}

bool StaffChipViewModel::showsAdminIcon(const std::optional<StaffUser>& staff) {
    return staff &&
           (staff->role == QStringLiteral("manager") || staff->role == QStringLiteral("admin"));
}

}  // namespace quillo
