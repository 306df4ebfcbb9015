#pragma once

#include "core/platform/sound.h"

namespace quillo {

// The desktop's own bell; it has one sound, so the alert rings it too.
class SystemSound final : public Sound {
public:
    void beep() override;
    void alert() override;
};

}  // namespace quillo
