#include "features/promotions/presentation/promotions_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/messenger.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/promotions/domain/promotion_card.h"
#include "features/promotions/presentation/create_promo_dialog.h"

#include <qcoro/qcorofuture.h>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kSideMargin = 20;
constexpr int kGap = 6;
constexpr int kPadding = 16;
constexpr int kNameLine = 28;
constexpr int kLine = 22;
constexpr QSize kSwitchSize(44, 24);
constexpr QSize kDeleteSize(36, 36);

QStringList detailLines(const PromotionCard& card) {
    QStringList lines{card.summary, card.target};
    if (card.minimumSpend) lines << *card.minimumSpend;
    if (card.window) lines << *card.window;
    return lines;
}

// A waste bin, drawn so that it needs no icon theme.
void paintBin(QPainter* painter, const QRect& area, const QColor& colour) {
    const QRectF box = QRectF(area).adjusted(10, 9, -10, -9);
    painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    const qreal lid = box.top() + 3;
    painter->drawLine(QPointF(box.left(), lid), QPointF(box.right(), lid));
    painter->drawLine(QPointF(box.center().x() - 3, box.top()),
                      QPointF(box.center().x() + 3, box.top()));
    QPainterPath can;
    can.moveTo(box.left() + 2, lid);
    can.lineTo(box.left() + 3.5, box.bottom());
    can.lineTo(box.right() - 3.5, box.bottom());
    can.lineTo(box.right() - 2, lid);
    painter->drawPath(can);
    for (qreal x : {box.center().x() - 2.5, box.center().x() + 2.5})
        painter->drawLine(QPointF(x, lid + 3), QPointF(x, box.bottom() - 3));
}

void paintSwitch(QPainter* painter, const QRect& area, bool on, const AppTheme& theme) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? theme.primary : theme.border.darker(115));
    painter->drawRoundedRect(area, area.height() / 2.0, area.height() / 2.0);
    const int knob = area.height() - 6;
    const int x = on ? area.right() - 2 - knob : area.left() + 3;
    painter->setBrush(Qt::white);
    painter->drawEllipse(QRect(x, area.top() + 3, knob, knob));
}

// One promotion per row, painted as a card: name and type badge, the summary, target, minimum
// spend and window lines, and on the right the switch and the delete button. An inactive card
// is greyed; its switch stays clear so it can be switched back on.
class PromotionCardDelegate : public QStyledItemDelegate {
public:
    PromotionCardDelegate(const LiveListModel<Promotion>* rows, std::function<void(int)> toggle,
                          std::function<void(int)> remove, QObject* parent)
        : QStyledItemDelegate(parent),
          rows_(rows),
          toggle_(std::move(toggle)),
          remove_(std::move(remove)) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const PromotionCard card = PromotionCard::of(rows_->rowAt(index.row()));
        const int lines = int(detailLines(card).size());
        return QSize(0, 2 * kGap + 2 * kPadding + kNameLine + lines * kLine);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const PromotionCard card = PromotionCard::of(rows_->rowAt(index.row()));
        const QRect r = PromotionsScreen::cardRect(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(option.rect, theme.background);
        painter->setPen(QPen(card.isActive ? theme.border : theme.border.darker(105), 1));
        painter->setBrush(card.isActive ? theme.surface : theme.background);
        painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius,
                                 theme.cardRadius);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(theme.primary, 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), theme.cardRadius,
                                     theme.cardRadius);
        }

        paintSwitch(painter, PromotionsScreen::switchRect(option.rect), card.isActive, theme);
        paintBin(painter, PromotionsScreen::deleteRect(option.rect), theme.error);

        if (!card.isActive) painter->setOpacity(0.5);
        const int left = r.left() + kPadding;
        const int right = PromotionsScreen::switchRect(option.rect).left() - 12;
        QFont bold = option.font;
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.1);
        const QFontMetrics boldMetrics(bold);
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        small.setBold(true);
        const QFontMetrics smallMetrics(small);
        const int badgeWidth = smallMetrics.horizontalAdvance(card.badge) + 18;
        const int nameTop = r.top() + kPadding;
        const QString name = boldMetrics.elidedText(card.name, Qt::ElideRight,
                                                    std::max(0, right - left - badgeWidth - 10));
        const int nameWidth = boldMetrics.horizontalAdvance(name);
        painter->setFont(bold);
        painter->setPen(theme.text);
        painter->drawText(QRect(left, nameTop, nameWidth + 2, kNameLine),
                          Qt::AlignLeft | Qt::AlignVCenter, name);
        const QRect badge(left + nameWidth + 10, nameTop + (kNameLine - 20) / 2, badgeWidth, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.primaryContainer);
        painter->drawRoundedRect(badge, 10, 10);
        painter->setFont(small);
        painter->setPen(theme.primary);
        painter->drawText(badge, Qt::AlignCenter, card.badge);

        const QStringList lines = detailLines(card);
        int top = nameTop + kNameLine;
        QFont summary = option.font;
        summary.setWeight(QFont::DemiBold);
        const int width = right - left;
        for (int i = 0; i < lines.size(); ++i) {
            painter->setFont(i == 0 ? summary : option.font);
            painter->setPen(i == 0 ? theme.primary : theme.hint);
            const QFontMetrics metrics(painter->font());
            painter->drawText(QRect(left, top, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines[i], Qt::ElideRight, width));
            top += kLine;
        }
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (PromotionsScreen::switchRect(option.rect).adjusted(-6, -8, 6, 8).contains(at)) {
            toggle_(index.row());
            return true;
        }
        if (PromotionsScreen::deleteRect(option.rect).contains(at)) {
            remove_(index.row());
            return true;
        }
        return false;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip &&
            PromotionsScreen::deleteRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Delete promotion"), view);
            return true;
        }
        QToolTip::hideText();
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    const LiveListModel<Promotion>* rows_;
    std::function<void(int)> toggle_;
    std::function<void(int)> remove_;
};

