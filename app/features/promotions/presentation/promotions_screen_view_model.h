#pragma once

#include "core/database/rows.h"
#include "core/models/live_list_model.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

namespace quillo {

class PromotionsRepository;

// The rules of the promotions screen: the live list of every promotion, newest first, and the
// switch and delete of one card. Every bar this screen shows is red: failures with their text,
// and the notice that a promotion was deleted.
class PromotionsScreenViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        PromotionsRepository& promotions;
    };

    explicit PromotionsScreenViewModel(Services services, QObject* parent = nullptr);

    PromotionsRepository& repository() const { return services_.promotions; }
    // Loading until the first list arrives; each card follows the stored row.
    LiveListModel<Promotion>* promotions() const { return promotions_; }

    // Stores the switch's new value; the card changes when the live list does.
    QCoro::Task<> setActive(QString id, bool isActive);
    // Deletes the promotion for good (the screen has asked first).
    QCoro::Task<> remove(Promotion promotion);

    static QString deleteQuestion(const Promotion& promotion);
    static QString deletedText(const Promotion& promotion);

signals:
    void alert(const QString& text);

private:
    Services services_;
    LiveListModel<Promotion>* promotions_;
};

}  // namespace quillo
