/*
 * Shows a card over a CustomerPickerViewModel, with two pages in a stacked widget: a search page
 * that lists customers and a create page for a new one. Widgets push input into the view model,
 * and the model's changed signal runs render. render copies the mode, title, marks, empty text,
 * field texts and saving state back into the widgets. Choosing a row completes the dialog result
 * with that customer, while the walk-in button and close dismiss it. The create page's save
 * coroutine completes the result with the saved customer, and errors from the model go to the
 * nearest Messenger.
 */
#include "features/customers/presentation/customer_picker_dialog.h"

#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/money_field.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/customers/domain/customer_account_texts.h"
#include "features/customers/presentation/account_row_delegate.h"

#include <qcoro/qcorotask.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillo {

namespace {

using Texts = CustomerAccountTexts;
using Mode = CustomerPickerViewModel::Mode;
using form_parts::button;
using form_parts::field;
using form_parts::label;

// The width is fixed; 600 is both the maximum height and the height sizeHint asks for.
constexpr int kPickerWidth = 550;
constexpr int kHeight = 600;
// On a small till screen the dialog gives up height before it clips its list.
constexpr int kMinimumHeight = 380;

// A button whose face is laid out by its own layout (a title over a line of detail): it is as
// tall as that layout needs.
class LaidOutButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // expandedTo takes the larger width and the larger height of the two, so the face never gets
    // less room than its title and detail need.
    QSize sizeHint() const override {
        const QSize own = QPushButton::sizeHint();
        return layout() ? own.expandedTo(layout()->sizeHint()) : own;
    }
    // Returning the full hint stops a layout from squeezing the button below its texts.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QFuture<std::optional<Customer>> CustomerPickerDialog::show(QWidget* context,
                                                            CustomerRepository& customers,
                                                            std::optional<Customer> current) {
    DialogHost* host = DialogHost::of(context);
    // Without a DialogHost above context, nothing is shown and the caller gets an already finished
    // future holding no customer.
    if (!host) {
        qCWarning(lcQuillo) << "customer picker: no dialog host above the screen; not shown";
        return QtFuture::makeReadyFuture(std::optional<Customer>());
    }
    // A pointer is captured because the factory runs later; the repository must outlive the dialog
    // it builds.
    CustomerRepository* repository = &customers;
    return host->show<Customer>(
        [repository, current](DialogResult<Customer> result) -> QWidget* {
            return new CustomerPickerDialog(*repository, current, result);
        },
        DialogHost::Options{.barrierDismissible = true});
}

