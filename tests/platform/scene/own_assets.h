// An assets folder of a test's own: the core fixture's layers, with the scene list and
// files the test writes.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "support/test_behaviours.h"

namespace kv::test {

struct OwnAssets {
    OwnAssets() {
        for (const char* sub : {"config", "scenes", "templates"})
            std::filesystem::create_directories(root() / sub);
        std::filesystem::copy_file(std::filesystem::path(assetsRoot()) / "config/layers.json",
                                   root() / "config/layers.json");
    }
    std::filesystem::path root() const { return folder.path() / "assets"; }
    void write(const std::string& file, const std::string& text) const {
        temp::writeBytes(root() / file, text);
    }
    temp::TempFolder folder;
};

}  // namespace kv::test
