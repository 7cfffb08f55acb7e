/*
 * Sweeps up leftover temporaries by asking the code that owns each file for its path and passing
 * on just the file name, so the names swept follow the names written. The data folder goes first,
 * then best/, with four names for each level from 1 to rideLevels.
 */
#include "app/data_folder_temporaries.h"

#include <string>
#include <system_error>
#include <vector>

#include "app/atomic_file.h"
#include "app/player_controls.h"
#include "app/ride/best_rides.h"
#include "app/ride/ghost_setting_file.h"
#include "app/ride/won_medals.h"

namespace korvane {

namespace fs = std::filesystem;

void removeStaleTemporaries(const fs::path& dataFolder) {
    removeLeftTemporaries(dataFolder, {playerControlsFile(dataFolder).filename().string(),
                                       ghostSettingFile(dataFolder).filename().string()});
    const BestRides best(dataFolder);
    // symlink_status does not follow a link, so a link in the place of best/ ends the sweep here,
    // as a missing folder does.
    std::error_code error;
    // BestRides says so when it reads a linked best/; nothing outside the folder is touched.
    if (!fs::is_directory(fs::symlink_status(best.folder(), error))) return;
    // Made just to be asked for file names, hence the empty path where a run gives the assets'
    // rides folder.
    const WonMedals medals(best, {});
    std::vector<std::string> names;
    for (int level = 1; level <= rideLevels; ++level)
        for (const fs::path& file : {best.fileOf(level), best.posesFileOf(level),
                                     best.timeFileOf(level), medals.fileOf(level)})
            names.push_back(file.filename().string());
    removeLeftTemporaries(best.folder(), names);
}

}  // namespace korvane
