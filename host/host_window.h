#pragma once

#include <QWidget>

namespace quillo::host {

// The one top-level window. The application fills it; closing it ends the program with code 0.
class HostWindow : public QWidget {
    Q_OBJECT

public:
    explicit HostWindow(QWidget* parent = nullptr);

    // Shows the window once the event loop runs and its first frame has been painted, so the
    // desktop never shows it empty.
    void showAfterFirstFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace quillo::host
