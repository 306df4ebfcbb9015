/*
 * Renders two themed combo boxes, one enabled and one disabled, on a shown window and checks how
 * they look. It checks that each shows its drop-down arrow, that the open list is painted on the
 * theme's surface, and that the arrow SVG resources carry the theme's stroke colours. ThemedForm
 * builds the window for the first two tests; the third reads the image files directly.
 */
#include "core/theme/app_theme.h"

#include "support/look_checks.h"
#include "support/screenshots.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

struct ThemedForm {
    QWidget window;
    QComboBox* group = nullptr;
    QComboBox* locked = nullptr;

    ThemedForm() {
        AppTheme::lightTheme().applyTo(&window);
        auto* layout = new QVBoxLayout(&window);
        group = new QComboBox(&window);
        group->addItems({QStringLiteral("Retail"), QStringLiteral("Wholesale (Trade Price)"),
                         QStringLiteral("Distributor")});
        locked = new QComboBox(&window);
        locked->addItem(QStringLiteral("Cashier"));
        // The disabled box shows the disabled arrow image, so both arrow images are on screen.
        locked->setEnabled(false);
        layout->addWidget(group);
        layout->addWidget(locked);
        window.resize(360, 160);
        window.show();
    }
};

}  // namespace

TEST(ComboBoxLookTest, EveryDropDownShowsItsArrowAndTheCheckSeesOneMissing) {
    ThemedForm form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    // An empty list of findings means neither field is drawn without its arrow.
    EXPECT_EQ(test::blankDropDownFindings(form.window), QStringList());
    test::saveScreenshot(form.window, QStringLiteral("combo_box"), QStringLiteral("fields"));

    // A sheet whose arrow image is lost leaves a bare field, enabled or not.
    QString lost = form.window.styleSheet();
    // The replacement also renames the disabled arrow image, which contains the same text, so both
    // boxes lose their arrows and two findings are expected.
    lost.replace(QStringLiteral("chevron_down"), QStringLiteral("no_such_image"));
    form.window.setStyleSheet(lost);
    EXPECT_EQ(test::blankDropDownFindings(form.window).size(), 2);
}

TEST(ComboBoxLookTest, TheOpenListIsDrawnInTheTheme) {
    ThemedForm form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
    form.group->showPopup();
    QWidget* popup = form.group->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

    const AppTheme& theme = AppTheme::lightTheme();
    const QImage list = popup->grab().toImage();
    // The list's ground is the field's white, never the platform's grey.
    EXPECT_EQ(list.pixelColor(list.width() / 2, list.height() - 3), theme.surface);
    test::saveScreenshot(*popup, QStringLiteral("combo_box"), QStringLiteral("open_list"));
    form.group->hidePopup();
}

TEST(ComboBoxLookTest, TheArrowImagesAreDrawnInTheThemeColours) {
    const AppTheme& theme = AppTheme::lightTheme();
    const auto strokeOf = [](const QString& image) {
        QFile file(QStringLiteral(":/quillo/theme/") + image);
        // A resource that cannot be opened gives an empty string, so the check below fails rather
        // than erroring.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(strokeOf(QStringLiteral("chevron_down.svg"))
                    .contains(QStringLiteral("stroke=\"%1\"").arg(theme.secondaryText.name())));
    EXPECT_TRUE(strokeOf(QStringLiteral("chevron_down_disabled.svg"))
                    .contains(QStringLiteral("stroke=\"%1\"").arg(theme.hint.name())));
}
