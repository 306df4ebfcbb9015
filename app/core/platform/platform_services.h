#pragma once

#include "core/domain/clock.h"
#include "core/domain/timer_factory.h"
#include "core/platform/data_protection.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/http_getter.h"
#include "core/platform/sound.h"
#include "core/platform/url_opener.h"

#include <QString>

#include <memory>

namespace quillo {

// What the till takes from the machine it runs on, built once by the entry point and passed
// down: each screen's services take from it what they use, and tests build it from fakes.
struct PlatformServices {
    std::shared_ptr<const Clock> clock;
    std::shared_ptr<TimerFactory> timers;
    std::shared_ptr<FileDialogs> fileDialogs;
    std::shared_ptr<HttpGetter> http;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<DataProtection> dataProtection;
    // The application-support folder (the store and its files live there).
    QString supportFolder;
    // The user's pictures folder, where picture pickers start.
    QString pictureFolder;
    // The user's documents folder, where files made for the user to keep (label sheets) go.
    QString documentFolder;
};

}  // namespace quillo
