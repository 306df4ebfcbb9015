/*
 * Backs the promotions screen: a LiveListModel of Promotion rows, keyed by id and fed by the
 * repository's watchAllPromotions stream, plus two coroutines that write through the repository
 * and report through the alert signal. Neither coroutine changes the model itself; a stored change
 * appears when the stream delivers it. Failures are logged under their own category and shown as
 * staff text.
 */
#include "features/promotions/presentation/promotions_screen_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "features/promotions/application/promotions_repository.h"
#include "features/promotions/domain/promotion_card.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcPromotionsScreen, "quillo.promotions.screen")

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

PromotionsScreenViewModel::PromotionsScreenViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      promotions_(new LiveListModel<Promotion>(
          [](const Promotion& p) { return p.id; },
          {{QStringLiteral("Promotion"),
            [](const Promotion& p, int role) -> QVariant {
                // Only display and accessible text are served; every other role gets an empty
                // QVariant. The text joins the card's name, badge, summary, target, the optional
                // minimum spend and window, then Active or Inactive, separated by ", ".
                if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
                const PromotionCard card = PromotionCard::of(p);
                QStringList parts{card.name, card.badge, card.summary, card.target};
                if (card.minimumSpend) parts << *card.minimumSpend;
                if (card.window) parts << *card.window;
                parts << (card.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"));
                return parts.join(QStringLiteral(", "));
            }}},
          this)) {
    promotions_->listen(services_.promotions.watchAllPromotions());
}

QCoro::Task<> PromotionsScreenViewModel::setActive(QString id, bool isActive) {
    // If the view model is destroyed during the await, a failure is still logged, but no signal is
    // emitted from the gone object.
    QPointer<PromotionsScreenViewModel> self(this);
    try {
        auto stored = services_.promotions.togglePromotion(id, isActive);
        co_await stored;
    } catch (const std::exception& e) {
        qCWarning(lcPromotionsScreen) << "switching promotion" << id << "failed:" << e.what();
        if (self) emit alert(staffTextOf(e));
    }
}

QCoro::Task<> PromotionsScreenViewModel::remove(Promotion promotion) {
    QPointer<PromotionsScreenViewModel> self(this);
    try {
        auto deleted = services_.promotions.deletePromotion(promotion.id);
        co_await deleted;
        // The deleted notice is sent as an alert too, but only after the delete succeeds and only
        // if the object still exists.
        if (!self) co_return;
        emit alert(deletedText(promotion));
    } catch (const std::exception& e) {
        qCWarning(lcPromotionsScreen)
            << "deleting promotion" << promotion.id << "failed:" << e.what();
        if (self) emit alert(staffTextOf(e));
    }
}

QString PromotionsScreenViewModel::deleteQuestion(const Promotion& promotion) {
    // Example: a promotion named Summer gives: Remove "Summer" permanently?
    return QStringLiteral("Remove ") + quoted(promotion.name) + QStringLiteral(" permanently?");
}

QString PromotionsScreenViewModel::deletedText(const Promotion& promotion) {
    return quoted(promotion.name) + QStringLiteral(" has been deleted.");
}

}  // namespace quillo
