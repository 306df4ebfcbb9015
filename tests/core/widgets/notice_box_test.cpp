/*
 * Checks NoticeBox, a status strip whose text label takes the object name passed to its
 * constructor. Each message kind sets a tint in the "statusBox" property, an icon, and the
 * reported kind. Empty text or clear() hides the box. A caller may also give an icon of its own
 * and add a trailing widget beside the text.
 */
#include "core/widgets/notice_box.h"

#include "core/widgets/line_icons.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

class NoticeBoxTest : public ScreenFixture {
protected:
    NoticeBoxTest() {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        box = new NoticeBox(QStringLiteral("saveError"), root);
        column->addWidget(box);
        column->addStretch(1);
        showRoot(root);
    }
    // Takes the first QLabel child as the icon, so this relies on the icon label coming before the
    // text label among the box's children.
    QImage iconImage() { return box->findChildren<QLabel*>().at(0)->pixmap().toImage(); }

    NoticeBox* box;
};

}  // namespace

TEST_F(NoticeBoxTest, EachKindTakesItsTintAndIconAndAnEmptyTextHidesIt) {
    EXPECT_FALSE(box->isVisible());
    struct Case {
        MessageKind kind;
        const char* tint;
        MessageKind shown;
    };
    const Case cases[] = {
        {MessageKind::Error, "error", MessageKind::Error},
        {MessageKind::Success, "success", MessageKind::Success},
        {MessageKind::Warning, "warning", MessageKind::Warning},
        // The message kinds without a box of their own read as a warning, never untinted.
        {MessageKind::Default, "warning", MessageKind::Warning},
    };
    // The icons are collected in the same order as cases, so the indexes below match: 0 error, 1
    // success, 2 warning, 3 default.
    QList<QImage> icons;
    for (const Case& c : cases) {
        box->setNotice(c.kind, QStringLiteral("Stock for <b>Rice</b> & Beans is short."));
        EXPECT_TRUE(box->isVisible());
        // The tint is read back from the "statusBox" property and not from the box's colours.
        EXPECT_EQ(box->property("statusBox").toString(), c.tint);
        EXPECT_EQ(box->kind(), c.shown);
        // Names typed by staff show as typed, never as markup.
        EXPECT_EQ(box->textLabel()->textFormat(), Qt::PlainText);
        // The text label is found from the parent by the name "saveError" given at construction,
        // and the markup and ampersand come back unchanged.
        EXPECT_EQ(control<QLabel>(box->parentWidget(), QStringLiteral("saveError"))->text(),
                  "Stock for <b>Rice</b> & Beans is short.");
        EXPECT_FALSE(iconImage().isNull());
        icons << iconImage();
        screenshot(QStringLiteral("notice_box"), QLatin1String(c.tint));
    }
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[1], icons[2]);
    // Default is shown as Warning, so its icon must match the warning icon at index 2.
    EXPECT_EQ(icons[2], icons[3]);

    // Empty text hides the box even for the Error kind.
    box->setNotice(MessageKind::Error, QString());
    EXPECT_FALSE(box->isVisible());
    box->setNotice(MessageKind::Error, QStringLiteral("Refused."));
    box->clear();
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(NoticeBoxTest, AStateCanShowItsOwnPictureAndATrailingFigure) {
    auto* amount = new QLabel(QStringLiteral("₦1,000.00"));
    // The label starts without a parent, and addTrailing reparents it into the box, as the check
    // on its parent below confirms.
    box->addTrailing(amount);
    box->setNotice(MessageKind::Warning, QStringLiteral("₦500.00 remaining"));
    const QImage warning = iconImage();
    // The third argument replaces the kind's own icon, so the image differs from the plain warning
    // one taken just before.
    box->setNotice(MessageKind::Warning, QStringLiteral("₦400.00 remaining"), &LineIcons::clock);
    EXPECT_NE(iconImage(), warning);
    EXPECT_EQ(amount->parentWidget(), box);
    EXPECT_TRUE(amount->isVisible());
    // The figure stands right of the text, on the box's tint.
    EXPECT_GT(amount->geometry().left(), box->textLabel()->geometry().left());
}