CustomerPickerDialog::CustomerPickerDialog(CustomerRepository& customers,
                                           std::optional<Customer> current,
                                           DialogResult<Customer> result, QWidget* parent)
    : QFrame(parent),
      viewModel_(new CustomerPickerViewModel(customers, std::move(current), this)),
      result_(std::move(result)) {
    setObjectName(QStringLiteral("customerPicker"));
    setAccessibleName(QStringLiteral("Select Customer"));
    setProperty("card", true);
    setFixedWidth(kPickerWidth);
    setMinimumHeight(kMinimumHeight);
    setMaximumHeight(kHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    const form_parts::DialogHeading heading = form_parts::dialogHeading(
        this, column, &LineIcons::person, MessageKind::Accent, viewModel_->title(), {});
    title_ = heading.title;
    title_->setObjectName(QStringLiteral("pickerTitle"));
    QPushButton* close = heading.close;
    close->setObjectName(QStringLiteral("pickerClose"));

    // Search is page 0 and create is page 1; render picks the index by the same numbers.
    modes_ = new QStackedWidget(this);
    modes_->addWidget(buildSearch());
    modes_->addWidget(buildCreate());
    column->addWidget(modes_, 1);

    connect(close, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    connect(viewModel_, &CustomerPickerViewModel::changed, this, &CustomerPickerDialog::render);
    connect(viewModel_, &CustomerPickerViewModel::failed, this, [this](const QString& text) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(text, MessageKind::Error);
    });
    // One render runs before any signal, so the first page, the walk-in mark and the buttons match
    // the model from the start.
    render();
}

QWidget* CustomerPickerDialog::buildSearch() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("pickerSearch"));
    search_->setAccessibleName(QStringLiteral("Search customers"));
    search_->setPlaceholderText(QStringLiteral("Search by name or phone…"));
    search_->setClearButtonEnabled(true);
    top->addWidget(search_, 1);
    auto* create = button(QStringLiteral("New"), QStringLiteral("pickerNew"),
                          QStringLiteral("outlined"), page);
    top->addWidget(create);
    column->addLayout(top);

    auto* walkIn = new LaidOutButton(page);
    walkIn->setObjectName(QStringLiteral("pickerWalkIn"));
    walkIn->setProperty("variant", QStringLiteral("outlined"));
    walkIn->setAccessibleName(QStringLiteral("Walk-in Customer (Anonymous)"));
    walkIn->setAccessibleDescription(
        QStringLiteral("Standard cash/card/transfer sales without account ledger"));
    // A layout inside the button lays out its face; LaidOutButton sizes itself to that layout.
    auto* walkInRow = new QHBoxLayout(walkIn);
    walkInRow->setContentsMargins(14, 10, 14, 10);
    auto* walkInTexts = new QVBoxLayout;
    walkInTexts->setSpacing(0);
    auto* walkInTitle = label(QStringLiteral("Walk-in Customer (Anonymous)"), {}, walkIn);
    QFont bold = walkInTitle->font();
    bold.setBold(true);
    walkInTitle->setFont(bold);
    walkInTexts->addWidget(walkInTitle);
    walkInTexts->addWidget(
        label(QStringLiteral("Standard cash/card/transfer sales without account ledger"),
              QStringLiteral("hint"), walkIn));
    walkInRow->addLayout(walkInTexts, 1);
    walkInMark_ = form_parts::iconLabel(
        LineIcons::check(AppTheme::lightTheme().textInk(Tone::success)), 20, walkIn);
    walkInMark_->setObjectName(QStringLiteral("pickerWalkInMark"));
    walkInMark_->setAccessibleName(QStringLiteral("Current customer"));
    walkInRow->addWidget(walkInMark_);
    // The labels pass clicks through, so clicking on the texts still presses the button.
    for (QLabel* shown : walkIn->findChildren<QLabel*>())
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(walkIn);

    LiveListModel<Customer>* rows = viewModel_->customers();
    list_ = makeRowListView(QStringLiteral("pickerList"), QStringLiteral("Customers"), rows, page);
    // Every painted row has the delegate's fixed height, so the view may measure one row and reuse
    // the result.
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new AccountRowDelegate(
        [this, rows](int row) {
            const Customer& c = rows->rowAt(row);
            AccountRow shown;
            shown.initial = Texts::initial(c.fullName);
            shown.title = c.fullName;
            if (auto debt = Texts::pickerDebt(c))
                shown.badges << AccountRow::Badge{*debt, MessageKind::Error};
            shown.detail = Texts::pickerCredit(c);
            shown.highlighted = viewModel_->isCurrent(c);
            shown.marker = shown.highlighted ? &LineIcons::check : &LineIcons::chevronRight;
            return shown;
        },
        list_));
    listState_ = new ListStateView(list_, rows, rows, page);
    listState_->setEmptyIcon(LineIcons::people(AppTheme::lightTheme().secondaryText));
    listState_->setObjectName(QStringLiteral("pickerListState"));
    column->addWidget(listState_, 1);
    addThis_ = button(QStringLiteral("Add This Customer"), QStringLiteral("pickerAddThis"),
                      QStringLiteral("filled"), page);
    column->addWidget(addThis_, 0, Qt::AlignHCenter);
    column->addStretch(0);

    // viewModel_ is the context of these connections, so they end when the model is deleted.
    connect(search_, &QLineEdit::textChanged, viewModel_,
            [this](const QString& text) { viewModel_->setSearchText(text); });
    connect(create, &QPushButton::clicked, viewModel_,
            [this] { viewModel_->setMode(Mode::create); });
    connect(walkIn, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    // clicked handles a mouse choice and activated also handles the keyboard, so both complete
    // with the same row.
    connect(list_, &QListView::clicked, this, [this, rows](const QModelIndex& index) {
        if (index.isValid()) result_.complete(rows->rowAt(index.row()));
    });
    connect(list_, &QListView::activated, this, [this, rows](const QModelIndex& index) {
        if (index.isValid()) result_.complete(rows->rowAt(index.row()));
    });
    // Shown by render only when the list has finished loading and is empty.
    connect(addThis_, &QPushButton::clicked, viewModel_,
            [this] { viewModel_->addSearchedCustomer(); });
    return page;
}

