/*
 * Builds the add-supplier dialog card: six text fields, a Cancel button that dismisses the result,
 * and a Save button that completes it with a SupplierForm. Save does nothing while the company
 * name is blank after trimming, so the dialog stays open until a name is entered.
 */
#include "features/purchasing/presentation/supplier_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "features/purchasing/presentation/purchasing_dialog_parts.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using form_parts::actionRow;
using form_parts::button;
using form_parts::field;
using purchasing_dialog_parts::kDialogWidth;

}  // namespace

QWidget* supplierDialog(DialogResult<SupplierForm> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(QStringLiteral("addSupplierDialog"),
                                          QStringLiteral("Add New Supplier"), kDialogWidth, &column,
                                          &LineIcons::truck, MessageKind::Accent);
    // The star marks the one field that Save checks.
    QLineEdit* name = field(card, column, QStringLiteral("supplierName"),
                            QStringLiteral("Supplier Company Name *"));
    QLineEdit* contact = field(card, column, QStringLiteral("supplierContact"),
                               QStringLiteral("Contact Person Name"));
    // These input-method hints limit on-screen keyboards to dialable or email characters; they do
    // not validate what is typed.
    QLineEdit* phone = field(card, column, QStringLiteral("supplierPhone"),
                             QStringLiteral("Phone Number"), {}, Qt::ImhDialableCharactersOnly);
    QLineEdit* email = field(card, column, QStringLiteral("supplierEmail"),
                             QStringLiteral("Email Address"), {}, Qt::ImhEmailCharactersOnly);
    QLineEdit* address = field(card, column, QStringLiteral("supplierAddress"),
                               QStringLiteral("Warehouse / Office Address"));
    QLineEdit* notes =
        field(card, column, QStringLiteral("supplierNotes"), QStringLiteral("Notes"));
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("supplierCancel"),
                          QStringLiteral("text"), card);
    auto* save = button(QStringLiteral("Save Supplier"), QStringLiteral("supplierSave"),
                        QStringLiteral("filled"), card);
    save->setDefault(true);
    column->addSpacing(6);
    column->addLayout(actionRow(cancel, save));
    // Cancel ends the dialog with no form.
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    // Captures the field pointers by value and reads their texts at click time. The texts go out
    // untrimmed, in SupplierForm's field order from name to notes.
    QObject::connect(save, &QPushButton::clicked, card, [=] {
        if (!PurchasingScreenViewModel::canSaveSupplier(name->text())) return;
        result.complete({name->text(), contact->text(), phone->text(), email->text(),
                         address->text(), notes->text()});
    });
    return card;
}

}  // namespace quillo
