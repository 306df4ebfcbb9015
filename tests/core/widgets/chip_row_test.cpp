#include "core/widgets/chip_row.h"

#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace quillo;
using namespace quillo::test;

TEST(ChipRowTest, OneChipIsSelectedAndOnlyAPersonsChoiceSignals) {
    ChipRow row;
    row.setChips({{"all", "All"}, {"active", "Active"}, {"expired", "Expired"}});
    row.show();
    EXPECT_EQ(row.selectedKey(), "all");
    QSignalSpy changed(&row, &ChipRow::selectionChanged);

    ASSERT_TRUE(click(&row, QStringLiteral("chip_expired")));
    EXPECT_EQ(row.selectedKey(), "expired");
    EXPECT_TRUE(row.chip("expired")->isChecked());
    EXPECT_FALSE(row.chip("all")->isChecked());
    click(&row, QStringLiteral("chip_expired"));
    EXPECT_TRUE(row.chip("expired")->isChecked()) << "pressing the selected chip keeps it";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), "expired");

    row.setSelectedKey("active");
    row.setSelectedKey("unknown");
    EXPECT_EQ(row.selectedKey(), "active");
    EXPECT_EQ(changed.count(), 1);

    // New chips keep the selection when its key is still there, else fall back to the first.
    row.setChips({{"active", "Active"}, {"draft", "Draft"}});
    EXPECT_EQ(row.selectedKey(), "active");
    row.setChips({{"draft", "Draft"}, {"sent", "Sent"}});
    EXPECT_EQ(row.selectedKey(), "draft");
    EXPECT_TRUE(row.chip("draft")->isChecked());
}
