// The player's ghost switch, kept in the data folder as ghost.toml:
//   [ghost]
//   shown = false
// Without the file the ghost is shown. Written whole and atomically at every change.
#pragma once

#include <filesystem>

#include "state/ghost_setting.h"

namespace korvane {

std::filesystem::path ghostSettingFile(const std::filesystem::path& dataFolder);

class GhostSettingFile final : public GhostSetting {
  public:
    // Reads the file once; one that cannot be read or holds no such switch is logged (the file,
    // the field, what it holds and what was expected) and shows the ghost.
    explicit GhostSettingFile(const std::filesystem::path& dataFolder);

    bool shown() const override { return shown_; }
    // Kept for the run even when the file cannot be written (that is logged).
    void setShown(bool shown) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    bool shown_ = true;
};

}  // namespace korvane
