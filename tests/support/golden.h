#pragma once

#include <QByteArray>
#include <QString>

namespace quillo::test {

// The bytes of a golden file under tests/data; a missing file fails the test and reads empty.
QByteArray readGolden(const QString& name);
// The same file as UTF-8 text.
QString readGoldenText(const QString& name);

}  // namespace quillo::test