// From the keyboard: Space works the current card's switch, Delete its delete button.
class CardKeys : public QObject {
public:
    CardKeys(QListView* list, std::function<void(int)> toggle, std::function<void(int)> remove)
        : QObject(list), list_(list), toggle_(std::move(toggle)), remove_(std::move(remove)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_ || event->type() != QEvent::KeyPress) return false;
        const QModelIndex current = list_->currentIndex();
        if (!current.isValid()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            toggle_(current.row());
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
    connect(newPromotion_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, newPromotion_, &PromotionsScreen::newPromotion, "new promotion");
    });
    addAction(newPromotion_);

    LiveListModel<Promotion>* rows = viewModel_->promotions();
    list_ =
        makeRowListView(QStringLiteral("promotionList"), QStringLiteral("Promotions"), rows, this);
    list_->setAccessibleDescription(
        QStringLiteral("Space switches the current promotion on or off; Delete removes it."));
    list_->setUniformItemSizes(false);
    list_->setMouseTracking(true);
    list_->setStyleSheet(QStringLiteral("QListView { border: none; background: %1; }")
                             .arg(AppTheme::lightTheme().background.name()));
    auto toggle = [this](int row) { startToggle(row); };
    auto remove = [this](int row) { startDelete(row); };
    list_->setItemDelegate(new PromotionCardDelegate(rows, toggle, remove, list_));
    new CardKeys(list_, toggle, remove);
    listState_ = new ListStateView(list_, rows, rows);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("promotionsEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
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

    content_ = new QStackedWidget;
    content_->setObjectName(QStringLiteral("promotionsContent"));
    content_->addWidget(listState_);
    content_->addWidget(empty_);
    setBody(content_);

    // The spinner and a failure stay with the list's own states; an empty list gets its button.
    connect(rows, &KeyedListModel::stateChanged, this, &PromotionsScreen::refreshBody);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &PromotionsScreen::refreshBody);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &PromotionsScreen::refreshBody);
    connect(rows, &QAbstractItemModel::modelReset, this, &PromotionsScreen::refreshBody);
    connect(viewModel_, &PromotionsScreenViewModel::alert, this, [this](const QString& text) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(text, MessageKind::Error);
    });
    refreshBody();
}

PromotionsScreen::~PromotionsScreen() = default;

QRect PromotionsScreen::cardRect(const QRect& row) {
    return row.adjusted(kSideMargin, kGap, -kSideMargin, -kGap);
}

QRect PromotionsScreen::deleteRect(const QRect& row) {
    const QRect card = cardRect(row);
    return QRect(QPoint(card.right() - 10 - kDeleteSize.width(), card.top() + 12), kDeleteSize);
}

QRect PromotionsScreen::switchRect(const QRect& row) {
    const QRect bin = deleteRect(row);
    return QRect(QPoint(bin.left() - 14 - kSwitchSize.width(),
                        bin.center().y() - kSwitchSize.height() / 2 + 1),
                 kSwitchSize);
}

void PromotionsScreen::refreshBody() {
    const LiveListModel<Promotion>* rows = viewModel_->promotions();
    const bool empty = rows->state() == KeyedListModel::State::Ready && rows->rowCount() == 0;
    content_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(listState_));
}

void PromotionsScreen::startToggle(int row) {
    TaskLauncher::run(this, list_, &PromotionsScreen::toggle, "switch promotion",
                      viewModel_->promotions()->rowAt(row));
}

void PromotionsScreen::startDelete(int row) {
    TaskLauncher::run(this, list_, &PromotionsScreen::remove, "delete promotion",
                      viewModel_->promotions()->rowAt(row));
}

QCoro::Task<> PromotionsScreen::newPromotion() {
    auto closed = CreatePromoDialog::show(this, viewModel_->repository());
    co_await closed;
}

QCoro::Task<> PromotionsScreen::toggle(Promotion promotion) {
    auto stored = viewModel_->setActive(promotion.id, !promotion.isActive);
    co_await stored;
}

QCoro::Task<> PromotionsScreen::remove(Promotion promotion) {
    QPointer<PromotionsScreen> self(this);
    auto answer = ConfirmDialog::show(DialogHost::of(this), QStringLiteral("Delete Promotion?"),
                                      PromotionsScreenViewModel::deleteQuestion(promotion),
                                      QStringLiteral("Delete"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await answer;
    if (!self || !confirmed) co_return;
    auto deleted = viewModel_->remove(promotion);
    co_await deleted;
}

}  // namespace quillo
