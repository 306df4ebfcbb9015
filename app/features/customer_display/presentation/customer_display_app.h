#pragma once

#include "features/customer_display/domain/customer_display_state.h"

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillo {

class CustomerDisplayClient;
class CustomerDisplayView;

// The program's customer-display mode: it shows the customer whichever state arrived last over
// the loopback link, starting with the welcome, and ends the process with code 0 when the link
// cannot be made or ends. It touches no file: no lock, store or configuration.
class CustomerDisplayApp : public QWidget {
    Q_OBJECT

public:
    // The port when the text is a decimal integer (surrounding spaces allowed), else none: any
    // other text means the program is not the customer display.
    static std::optional<qint64> portFromEnvironment(const QByteArray& value);
    static std::optional<qint64> portFromEnvironment();

    // Starts the display in the host's window; the process exits with code 0 when the link ends.
    static CustomerDisplayApp* connect(qint64 port, QWidget* window);

    // The token the host launched this display with, taken out of the environment so that no
    // process started from here inherits it.
    static QByteArray takeTokenFromEnvironment();

    // onDisconnect runs once, from the event loop, when the link cannot be made or ends. The
    // token is presented to the host as the link's first line.
    CustomerDisplayApp(qint64 port, std::function<void()> onDisconnect, QWidget* parent = nullptr,
                       QByteArray token = {});

    const CustomerDisplayState& state() const { return state_; }

private:
    void showState(const CustomerDisplayState& state);
    void finish();

    CustomerDisplayState state_;
    CustomerDisplayClient* client_ = nullptr;
    CustomerDisplayView* view_ = nullptr;
    std::function<void()> onDisconnect_;
    bool finished_ = false;
};

}  // namespace quillo
