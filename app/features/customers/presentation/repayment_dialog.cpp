/*
 * Builds the repayment dialog card. It shows the debt box, the amount field pre-filled from the
 * form, Cash/Card/Transfer radio buttons, an optional note, and Cancel and Record Payment buttons.
 * Cancel dismisses the result. Record collects the typed values and completes the result only when
 * the view model's canRecord accepts them; otherwise the dialog stays open and nothing is
 * reported.
 */
#include "features/customers/presentation/repayment_dialog.h"

#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/money_field.h"
#include "features/customers/presentation/customer_dialog_parts.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace quillo {

namespace {

using customer_dialog_parts::kDialogWidth;
using customer_dialog_parts::moneyField;
using form_parts::actionRow;
using form_parts::button;
using form_parts::field;
using form_parts::label;

}  // namespace

QWidget* repaymentDialog(const QString& title, const QString& debt, const RepaymentForm& form,
                         DialogResult<RepaymentForm> result) {
    QVBoxLayout* column = nullptr;
    QFrame* card = form_parts::dialogCard(QStringLiteral("repaymentDialog"), title, kDialogWidth,
                                          &column, &LineIcons::receipt, MessageKind::Accent);
    auto* box = new QFrame(card);
    box->setObjectName(QStringLiteral("repaymentDebtBox"));
    box->setProperty("card", true);
    auto* boxRow = new QHBoxLayout(box);
    // What the customer owes, in the ink of a debt.
    QLabel* debtCaption = label(QStringLiteral("Current Debt:"), {}, box);
    form_parts::setInk(debtCaption, Tone::critical);
    boxRow->addWidget(debtCaption);
    boxRow->addStretch(1);
    auto* debtText = label(debt, {}, box);
    form_parts::setInk(debtText, Tone::critical);
    debtText->setObjectName(QStringLiteral("repaymentDebt"));
    debtText->setAccessibleName(QStringLiteral("Current Debt"));
    QFont strong = debtText->font();
    strong.setBold(true);
    // Scales the debt figure by 1.3, for example 10 pt to 13 pt, so it stands out from its
    // caption.
    strong.setPointSizeF(strong.pointSizeF() * 1.3);
    debtText->setFont(strong);
    boxRow->addWidget(debtText);
    column->addWidget(box);

    MoneyField* amount = moneyField(card, column, QStringLiteral("repaymentAmount"),
                                    QStringLiteral("Amount Paid (₦) *"), form.amount);
    column->addWidget(label(QStringLiteral("Payment Method"), QStringLiteral("hint"), card));
    auto* methods = new QButtonGroup(card);
    auto* methodRow = new QHBoxLayout;
    // The array's order fixes the left-to-right order of the radio buttons.
    const std::pair<PaymentMethod, QString> choices[] = {
        {PaymentMethod::cash, QStringLiteral("Cash")},
        {PaymentMethod::card, QStringLiteral("Card")},
        {PaymentMethod::transfer, QStringLiteral("Transfer")},
    };
    for (const auto& [method, text] : choices) {
        auto* choice = new QRadioButton(text, card);
        choice->setObjectName(QStringLiteral("repaymentMethod_") + method.name());
        // Exactly the button matching the form's method starts checked.
        choice->setChecked(method == form.method);
        // Each button's group id is the method's numeric value, so checkedId() converts straight
        // back to a PaymentMethod on Record.
        methods->addButton(choice, int(PaymentMethod::Value(method)));
        methodRow->addWidget(choice);
    }
    methodRow->addStretch(1);
    column->addLayout(methodRow);
    QLineEdit* note = field(card, column, QStringLiteral("repaymentNote"),
                            QStringLiteral("Notes / Reference (Optional)"), form.note);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("repaymentCancel"),
                          QStringLiteral("text"), card);
    auto* record = button(QStringLiteral("Record Payment"), QStringLiteral("repaymentRecord"),
                          QStringLiteral("filled"), card);
    // Pressing Enter in the dialog triggers Record Payment, not Cancel.
    record->setDefault(true);
    column->addSpacing(6);
    column->addLayout(actionRow(cancel, record));
    // With the card as the connection's context, both handlers are disconnected when the card is
    // destroyed.
    QObject::connect(cancel, &QPushButton::clicked, card, [result] { result.dismiss(); });
    // The captured widget pointers are children of the card, so they live exactly as long as this
    // connection.
    QObject::connect(record, &QPushButton::clicked, card, [=] {
        const RepaymentForm typed{amount->text(),
                                  PaymentMethod(PaymentMethod::Value(methods->checkedId())),
                                  note->text()};
        // An unreadable or zero amount leaves the dialog open without completing.
        if (CustomersScreenViewModel::canRecord(typed)) result.complete(typed);
    });
    return card;
}

}  // namespace quillo
