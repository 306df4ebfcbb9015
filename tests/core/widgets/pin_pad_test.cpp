/*
 * Tests PinPad as it sits inside a sign-in card, which a dialog shows and which cannot be
 * dismissed by clicking its barrier. Digits are entered by clicking keys named "pinKey" followed
 * by the digit. The fourth digit emits submitted with the four-character string, and setBusy
 * disables the keys. Progress is read from the accessible description of "pinDots", which reads as
 * "n of 4".
 */
#include "core/widgets/pin_pad.h"

#include "core/widgets/dialog_host.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

// The pad as a sign-in dialog shows it, so the screenshot looks like the real thing.
QWidget* signInPanel(PinPad* pad) {
    auto* panel = new QFrame;
    panel->setProperty("card", true);
    panel->setFixedWidth(360);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Staff Sign In"), panel);
    title->setProperty("role", "dialogTitle");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* prompt = new QLabel(QStringLiteral("Enter your 4-digit PIN"), panel);
    prompt->setProperty("role", "hint");
    prompt->setAlignment(Qt::AlignCenter);
    layout->addWidget(prompt);
    // The pad goes last in the layout, under the title and prompt, and the panel becomes its
    // parent.
    layout->addWidget(pad);
    return panel;
}

class PinPadTest : public ScreenFixture {
protected:
    PinPadTest() {
        showRoot(new QWidget);
        pad = new PinPad;
        dialogs().show<int>([this](DialogResult<int>) { return signInPanel(pad); },
                            {.barrierDismissible = false});
    }
    void press(const QString& keys) {
        // The result of click is not checked, so these tests judge presses only by the signals,
        // the digit count and the dots.
        for (QChar k : keys) click(pad, QStringLiteral("pinKey") + k);
    }
    QString dots() { return control(pad, QStringLiteral("pinDots"))->accessibleDescription(); }

    PinPad* pad;
};

}  // namespace

TEST_F(PinPadTest, TheFourthDigitSubmitsAtOnceAndBusyIgnoresEveryKey) {
    QSignalSpy submitted(pad, &PinPad::submitted);
    press(QStringLiteral("123"));
    EXPECT_EQ(submitted.count(), 0) << "three digits never submit";
    // After three presses the dots read "3 of 4".
    EXPECT_EQ(dots(), "3 of 4");
    screenshot(QStringLiteral("pin_pad"), QStringLiteral("three-digits"));

    press(QStringLiteral("4"));
    ASSERT_EQ(submitted.count(), 1);
    // The submitted signal carries the four digits as one string.
    EXPECT_EQ(submitted.first().first().toString(), "1234");

    pad->setBusy(true);
    // While busy, the keys are disabled, key 5 among them.
    EXPECT_FALSE(control<QPushButton>(pad, QStringLiteral("pinKey5"))->isEnabled());
    screenshot(QStringLiteral("pin_pad"), QStringLiteral("busy"));
    pad->setBusy(false);
    press(QStringLiteral("5"));
    // The pad still holds the four submitted digits, since nothing cleared it after submitting, so
    // the fifth press is refused.
    EXPECT_EQ(submitted.count(), 1) << "a full pad takes no fifth digit";
    pad->clear();
    EXPECT_EQ(dots(), "0 of 4");
}

TEST_F(PinPadTest, BackspaceAndClearEditTheDigits) {
    QSignalSpy edited(pad, &PinPad::edited);
    click(pad, QStringLiteral("pinBackspace"));
    // Backspace on an empty pad emits no edited signal.
    EXPECT_EQ(edited.count(), 0) << "nothing to remove";
    press(QStringLiteral("90"));
    click(pad, QStringLiteral("pinBackspace"));
    EXPECT_EQ(pad->digitCount(), 1);
    click(pad, QStringLiteral("pinClear"));
    EXPECT_EQ(pad->digitCount(), 0);
    // Four edits: two digits, one backspace, and one clear.
    EXPECT_EQ(edited.count(), 4);

    QSignalSpy submitted(pad, &PinPad::submitted);
    press(QStringLiteral("0007"));
    ASSERT_EQ(submitted.count(), 1);
    // The leading zeros are kept, since the PIN is passed on as a string.
    EXPECT_EQ(submitted.first().first().toString(), "0007");
}
