/*
 * Reads test fixtures from the data folder fixed at build time; a missing file adds a non-fatal
 * failure and reads empty, so the test goes on.
 */
#include "support/golden.h"

#include <gtest/gtest.h>
#include <QFile>

namespace quillo::test {

QByteArray readGolden(const QString& name) {
    // The macro is a string literal, so the slash joins it at compile time.
    QFile file(QStringLiteral(QUILLO_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing golden file " << name.toStdString();
        return {};
    }
    return file.readAll();
}

QString readGoldenText(const QString& name) {
    return QString::fromUtf8(readGolden(name));
}

}  // namespace quillo::test
