// Helpers shared by the tests: a scratch working directory, and a headless
// platform installed as the platform of the test.
#pragma once

#include "core/process.h"
#include "data/settings.h"
#include "platform/headless_platform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sirelle::test {

// Runs the test inside a fresh empty folder (Settings/ and Data/ are looked
// up relative to the working directory) and goes back afterwards.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// A quiet headless platform installed for the test's lifetime.
struct InstalledPlatform {
    HeadlessPlatform platform;
    InstalledPlatform() {
        platform.quiet = true;
        ResetProcessFlags();
        SetPlatform(&platform);
    }
    ~InstalledPlatform() { SetPlatform(nullptr); }
};

} // namespace sirelle::test
