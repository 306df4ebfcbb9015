/*
 * Builds the customer form card: text fields, a money field for the credit limit and a group combo
 * box, each filled from the given CustomerForm. The combo's items carry the stored group codes as
 * data and the labels as text. Save reads every widget back into a new CustomerForm and completes
 * the dialog result only when CustomersScreenViewModel::canSave accepts it; Cancel dismisses.
 */
#include "features/customers/presentation/customer_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/money_field.h"
#include "features/customers/domain/customer_group.h"
#include "features/customers/presentation/customer_dialog_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

using customer_dialog_parts::kDialogWidth;
using customer_dialog_parts::moneyField;
using form_parts::actionRow;
using form_parts::button;
using form_parts::field;
using form_parts::label;

}  // namespace

QWidget* customerDialog(const CustomerForm& form, bool editing, DialogResult<CustomerForm> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(
        QStringLiteral("customerDialog"), CustomersScreenViewModel::customerDialogTitle(editing),
        kDialogWidth, &column, &LineIcons::person, MessageKind::Accent);
    QLineEdit* name = field(card, column, QStringLiteral("customerFullName"),
                            QStringLiteral("Full Name *"), form.fullName);
    QLineEdit* phone =
        field(card, column, QStringLiteral("customerPhone"), QStringLiteral("Phone Number"),
              form.phone, Qt::ImhDialableCharactersOnly);
    QLineEdit* email =
        field(card, column, QStringLiteral("customerEmail"), QStringLiteral("Email Address"),
              form.email, Qt::ImhEmailCharactersOnly);
    QLineEdit* address = field(card, column, QStringLiteral("customerAddress"),
                               QStringLiteral("Physical Address"), form.address);
    MoneyField* limit = moneyField(card, column, QStringLiteral("customerCreditLimit"),
                                   QStringLiteral("Credit Limit (₦)"), form.creditLimit);
    column->addWidget(label(QStringLiteral("Max debt allowed for credit purchases."),
                            QStringLiteral("hint"), card));
    auto* group = new QComboBox(card);
    column->addWidget(
        form_parts::fieldCaption(QStringLiteral("Pricing & Trade Group"), group, card));
    group->setObjectName(QStringLiteral("customerGroup"));
    group->setAccessibleName(QStringLiteral("Pricing & Trade Group"));
    // Items follow CustomerGroup::values, so they appear in the form's order.
    for (CustomerGroup::Value value : CustomerGroup::values()) {
        const CustomerGroup choice(value);
        group->addItem(choice.label(), choice.code());
    }
    // findData compares against the codes held as data, so a stored group matches only when its
    // text equals a code exactly.
    const int chosen = group->findData(form.group);
    // A group this screen does not offer stays as stored until another is chosen.
    if (chosen >= 0) {
        group->setCurrentIndex(chosen);
    } else {
        // The unknown text serves as both label and data, so saving without touching the combo
        // writes it back unchanged.
        group->addItem(form.group, form.group);
        group->setCurrentIndex(group->count() - 1);
    }
    column->addWidget(group);
    column->addWidget(
        label(QStringLiteral("Wholesale group automatically applies wholesale pricing."),
              QStringLiteral("hint"), card));
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("customerCancel"),
                          QStringLiteral("text"), card);
    auto* save = button(QStringLiteral("Save Customer"), QStringLiteral("customerSave"),
                        QStringLiteral("filled"), card);
    save->setDefault(true);
    column->addSpacing(6);
    column->addLayout(actionRow(cancel, save));
    // The result is captured by value and card is the connection context, so the slot goes away
    // with the card.
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    QObject::connect(save, &QPushButton::clicked, card, [=] {
        // The limit is taken as typed text; canSave judges the whole typed form.
        const CustomerForm typed{name->text(),    phone->text(), email->text(),
                                 address->text(), limit->text(), group->currentData().toString()};
        // When canSave refuses, the click does nothing and the card stays open with its text.
        if (CustomersScreenViewModel::canSave(typed)) result.complete(typed);
    });
    return card;
}

}  // namespace quillo
