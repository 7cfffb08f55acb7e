// The device's services of this run: the app's once installed, the off ones until then.
#include "platform/core/current.h"

#include "platform/services/off_services.h"

namespace kv {
namespace {

OffAdNetwork builtInAdNetwork;
// Null selects the built-in service beside it. The pointer does not own: whoever installs a
// service sets null or another before destroying it.
AdNetwork* currentAdNetwork = nullptr;
OffVideoAds builtInVideoAds;
VideoAds* currentVideoAds = nullptr;
OffAnalytics builtInAnalytics;
Analytics* currentAnalytics = nullptr;
// Keeps its own quit flag, so a quit asked of it is not seen through a device installed later.
OfflineDevice builtInDevice;
Device* currentDevice = nullptr;
NoShare builtInShare;
Share* currentShare = nullptr;

}  // namespace

// The choice is made at each call; a reference a caller keeps does not follow a later
// setAdNetwork().
AdNetwork& adNetwork() {
    return currentAdNetwork ? *currentAdNetwork : builtInAdNetwork;
}
void setAdNetwork(AdNetwork* network) {
    currentAdNetwork = network;
}
VideoAds& videoAds() {
    return currentVideoAds ? *currentVideoAds : builtInVideoAds;
}
void setVideoAds(VideoAds* videos) {
    currentVideoAds = videos;
}
Analytics& analytics() {
    return currentAnalytics ? *currentAnalytics : builtInAnalytics;
}
void setAnalytics(Analytics* analytics) {
    currentAnalytics = analytics;
}
Device& device() {
    return currentDevice ? *currentDevice : builtInDevice;
}
void setDevice(Device* device) {
    currentDevice = device;
}
Share& share() {
    return currentShare ? *currentShare : builtInShare;
}
void setShare(Share* share) {
    currentShare = share;
}

}  // namespace kv
