// Sharing on the desktop: there is no other app to hand the picture to, so the
// text and subject are written beside it ("<picture name>.txt"), a notice says
// where it went, and the screenshots folder is shown in the file manager.
#pragma once

#include "platform/services/device.h"
#include "platform/services/share.h"
#include "platform/services/sim/notice.h"

namespace kv {

class DesktopShare final : public Share {
  public:
    // The device and the notice outlive the share service.
    DesktopShare(Device& device, Notice& notice) : device_(device), notice_(notice) {}

    // A picture that does not exist, or a text file that cannot be written, is
    // logged and shares nothing. The picture itself is never touched.
    void share(const std::filesystem::path& picture, const std::string& text,
               const std::string& subject) override;

    // The file the text and subject of `picture` are written to.
    static std::filesystem::path textFileFor(const std::filesystem::path& picture);

  private:
    Device& device_;
    Notice& notice_;
};

}  // namespace kv
