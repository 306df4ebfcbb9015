/*
 * Builds the promotions page: a list of promotion cards fed by the view model's live list, a "New
 * Promotion" action, and an empty panel that takes the list's place when it has no rows. The card
 * delegate and the keyboard filter get the same two callbacks, so a click on a card's switch or
 * delete button and a Space or Delete key both go through startToggle or startDelete. Those read
 * the row's Promotion and hand a coroutine to TaskLauncher, with the list as the widget it is tied
 * to. cardRect, deleteRect and switchRect work only from a row rectangle. Failures and the deleted
 * notice arrive through the view model's alert signal.
 */
#include "features/promotions/presentation/promotions_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "core/widgets/toggle_switch.h"
#include "features/promotions/presentation/create_promo_dialog.h"
#include "features/promotions/presentation/promotion_card_delegate.h"
#include "features/promotions/presentation/promotion_card_parts.h"

#include <qcoro/qcorofuture.h>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillo {

namespace {

using promotion_card_parts::kGap;
// Horizontal inset of a card from the row's edges; the vertical inset is the shared kGap.
constexpr int kSideMargin = 20;
constexpr QSize kSwitchSize = ToggleSwitch::kTrackSize;
constexpr QSize kDeleteSize(36, 36);

// From the keyboard: Space works the current card's switch, Delete its delete button.
class CardKeys : public QObject {
public:
    // Parented to the list, so the filter is destroyed with it; it only sees events delivered to
    // the list widget itself.
    CardKeys(QListView* list, std::function<void(int)> toggle, std::function<void(int)> remove)
        : QObject(list), list_(list), toggle_(std::move(toggle)), remove_(std::move(remove)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Everything other than a key press on the list passes through untouched.
        if (watched != list_ || event->type() != QEvent::KeyPress) return false;
        const QModelIndex current = list_->currentIndex();
        // With no current row, even Space and Delete fall through to the list's own handling.
        if (!current.isValid()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            toggle_(current.row());
            // Returning true consumes the key, so the list's default handling of it does not also
            // run.
            return true;
        }
        if (key == Qt::Key_Delete) {
            remove_(current.row());
            return true;
        }
        return false;
    }

private:
    QListView* list_;
    std::function<void(int)> toggle_;
    std::function<void(int)> remove_;
};

// Builds a centred, word-wrapped label carrying a dynamic "role" property; the empty panel's title
// and hint use it.
QLabel* label(const QString& text, const QString& role, const QString& name, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setProperty("role", role);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    return shown;
}

}  // namespace

PromotionsScreen::PromotionsScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Promotions & Discounts"), nullptr, parent),
      viewModel_(new PromotionsScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("promotionsScreen"));
    setAccessibleName(QStringLiteral("Promotions & Discounts"));

    newPromotion_ = new QPushButton(QStringLiteral("New Promotion"), this);
    newPromotion_->setObjectName(QStringLiteral("newPromotion"));
    newPromotion_->setProperty("variant", QStringLiteral("filled"));
    // The same launch is wired to the empty panel's button, so both open the same dialog.
    connect(newPromotion_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newPromotion_, &PromotionsScreen::newPromotion, "new promotion");
    });
    addAction(newPromotion_);

    LiveListModel<Promotion>* rows = viewModel_->promotions();
    list_ =
        makeRowListView(QStringLiteral("promotionList"), QStringLiteral("Promotions"), rows, this);
    list_->setAccessibleDescription(
        QStringLiteral("Space switches the current promotion on or off; Delete removes it."));
    // Cards need not share one height, since the minimum spend and window lines are optional.
    list_->setUniformItemSizes(false);
    // Mouse tracking sends the list mouse moves even with no button held.
    list_->setMouseTracking(true);
    list_->setProperty("ground", QStringLiteral("page"));
    // These lambdas are shared by the delegate and CardKeys, so a mouse click and a key press go
    // through the same path.
    auto toggle = [this](int row) { startToggle(row); };
    auto remove = [this](int row) { startDelete(row); };
    list_->setItemDelegate(new PromotionCardDelegate(rows, toggle, remove, list_));
    new CardKeys(list_, toggle, remove);
    listState_ = new ListStateView(list_, rows, rows);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("promotionsEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    QLabel* emptyIcon =
        form_parts::iconLabel(LineIcons::percent(AppTheme::lightTheme().secondaryText), 48, empty_);
    emptyIcon->setObjectName(QStringLiteral("promotionsEmptyIcon"));
    emptyColumn->addWidget(emptyIcon);
    emptyColumn->addWidget(label(QStringLiteral("No promotions yet."), QStringLiteral("title"),
                                 QStringLiteral("promotionsEmptyTitle"), empty_));
    emptyColumn->addWidget(label(QStringLiteral("Create a discount or promo rule to get started."),
                                 QStringLiteral("hint"), QStringLiteral("promotionsEmptyText"),
                                 empty_));
    emptyColumn->addSpacing(12);
    createFirst_ = new QPushButton(QStringLiteral("Create First Promotion"), empty_);
    createFirst_->setObjectName(QStringLiteral("createFirstPromotion"));
    createFirst_->setProperty("variant", QStringLiteral("filled"));
    connect(createFirst_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, createFirst_, &PromotionsScreen::newPromotion, "new promotion");
    });
    emptyColumn->addWidget(createFirst_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);

    // An empty list offers its first promotion in place of the empty text.
    listState_->setEmptyWidget(empty_);
    listState_->setObjectName(QStringLiteral("promotionsContent"));
    setBody(listState_);

    // Alerts go to the nearest Messenger, always as an error; if none is found, the text is not
    // shown. Failures are also logged by the view model.
    connect(viewModel_, &PromotionsScreenViewModel::alert, this, [this](const QString& text) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(text, MessageKind::Error);
    });
}

