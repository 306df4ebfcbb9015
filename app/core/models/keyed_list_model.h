#pragma once

#include <QAbstractTableModel>
#include <QString>

namespace quillo {

// What every live list shows besides its rows: still loading, ready (possibly empty), or failed
// with a text for staff. The rows and their diffing live in LiveListModel<Row>.
class KeyedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Loading, Ready, Failed };
    // data() of this role gives the row's key, whatever the column.
    static constexpr int KeyRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    State state() const { return state_; }
    // The failure in staff words, without its kind (the log has it); empty unless Failed.
    QString failureText() const { return failureText_; }

signals:
    void stateChanged();

protected:
    void setState(State state, const QString& failureText = {});

private:
    State state_ = State::Loading;
    QString failureText_;
};

}  // namespace quillo
