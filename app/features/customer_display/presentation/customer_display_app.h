#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;
class QWidget;

namespace quillo {

// The program's customer-display mode: it holds the loopback link to the selling process and
// ends the process with code 0 when the link cannot be made or ends. The screens that show the
// sale to the customer come later; for now the link is held and what arrives on it is dropped.
class CustomerDisplayApp : public QObject {
    Q_OBJECT

public:
    // The port when the text is a decimal integer (surrounding spaces allowed), else none: any
    // other text means the program is not the customer display.
    static std::optional<qint64> portFromEnvironment(const QByteArray& value);
    static std::optional<qint64> portFromEnvironment();

    // Starts the display in the host's window; the process exits with code 0 when the link ends.
    static CustomerDisplayApp* connect(qint64 port, QWidget* window);

    // onDisconnect runs once, from the event loop, when the link cannot be made or ends.
    CustomerDisplayApp(qint64 port, std::function<void()> onDisconnect, QObject* parent = nullptr);

private:
    void finish();

    QTcpSocket* socket_ = nullptr;
    std::function<void()> onDisconnect_;
    bool finished_ = false;
};

}  // namespace quillo
