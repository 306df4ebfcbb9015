// The look checks that every saved screenshot is held to, each shown failing on a planted case
// beside the same widgets laid out well: a check that never fails would hold nothing.
#include "support/look_checks.h"

#include "core/widgets/dialog_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

QStringList findingsMatching(const QStringList& findings, const QString& part) {
    return findings.filter(part);
}

}  // namespace

TEST(LookChecksTest, ClippedAndSmallTextIsFound) {
    QWidget window;
    auto* total = new QLabel(QStringLiteral("Total Due ₦21,172.50"), &window);
    total->setObjectName(QStringLiteral("totalLabel"));
    auto* charge = new QPushButton(QStringLiteral("Charge ₦21,172.50 (F12)"), &window);
    charge->setObjectName(QStringLiteral("chargeButton"));
    auto* note = new QLabel(QStringLiteral("Prices include VAT"), &window);
    note->setObjectName(QStringLiteral("noteLabel"));
    window.resize(600, 300);
    total->setGeometry(10, 10, 400, 40);
    charge->setGeometry(10, 60, 400, 40);
    note->setGeometry(10, 110, 400, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::clippedTextFindings(window), QStringList());

    total->setGeometry(10, 10, 40, 40);
    charge->setGeometry(10, 60, 60, 40);
    QFont small = note->font();
    small.setPixelSize(10);
    note->setFont(small);
    const QStringList findings = test::clippedTextFindings(window);
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("label totalLabel")).size(), 1)
        << findings.join(u'\n').toStdString();
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("button chargeButton")).size(), 1)
        << findings.join(u'\n').toStdString();
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("is 10 px text")).size(), 1)
        << findings.join(u'\n').toStdString();
}

TEST(LookChecksTest, AMessageBarOverAButtonIsFound) {
    QWidget window;
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    save->setObjectName(QStringLiteral("saveButton"));
    auto* bar = new QLabel(QStringLiteral("Saved."), &window);
    bar->setObjectName(QStringLiteral("messageBar"));
    window.resize(600, 300);
    save->setGeometry(400, 240, 120, 40);
    bar->setGeometry(20, 240, 300, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::coveredButtonFindings(window), QStringList());

    bar->setGeometry(20, 240, 420, 40);
    EXPECT_EQ(test::coveredButtonFindings(window),
              QStringList{QStringLiteral(
                  "message bar covers 40 px x 40 px of button saveButton \"Save\"")});
}

TEST(LookChecksTest, ADialogOffCentreOrOutsideTheWindowIsFound) {
    QWidget window;
    auto* host = new DialogHost(&window);
    host->setChild(new QWidget);
    window.resize(800, 600);
    host->resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = host->show<bool>([](DialogResult<bool>) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("plantedDialog"));
        box->setFixedSize(240, 120);
        return box;
    });
    ASSERT_FALSE(shown.isFinished());
    QWidget* box = host->topRoute()->content();
    EXPECT_EQ(test::dialogPlacementFindings(window), QStringList());

    box->move(box->x() + 30, box->y());
    EXPECT_EQ(test::dialogPlacementFindings(window),
              QStringList{QStringLiteral(
                  "dialog plantedDialog at 800x600 is 30 px across and 0 px down off centre")});

    box->move(700, 500);
    EXPECT_EQ(
        findingsMatching(test::dialogPlacementFindings(window), QStringLiteral("leaves the window"))
            .size(),
        1);
}