QWidget* CustomerPickerDialog::buildCreate() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The create fields start empty; render copies the model's values into them.
    fullName_ = field(page, column, QStringLiteral("pickerFullName"),
                      QStringLiteral("Customer Full Name *"));
    fullName_->setPlaceholderText(QStringLiteral("e.g. Adaeze Okafor"));
    phone_ = field(page, column, QStringLiteral("pickerPhone"), QStringLiteral("Phone Number"), {},
                   Qt::ImhDialableCharactersOnly);
    phone_->setPlaceholderText(QStringLiteral("e.g. 0803 123 4567"));
    email_ = field(page, column, QStringLiteral("pickerEmail"),
                   QStringLiteral("Email Address (Optional)"), {}, Qt::ImhEmailCharactersOnly);
    email_->setPlaceholderText(QStringLiteral("e.g. adaeze@example.com"));
    creditLimit_ = new MoneyField(page);
    column->addWidget(
        form_parts::fieldCaption(QStringLiteral("Credit Limit (₦)"), creditLimit_->edit(), page));
    creditLimit_->edit()->setObjectName(QStringLiteral("pickerCreditLimit"));
    creditLimit_->edit()->setAccessibleName(QStringLiteral("Credit Limit (₦)"));
    creditLimit_->setPlaceholderText(QStringLiteral("e.g. 50000"));
    column->addWidget(creditLimit_);
    column->addWidget(label(QStringLiteral("Maximum amount this customer can purchase on credit."),
                            QStringLiteral("hint"), page));
    column->addStretch(1);

    back_ = button(QStringLiteral("Back to Search"), QStringLiteral("pickerBack"),
                   QStringLiteral("text"), page);
    // "&&": a single "&" would mark a keyboard mnemonic and not show.
    save_ = button(QStringLiteral("Save && Select Customer"), QStringLiteral("pickerSave"),
                   QStringLiteral("filled"), page);
    save_->setAccessibleName(QStringLiteral("Save & Select Customer"));
    save_->setMinimumWidth(220);
    save_->setDefault(true);
    // The spinner sits in a layout inside the save button, so it is centred over the button face
    // while the text is cleared.
    auto* inside = new QHBoxLayout(save_);
    inside->setContentsMargins(0, 0, 0, 0);
    saving_ = new ProgressSpinner(18, 2.5, save_);
    saving_->setObjectName(QStringLiteral("pickerSaving"));
    saving_->setColor(AppTheme::lightTheme().primary);
    saving_->hide();
    inside->addWidget(saving_, 0, Qt::AlignCenter);
    column->addLayout(form_parts::actionRow(back_, save_));

    // textEdited fires only for user edits, not for setText, so render filling the fields does not
    // echo back into the model.
    connect(fullName_, &QLineEdit::textEdited, viewModel_,
            [this](const QString& text) { viewModel_->setFullName(text); });
    connect(phone_, &QLineEdit::textEdited, viewModel_,
            [this](const QString& text) { viewModel_->setPhone(text); });
    connect(email_, &QLineEdit::textEdited, viewModel_,
            [this](const QString& text) { viewModel_->setEmail(text); });
    connect(creditLimit_, &MoneyField::textEdited, viewModel_,
            [this](const QString& text) { viewModel_->setCreditLimit(text); });
    connect(back_, &QPushButton::clicked, viewModel_,
            [this] { viewModel_->setMode(Mode::search); });
    // Save runs as the save coroutine, launched through TaskLauncher rather than awaited here.
    connect(save_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, nullptr, &CustomerPickerDialog::save, "save customer");
    });
    return page;
}

// Asks for the full picker size; the minimum and maximum heights still bound what the host gives.
QSize CustomerPickerDialog::sizeHint() const {
    return QSize(kPickerWidth, kHeight);
}

void CustomerPickerDialog::render() {
    const bool create = viewModel_->mode() == Mode::create;
    title_->setText(form_parts::keepWordsWhole(viewModel_->title()));
    setAccessibleName(viewModel_->title());
    const int page = create ? 1 : 0;
    // switched is taken before the index changes, so focus moves only when the page actually
    // changes.
    const bool switched = modes_->currentIndex() != page;
    modes_->setCurrentIndex(page);

    walkInMark_->setVisible(viewModel_->walkInIsCurrent());
    listState_->setEmptyText(viewModel_->emptyText());
    LiveListModel<Customer>* rows = viewModel_->customers();
    // Add This Customer appears only for a loaded, empty list; while the list is loading it stays
    // hidden.
    addThis_->setVisible(rows->state() == KeyedListModel::State::Ready && rows->rowCount() == 0);
    // The delegate reads the highlight from the model when painting, so the rows are repainted on
    // each change.
    list_->viewport()->update();

    // The fields keep their text across modes; the model holds it.
    if (fullName_->text() != viewModel_->fullName()) fullName_->setText(viewModel_->fullName());
    if (phone_->text() != viewModel_->phone()) phone_->setText(viewModel_->phone());
    if (email_->text() != viewModel_->email()) email_->setText(viewModel_->email());
    if (creditLimit_->text() != viewModel_->creditLimit())
        creditLimit_->setText(viewModel_->creditLimit());
    // While saving, Back and Save are disabled so that no second save or page change can start.
    const bool saving = viewModel_->isSaving();
    back_->setEnabled(!saving);
    save_->setEnabled(!saving);
    // The label is cleared so that the spinner shows alone on the button.
    save_->setText(saving ? QString() : QStringLiteral("Save && Select Customer"));
    saving_->setVisible(saving);

    if (switched) {
        QWidget* first = create ? static_cast<QWidget*>(fullName_) : search_;
        // Deferred to the event loop so that the new page is shown before it takes focus; using
        // the widget as context drops the call if the widget is deleted.
        QTimer::singleShot(0, first, [first] { first->setFocus(Qt::OtherFocusReason); });
    }
}

QCoro::Task<> CustomerPickerDialog::save() {
    // The dialog may be deleted while the save is awaited; the guarded pointer shows whether it
    // still exists.
    QPointer<CustomerPickerDialog> self(this);
    auto saved = viewModel_->save();
    std::optional<Customer> customer = co_await saved;
    // When the dialog is gone or no customer comes back, nothing is completed and the card stays
    // as it is.
    if (!self || !customer) co_return;
    result_.complete(*customer);
}

}  // namespace quillo
