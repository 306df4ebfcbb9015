#pragma once

#include "core/platform/sound.h"

namespace quillo::test {

// Counts the beeps instead of making them.
class FakeSound final : public Sound {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace quillo::test
