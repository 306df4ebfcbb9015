#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace quillo {

class NoticeBox;

// The only screen of a start that must not open the store: another instance holds the lock, or
// the staged restore cannot be applied. It says why and where the recovery files are, and
// offers to close the app; after a failed restore it also offers to keep the current data.
class StartupFailureScreen : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Sets the staged restore aside and ends the process; throws when it may not. Empty
        // hides its button.
        std::function<void()> keepCurrentData;
        // Ends the process.
        std::function<void()> closeApp;
    };

    StartupFailureScreen(const QString& failureText, const QString& supportFolder, Actions actions,
                         QWidget* parent = nullptr);

private:
    void keepCurrentData();

    Actions actions_;
    NoticeBox* refusal_;
};

}  // namespace quillo
