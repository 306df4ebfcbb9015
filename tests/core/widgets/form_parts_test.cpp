/*
 * Checks the form_parts helpers that build captions, headings, fields, dialog cards and wrapped
 * lines of items. The fixture only shows an empty root widget, and each test builds its own parts.
 * The tests read back the role property on each label, the buddy each caption points at, and the
 * title and close button a dialog card hands out through DialogHeading. They also check the line
 * breaks that keepItemsWhole text gets across a range of widths. A screenshot is taken of the
 * dialog card.
 */
#include "core/widgets/form_parts.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/line_icons.h"
#include "support/await.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"
#include "support/wrapped_lines.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

namespace {

class FormPartsTest : public ScreenFixture {
protected:
    // The root is an empty shown widget that hosts the dialogs and screenshots; each test builds
    // its own parts.
    FormPartsTest() { showRoot(new QWidget); }
};

}  // namespace

TEST_F(FormPartsTest, EveryCaptionAndHeadingTakesTheOneLabelStyle) {
    QWidget form;
    auto* field = new QLineEdit(&form);
    // fieldCaption takes the field it names and becomes that field's buddy, while fieldLabel takes
    // only text; both get the fieldLabel role.
    QLabel* caption = form_parts::fieldCaption(QStringLiteral("Toiletries & Care"), field, &form);
    QLabel* group = form_parts::fieldLabel(QStringLiteral("Apply To"), &form);
    QLabel* section = form_parts::sectionHeading(QStringLiteral("Permissions"), &form);
    EXPECT_EQ(caption->property("role").toString(), "fieldLabel");
    EXPECT_EQ(group->property("role").toString(), "fieldLabel");
    EXPECT_EQ(section->property("role").toString(), "section");
    EXPECT_EQ(caption->buddy(), field);

    // field() adds a caption and a new line edit to the column, with the caption as item 0
    // pointing at the returned edit.
    QVBoxLayout column;
    QLineEdit* edit =
        form_parts::field(&form, &column, QStringLiteral("phone"), QStringLiteral("Phone Number"));
    auto* fieldCaption = qobject_cast<QLabel*>(column.itemAt(0)->widget());
    ASSERT_NE(fieldCaption, nullptr);
    EXPECT_EQ(fieldCaption->property("role").toString(), "fieldLabel");
    EXPECT_EQ(fieldCaption->buddy(), edit);
}

TEST_F(FormPartsTest, ADialogCardOpensWithTheHeadingWhoseCloseButtonDismissesIt) {
    // Value-initialised so the ASSERT below can tell whether dialogCard filled in the title
    // pointer.
    form_parts::DialogHeading heading{};
    // The dialog host runs this builder. The result handle goes unused because the card's close
    // button is what ends this dialog.
    QFuture<std::optional<int>> answer = dialogs().show<int>([&](DialogResult<int>) {
        QVBoxLayout* column = nullptr;
        QFrame* card = form_parts::dialogCard(QStringLiteral("supplierCard"),
                                              QStringLiteral("Add New Supplier"), 420, &column,
                                              &LineIcons::truck, MessageKind::Accent, &heading);
        column->addWidget(new QLineEdit(card));
        return card;
    });
    // Lets the host build and show the card before its heading parts are read.
    settle();
    ASSERT_NE(heading.title, nullptr);
    EXPECT_EQ(heading.title->text(), "Add New Supplier");
    EXPECT_EQ(heading.title->property("role").toString(), "dialogTitle");
    // The close button's accessible name is "Close " followed by the card's title.
    EXPECT_EQ(heading.close->accessibleName(), "Close Add New Supplier");
    screenshot(QStringLiteral("form_parts"), QStringLiteral("dialog_card"));

    // Closing answers the future with no value instead of an int, and the host keeps no route open
    // afterwards.
    QTest::mouseClick(heading.close, Qt::LeftButton);
    EXPECT_EQ(await(answer), std::nullopt);
    EXPECT_TRUE(dialogs().routes().isEmpty());
}

// A line of items ("Orig Qty: 2") wraps only between items: never between a label and its value
// nor before a dot, at any width that holds the widest item; it reads as the items joined by
// " · ". Joined by plain spaces, the same line breaks inside an item.
TEST_F(FormPartsTest, ALineOfItemsWrapsOnlyBetweenWholeItems) {
    const QStringList items = {QStringLiteral("Unit Price: ₦10.75"), QStringLiteral("Orig Qty: 2"),
                               QStringLiteral("Already Returned: 0"),
                               QStringLiteral("Walk-in Customer")};
    const QString plain = items.join(QStringLiteral(" · "));
    QLabel kept(form_parts::keepItemsWhole(items));
    QLabel joined(plain);
    // At 10000 px the label keeps to one line, so joining the lines must give back exactly the
    // plain " · " text, with nothing extra added by keepItemsWhole.
    EXPECT_EQ(wrappedLines(&kept, 10000).join(u' '), plain);

    // widest is the narrowest width worth trying: the widest item with its trailing " ·" must fit
    // on one line.
    int widest = 0;
    for (const QString& item : items)
        widest = qMax(widest, kept.fontMetrics().horizontalAdvance(item + QStringLiteral(" ·")));
    bool plainBreaksAnItem = false;
    // Widths step by 3 px, from that narrowest width up to the width at which the whole line fits
    // on one row.
    for (int width = widest; width <= kept.fontMetrics().horizontalAdvance(plain); width += 3) {
        EXPECT_TRUE(holdsWholeItems(wrappedLines(&kept, width), items))
            << "at " << width << " px: " << wrappedLines(&kept, width).join(" / ").toStdString();
        // The plain label has to break an item at only one of the tried widths for the contrast to
        // hold.
        plainBreaksAnItem =
            plainBreaksAnItem || !holdsWholeItems(wrappedLines(&joined, width), items);
    }
    EXPECT_TRUE(plainBreaksAnItem) << "the widths tried never break a plain line";
}
