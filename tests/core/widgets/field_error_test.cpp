/*
 * Checks how a FieldError attached to one input shows a message and sets an "invalid" property on
 * that input, and when both go away. setError shows the text and sets the mark. Any change to the
 * input, whether typed or set by the program, hides the text and clears the mark. The same error
 * set again while hidden stays hidden, a different one shows, and FieldError::recheck on the whole
 * form brings back the latest error. An empty error clears both.
 */
#include "core/widgets/field_error.h"

#include <QComboBox>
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

    // Typing changes the text, so afterwards the error is hidden and the input no longer carries
    // the invalid mark.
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
    // recheck is given the whole form, not one field: here it brings back the last error set,
    // "Name already used", and marks the input again.
    FieldError::recheck(&form);
    EXPECT_EQ(error->shownError(), QStringLiteral("Name already used"));
    EXPECT_TRUE(name->property("invalid").toBool());

    // An empty QString clears the shown text and the mark alike.
    error->setError({});
    EXPECT_TRUE(error->shownError().isEmpty());
    EXPECT_FALSE(name->property("invalid").toBool());
}

TEST(FieldErrorTest, AValueSetByTheProgramHidesTheErrorToo) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* cost = new QLineEdit(&form);
    auto* costError = new FieldError(cost, &form);
    auto* product = new QComboBox(&form);
    product->addItems({QStringLiteral("Milk"), QStringLiteral("Bread")});
    // No item is current at first, so choosing index 0 below is a real change of value.
    product->setCurrentIndex(-1);
    auto* productError = new FieldError(product, &form);
    for (QWidget* w : {static_cast<QWidget*>(cost), static_cast<QWidget*>(costError),
                       static_cast<QWidget*>(product), static_cast<QWidget*>(productError)})
        layout->addWidget(w);
    form.show();
    costError->setError(QStringLiteral("Valid cost required"));
    productError->setError(QStringLiteral("Product is required"));

    // The program sets the text with no key pressed, yet the error and the mark still clear.
    cost->setText(QStringLiteral("7.50"));
    EXPECT_TRUE(costError->shownError().isEmpty());
    EXPECT_FALSE(cost->property("invalid").toBool());
    product->setCurrentIndex(0);
    EXPECT_TRUE(productError->shownError().isEmpty());
    EXPECT_FALSE(product->property("invalid").toBool());

    // The same text set again is no change: an error shown since stays.
    costError->setError(QStringLiteral("Too dear"));
    cost->setText(QStringLiteral("7.50"));
    EXPECT_EQ(costError->shownError(), QStringLiteral("Too dear"));
}
