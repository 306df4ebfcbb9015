#pragma once

#include "features/customer_display/application/customer_display_line_reader.h"
#include "features/customer_display/domain/customer_display_state.h"

#include <QObject>

class QTcpSocket;

namespace quillo {

// The display's end of the link: connects to the selling process on the loopback port, presents
// the token it was launched with as its one line, then reads one state per line and reports when
// the link is over. It never reconnects. When several states arrive at once only the newest is
// shown: the others would be painted over before anyone saw them.
class CustomerDisplayClient : public QObject {
    Q_OBJECT

public:
    CustomerDisplayClient(qint64 port, QByteArray token, QObject* parent = nullptr);

    // Connects; every outcome arrives from the event loop, never inside this call.
    void start();

signals:
    void stateReceived(const quillo::CustomerDisplayState& state);
    // Once: the connection could not be made, failed, ended, or its bytes were not UTF-8.
    void ended();

private:
    void readAvailable();
    void readLines(const QStringList& lines);
    void end();

    qint64 port_;
    QByteArray token_;
    QTcpSocket* socket_ = nullptr;
    CustomerDisplayLineReader reader_;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace quillo
