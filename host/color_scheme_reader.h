#pragma once

#include <QObject>

namespace quillo::host {

enum class ColorScheme { Light, Dark };

// Where the desktop's light or dark preference comes from. A reader that cannot learn the
// preference stays silent, so the window frame keeps the desktop's default.
class ColorSchemeReader : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks for the current preference; the answer, if any, arrives as schemeRead.
    virtual void requestScheme() = 0;

signals:
    // The preference as first read and again whenever the desktop announces a change.
    void schemeRead(quillo::host::ColorScheme scheme);
};

}  // namespace quillo::host
