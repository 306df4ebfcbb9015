#include "core/widgets/field_error.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;

TEST(FieldErrorTest, EditingHidesTheErrorUntilTheFormIsCheckedAgain) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* name = new QLineEdit(&form);
    auto* error = new FieldError(name, &form);
    layout->addWidget(name);
    layout->addWidget(error);
    form.show();
    const QString tooShort = QStringLiteral("Please enter a category name (min 2 characters)");

    error->setError(tooShort);
    EXPECT_EQ(error->shownError(), tooShort);
    EXPECT_TRUE(name->property("invalid").toBool());

    QTest::keyClicks(name, QStringLiteral("Spices"));
    EXPECT_TRUE(error->shownError().isEmpty());
    EXPECT_FALSE(name->property("invalid").toBool());

    // The form renders its stale error again while the person types: it stays hidden.
    error->setError(tooShort);
    EXPECT_TRUE(error->shownError().isEmpty());
    // A different error is news and shows.
    error->setError(QStringLiteral("Name already used"));
    EXPECT_EQ(error->shownError(), QStringLiteral("Name already used"));

    // Saving checks again: the latest error shows whether or not it was edited away.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_TRUE(error->shownError().isEmpty());
    FieldError::recheck(&form);
    EXPECT_EQ(error->shownError(), QStringLiteral("Name already used"));
    EXPECT_TRUE(name->property("invalid").toBool());

    error->setError({});
    EXPECT_TRUE(error->shownError().isEmpty());
    EXPECT_FALSE(name->property("invalid").toBool());
}
