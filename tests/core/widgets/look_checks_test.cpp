// The look checks that every saved screenshot is held to, each shown failing on a planted case
// beside the same widgets laid out well: a check that never fails would hold nothing.
#include "support/look_checks.h"

#include "core/widgets/dialog_host.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

TEST(LookChecksTest, AFieldAndAButtonOfDifferentHeightsOnOneRowAreFound) {
    QWidget window;
    auto* amount = new QLineEdit(&window);
    amount->setObjectName(QStringLiteral("cashAmount"));
    auto* fillRest = new QPushButton(QStringLiteral("Fill Rest"), &window);
    fillRest->setObjectName(QStringLiteral("cashFillRest"));
    auto* category = new QComboBox(&window);
    category->setObjectName(QStringLiteral("category"));
    auto* create = new QPushButton(QStringLiteral("New"), &window);
    create->setObjectName(QStringLiteral("newCategory"));
    // A button on the next row is not beside the field above it, whatever its height; nor is a
    // field of the next column, each column laid out in a panel of its own.
    auto* column = new QWidget(&window);
    auto* save = new QPushButton(QStringLiteral("Save"), column);
    save->setObjectName(QStringLiteral("saveButton"));
    auto* nextColumn = new QWidget(&window);
    auto* wholesale = new QLineEdit(nextColumn);
    wholesale->setObjectName(QStringLiteral("wholesale"));
    window.resize(600, 300);
    amount->setGeometry(10, 10, 300, 36);
    fillRest->setGeometry(320, 10, 100, 36);
    category->setGeometry(10, 60, 300, 36);
    create->setGeometry(316, 60, 80, 36);
    column->setGeometry(10, 100, 120, 44);
    save->setGeometry(0, 0, 120, 44);
    nextColumn->setGeometry(140, 100, 200, 40);
    wholesale->setGeometry(0, 0, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::unevenRowFindings(window), QStringList());

    amount->setGeometry(10, 13, 300, 30);
    create->setGeometry(316, 57, 80, 42);
    const QStringList findings = test::unevenRowFindings(window);
    EXPECT_EQ(findings,
              QStringList({QStringLiteral("button cashFillRest is 36 px high beside field "
                                          "cashAmount of 30 px"),
                           QStringLiteral("button newCategory is 42 px high beside field "
                                          "category of 36 px")}))
        << findings.join(u'\n').toStdString();
}
