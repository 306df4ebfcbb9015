#pragma once

#include "core/platform/sound.h"

namespace quillo::test {

// Counts the sounds instead of making them.
class FakeSound final : public Sound {
public:
    void beep() override { ++beeps; }
    void alert() override { ++alerts; }
    int beeps = 0;
    int alerts = 0;
};

}  // namespace quillo::test
