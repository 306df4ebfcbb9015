#pragma once

#include "core/platform/platform_services.h"
#include "core/platform/sodium_data_protection.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_http_getter.h"
#include "support/fake_sound.h"
#include "support/fake_url_opener.h"
#include "support/temp_folder.h"

#include <memory>

namespace quillo::test {

// Every platform service of the till as a fake a test can steer (time, dialogs, downloads, the
// desktop opener, the beep), with folders and a key file of its own in a throwaway folder.
// services() hands them out as the record the entry point would build.
class FakePlatform {
public:
    FakePlatform()
        : dataProtection(std::make_shared<SodiumDataProtection>(folder.file("device.key"))) {}

    PlatformServices services() const {
        return PlatformServices{
            .clock = clock,
            .timers = timers,
            .fileDialogs = fileDialogs,
            .http = http,
            .urlOpener = urlOpener,
            .sound = sound,
            .dataProtection = dataProtection,
            .supportFolder = folder.file("support"),
            .pictureFolder = folder.file("pictures"),
            .documentFolder = folder.file("documents"),
        };
    }

    TempFolder folder;
    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    std::shared_ptr<FakeClock> clock = timers->clock();
    std::shared_ptr<FakeFileDialogs> fileDialogs = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeHttpGetter> http = std::make_shared<FakeHttpGetter>();
    std::shared_ptr<FakeUrlOpener> urlOpener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::shared_ptr<DataProtection> dataProtection;
};

}  // namespace quillo::test
