#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace quillo::test {

// Grabs the widget into build/<preset>/screenshots/<screen>-<state>.png and returns the file's
// path (empty when it could not be written). `make screenshots` collects them all. The state is
// then held to the look checks (support/look_checks.h), the window's size to `asked` where the
// test gave it one; a finding fails the test.
QString saveScreenshot(QWidget& widget, const QString& screen, const QString& state,
                       std::optional<QSize> asked = std::nullopt);

}  // namespace quillo::test
