#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include <memory>

namespace quillo {

// Hands a local file or a web address to the desktop, which opens it with the user's default
// application (a PDF viewer, the browser).
class UrlOpener {
public:
    struct Outcome {
        int exitCode = 0;
        // What the opener reported when it failed; empty on success.
        QString errorOutput;
    };

    virtual ~UrlOpener() = default;
    // Completes when the desktop has taken the request or refused it, or a viewer it started has
    // been up a moment; never waits for the viewer to close, never throws.
    virtual QCoro::Task<Outcome> open(QString target) = 0;
};

// The freedesktop opener, xdg-open. The target is passed as one argument, never through a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    QCoro::Task<Outcome> open(QString target) override;
};

std::shared_ptr<UrlOpener> desktopUrlOpener();

}  // namespace quillo
