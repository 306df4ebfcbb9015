#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace quillo {

// Tells a keyboard-wedge scanner's burst of keystrokes from a person typing, by the time between
// keys. It owns no timer and never reads a clock: every call carries the time of its key event.
class BarcodeScannerBuffer {
public:
    static constexpr std::chrono::milliseconds kMaxKeyGap{300};
    static constexpr std::chrono::milliseconds kSubmitWindow{600};
    static constexpr int kMinLength = 3;

    explicit BarcodeScannerBuffer(std::chrono::milliseconds maxKeyGap = kMaxKeyGap,
                                  std::chrono::milliseconds submitWindow = kSubmitWindow,
                                  int minLength = kMinLength);

    // A pause longer than the key gap before this character starts a new code.
    void addCharacter(const QString& character, const QDateTime& at);
    // The code, trimmed, when its last key is recent enough and it is long enough. The buffer is
    // empty afterwards whatever the outcome.
    std::optional<QString> submit(const QDateTime& at);
    void clear();

private:
    std::chrono::milliseconds maxKeyGap_;
    std::chrono::milliseconds submitWindow_;
    int minLength_;
    QString buffer_;
    std::optional<QDateTime> lastKeyAt_;
};

}  // namespace quillo
