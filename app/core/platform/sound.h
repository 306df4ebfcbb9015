#pragma once

namespace quillo {

// The till's one sound: a short beep (a scanned code, the settings screen's "Test Beep").
class Sound {
public:
    virtual ~Sound() = default;
    // Never fails: a machine without a speaker stays quiet.
    virtual void beep() = 0;
};

}  // namespace quillo
