#pragma once

namespace quillo {

// The till's sounds: a short beep (a scanned code, the settings screen's "Test Beep") and the
// alert of a scanned code that matches nothing.
class Sound {
public:
    virtual ~Sound() = default;
    // Never fails: a machine without a speaker stays quiet.
    virtual void beep() = 0;
    virtual void alert() = 0;
};

}  // namespace quillo
