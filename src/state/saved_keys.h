// The saved keys: the game's whole persisted state. The key texts are the file
// format; never rename one.
#pragma once

#include <string>
#include <string_view>

namespace korvane::keys {

inline constexpr std::string_view totalAmount = "TotalAmount";    // coin balance
inline constexpr std::string_view selectedHero = "SelectedHero";  // rider for the next level, 0..3
inline constexpr std::string_view selectedBike = "SelectedBike";  // bike for the next level, 0..2
inline constexpr std::string_view hero = "Hero";  // written with SelectedHero, never read
inline constexpr std::string_view bike = "Bike";  // written with SelectedBike, never read
inline constexpr std::string_view levelNumber = "LevelNumber";  // level being played, from 1
inline constexpr std::string_view prize = "Prize";              // 100 x LevelNumber
inline constexpr std::string_view playedLevel = "PlayedLevel";  // highest level won, 0..29
inline constexpr std::string_view crashed = "crashed";          // crashes in this attempt, 0..4
inline constexpr std::string_view respawn = "Respawn";          // 1 while reloading after a crash
inline constexpr std::string_view sound = "Sound";              // "On" / "Off"
inline constexpr std::string_view rate1 = "Rate1";              // 1 once the player rated
inline constexpr std::string_view level0 = "Level0";            // written at start-up, never read
inline constexpr std::string_view renderQuality =
    "RenderQuality";  // "Low" / "Medium" / "High" once the player chose; absent: chosen by the GL
inline constexpr std::string_view panelNumber =
    "PanelNumber";  // read by level selection, never written

// Ownership keys are the item's index in decimal followed by a suffix: "2purchasedHero".
inline std::string purchasedHero(int index) {
    return std::to_string(index) + "purchasedHero";
}
inline std::string purchasedBike(int index) {
    return std::to_string(index) + "purchasedBike";
}

// Every key above, and the makers of the patterned ones: a new key goes in here too, so that the
// fixed-names test sees any key renamed.
inline constexpr std::string_view all[] = {
    totalAmount, selectedHero, selectedBike, hero,  bike,   levelNumber,   prize,      playedLevel,
    crashed,     respawn,      sound,        rate1, level0, renderQuality, panelNumber};
inline constexpr std::string (*allPatterned[])(int) = {purchasedHero, purchasedBike};

}  // namespace korvane::keys
