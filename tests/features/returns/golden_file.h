#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace quillo::test {

// The bytes of a hand-made file under tests/data/returns.
inline QByteArray returnsGolden(const QString& name) {
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/returns/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

}  // namespace quillo::test
