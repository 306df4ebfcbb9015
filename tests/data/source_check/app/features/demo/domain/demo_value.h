/*
 * One-field value type whose header includes QWidget alongside QString.
 */
#pragma once

#include <QString>
#include <QWidget>

struct DemoValue {
    QString name;
};
