#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>

namespace quillo::test {

// Finds a control by its objectName below `root`; a missing control fails the test.
template <typename T = QWidget>
T* control(const QObject* root, const QString& name) {
    T* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found) ADD_FAILURE() << "no control named " << name.toStdString();
    return found;
}

// Presses a visible, enabled button as a person would, with the pointer. Returns false (and
// fails the test) when it cannot be pressed.
inline bool click(const QObject* root, const QString& name) {
    auto* button = control<QAbstractButton>(root, name);
    if (!button) return false;
    if (!button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << name.toStdString() << " cannot be pressed now";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Replaces a field's text by typing, key by key, so validators and edit signals run.
inline bool typeInto(const QObject* root, const QString& name, const QString& text) {
    auto* field = control<QLineEdit>(root, name);
    if (!field) return false;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    return true;
}

}  // namespace quillo::test