PromotionsScreen::~PromotionsScreen() = default;

// Example: a row at (0,0) sized 400×100 gives a card from (20,6) to (379,93), that is 360×88.
QRect PromotionsScreen::cardRect(const QRect& row) {
    return row.adjusted(kSideMargin, kGap, -kSideMargin, -kGap);
}

QRect PromotionsScreen::deleteRect(const QRect& row) {
    const QRect card = cardRect(row);
    // The delete box sits 10 px inside the card's right edge and 12 px below its top. For the card
    // above: left = 379 − 10 − 36 = 333, top = 18, a 36×36 box.
    return QRect(QPoint(card.right() - 10 - kDeleteSize.width(), card.top() + 12), kDeleteSize);
}

QRect PromotionsScreen::switchRect(const QRect& row) {
    const QRect bin = deleteRect(row);
    // The switch sits 14 px left of the delete box and is centred on its middle, 1 px lower; with
    // the box above, its left is 333 − 14 − track width.
    return QRect(QPoint(bin.left() - 14 - kSwitchSize.width(),
                        bin.center().y() - kSwitchSize.height() / 2 + 1),
                 kSwitchSize);
}

void PromotionsScreen::startToggle(int row) {
    // The promotion is read when the action starts and passed by value, so later updates of the
    // live list do not change which promotion is switched.
    TaskLauncher::run(this, list_, &PromotionsScreen::toggle, "switch promotion",
                      viewModel_->promotions()->rowAt(row));
}

void PromotionsScreen::startDelete(int row) {
    // As with the switch, the promotion to delete is fixed when the action starts; the task is
    // tied to the list, not to a button.
    TaskLauncher::run(this, list_, &PromotionsScreen::remove, "delete promotion",
                      viewModel_->promotions()->rowAt(row));
}

QCoro::Task<> PromotionsScreen::newPromotion() {
    auto closed = CreatePromoDialog::show(this, viewModel_->repository());
    // The screen does nothing with the dialog's outcome; it only waits for it to close.
    co_await closed;
}

QCoro::Task<> PromotionsScreen::toggle(Promotion promotion) {
    // Flips the flag as it was when the action started: an active promotion is stored inactive, an
    // inactive one active.
    auto stored = viewModel_->setActive(promotion.id, !promotion.isActive);
    co_await stored;
}

QCoro::Task<> PromotionsScreen::remove(Promotion promotion) {
    // The confirmation can outlive the screen, so the guard is checked after the await, before
    // viewModel_ is used.
    QPointer<PromotionsScreen> self(this);
    auto answer = ConfirmDialog::show(DialogHost::of(this), QStringLiteral("Delete Promotion?"),
                                      PromotionsScreenViewModel::deleteQuestion(promotion),
                                      QStringLiteral("Delete"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await answer;
    // Cancelling, or the screen being destroyed while the dialog was open, ends the task without
    // deleting anything.
    if (!self || !confirmed) co_return;
    auto deleted = viewModel_->remove(promotion);
    co_await deleted;
}

}  // namespace quillo
