/*
 * Runs the program's customer-display mode. It reads the port and token the host left in the
 * environment and places the display widget in the host's window. A CustomerDisplayClient's
 * stateReceived and ended signals are wired to the view and to a one-time finish. The token is
 * taken out of the environment in the argument list, before the widget and its client are built.
 */
#include "features/customer_display/presentation/customer_display_app.h"

#include "core/theme/app_theme.h"
#include "features/customer_display/application/customer_display_client.h"
#include "features/customer_display/application/customer_display_host.h"
#include "features/customer_display/presentation/customer_display_view.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace quillo {

std::optional<qint64> CustomerDisplayApp::portFromEnvironment(const QByteArray& value) {
    const QByteArray text = value.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // One leading sign is allowed; a sign with nothing after it, as in "+", gives none.
    const qsizetype digitsFrom = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (digitsFrom == text.size()) return std::nullopt;
    // Every remaining character must be a digit, so inner spaces such as "12 34" give none. The
    // sign is kept, so "-5" gives -5, and the port range is not checked here; toLongLong still
    // fails on values beyond 64 bits.
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    bool ok = false;
    const qint64 port = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return port;
}

std::optional<qint64> CustomerDisplayApp::portFromEnvironment() {
    return portFromEnvironment(qgetenv("QUILLO_CUSTOMER_DISPLAY_PORT"));
}

QByteArray CustomerDisplayApp::takeTokenFromEnvironment() {
    const QByteArray token = qgetenv(CustomerDisplayHost::kTokenVariable);
    // Unset right after reading, before any child process can be started from this one.
    qunsetenv(CustomerDisplayHost::kTokenVariable);
    return token;
}

CustomerDisplayApp* CustomerDisplayApp::connect(qint64 port, QWidget* window) {
    // The window keeps the host's own title; the display only fills it.
    AppTheme::lightTheme().applyTo(window);
    // A window that already has a layout keeps it; otherwise a margin-free one is made so the
    // display fills the window.
    if (!window->layout()) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    auto* app = new CustomerDisplayApp(
        port, [] { QCoreApplication::exit(0); }, window, takeTokenFromEnvironment());
    window->layout()->addWidget(app);
    return app;
}

CustomerDisplayApp::CustomerDisplayApp(qint64 port, std::function<void()> onDisconnect,
                                       QWidget* parent, QByteArray token)
    : QWidget(parent), onDisconnect_(std::move(onDisconnect)) {
    setObjectName(QStringLiteral("customerDisplayApp"));
    setAccessibleName(QStringLiteral("QUILLO Customer Display"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::lightTheme().applyTo(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new CustomerDisplayView(this);
    layout->addWidget(view_);
    // The default idle state is painted before the client starts, so the welcome shows while the
    // link is being made.
    showState(state_);

    client_ = new CustomerDisplayClient(port, std::move(token), this);
    QObject::connect(client_, &CustomerDisplayClient::stateReceived, this,
                     &CustomerDisplayApp::showState);
    QObject::connect(client_, &CustomerDisplayClient::ended, this, &CustomerDisplayApp::finish);
    client_->start();
}

void CustomerDisplayApp::showState(const CustomerDisplayState& state) {
    // After finish, late states are ignored and the screen stays as it was when the link ended.
    if (finished_) return;
    state_ = state;
    view_->setState(state_);
}

void CustomerDisplayApp::finish() {
    // The flag makes onDisconnect run once even if ended is emitted again.
    if (finished_) return;
    finished_ = true;
    onDisconnect_();
}

}  // namespace quillo
