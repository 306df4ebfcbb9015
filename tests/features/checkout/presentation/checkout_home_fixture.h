#pragma once

#include "checkout_session_fixture.h"
#include "core/widgets/dialog_host.h"
#include "shell/checkout_home_screen.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QLabel>

namespace quillo::test {

// The selling screen over a real temporary store in the test window. The store goes after the
// window: the screen's session still holds its services when it closes.
class CheckoutHomeFixture : public SellingStore, public ScreenFixture {
protected:
    CheckoutHomeScreen* showHome() {
        installGuards();
        home = new CheckoutHomeScreen(till);
        showRoot(home);
        return home;
    }
    // Signs in on the first-frame PIN dialog and skips the open-shift prompt when it comes.
    void signIn(const QString& pin) {
        waitForDialog("pinLoginDialog");
        for (QChar k : pin) click(dialog(), QStringLiteral("pinKey") + k);
        pumpUntil([&] { return home->session().currentStaff().has_value(); });
        settle();
    }
    // Bola Ade, a manager, signed in on the selling screen with a shift open at the suggested
    // float.
    void showHomeForManagerWithShift() {
        addStaff(QStringLiteral("mgr"), QStringLiteral("Bola Ade"), QStringLiteral("manager"),
                 QStringLiteral("1357"));
        showHome();
        signIn(QStringLiteral("1357"));
        waitForDialog("openShiftDialog");
        click(dialog(), QStringLiteral("openShiftButton"));
        pumpUntil([&] { return home->session().activeShift().has_value(); });
        settle();
    }

    CheckoutHomeScreen* home = nullptr;
};

}  // namespace quillo::test
