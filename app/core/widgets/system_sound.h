#pragma once

#include "core/platform/sound.h"

namespace quillo {

// The desktop's own beep.
class SystemSound final : public Sound {
public:
    void beep() override;
};

}  // namespace quillo
