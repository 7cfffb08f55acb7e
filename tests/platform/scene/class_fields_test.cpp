// The behaviours' class-wide fields go back to their values at program start in one call, which
// every game the tests make starts with: the flags and scores a run leaves behind, and every
// class-wide field the types register.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bike/motorcycle_controller.h"
#include "bike/touch_control.h"
#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "level/checkpoint.h"
#include "level/triggers.h"
#include "menu/main_menu.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "support/test_behaviours.h"

namespace kv::test {
namespace {

TEST(ClassFields, WhatARunLeavesBehindGoesBackToTheStartOfTheProgram) {
    CoreFixture core;
    // Each value set here differs from the one expected after the reset, otherwise its check could
    // not fail. Most start as false or 0, but isControllable starts true and totalLevels starts at
    // 30, so they are given false and 12.
    Motorcycle_Controller::crash = true;
    Motorcycle_Controller::crashed = true;
    Motorcycle_Controller::isControllable = false;
    Motorcycle_Controller::score = 350;
    GUIController::levelSelect = true;
    GUIController::homebtn = true;
    GUIController::lifess = 2;
    GUIController::flipAmount = 250;
    MainMenu::menuClicked = true;
    MainMenu::isGameStart = true;
    MainMenu::totalLevels = 12;
    BodyTrigger::finish = true;
    Triggers::finish = true;
    TouchControl::isShow = true;
    Checkpoint::lastPoint = core.engine.world().createObject("Checkpoint");
    Checkpoint::scoreAtLastPoint = 100;

    TypeRegistry::instance().resetClassFields();

    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
    EXPECT_EQ(Motorcycle_Controller::score, 0);
    EXPECT_FALSE(GUIController::levelSelect);
    EXPECT_FALSE(GUIController::homebtn);
    EXPECT_EQ(GUIController::lifess, 0);
    EXPECT_EQ(GUIController::flipAmount, 0);
    EXPECT_FALSE(MainMenu::menuClicked);
    EXPECT_FALSE(MainMenu::isGameStart);
    EXPECT_EQ(MainMenu::totalLevels, 30);
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(Triggers::finish);
    EXPECT_FALSE(TouchControl::isShow);
    // The checkpoint object was made in this fixture's world and nothing has destroyed it, so an
    // empty reference here comes from the reset and not from its object being gone.
    EXPECT_FALSE(Checkpoint::lastPoint) << "while the checkpoint it named is still there";
    EXPECT_EQ(Checkpoint::scoreAtLastPoint, 0);
}

// A value of the field's kind that differs from `start`; none for a kind no class-wide field
// had when this was written. Components it makes for references are kept in `made`.
std::optional<Value> changedValue(const FieldInfo& field, const Value& start, GameObject& object,
                                  std::vector<std::unique_ptr<Component>>& made) {
    // The kind decides which alternative of the value is read; std::get throws if the start value
    // holds another one, so a field registered under the wrong kind fails the test.
    switch (field.kind) {
        case FieldKind::boolean:
            return !std::get<bool>(start);
        case FieldKind::integer:
            // Adding works from whatever the start is: 0 becomes 7 and 30 becomes 37.
            return std::get<int>(start) + 7;
        case FieldKind::number:
            return std::get<float>(start) + 1.5f;
        case FieldKind::text:
        case FieldKind::asset:
            // Text and asset fields both hold a string. Appending makes it differ from its start
            // even when that is empty.
            return std::get<std::string>(start) + "changed";
        case FieldKind::object:
            return static_cast<Object*>(&object);
        case FieldKind::component: {
            const TypeInfo* type = TypeRegistry::instance().find(field.refType);
            // A reference to a type the registry doesn't know gives no value, and the caller turns
            // that into a failure naming the field.
            if (!type) return std::nullopt;
            // The component belongs to no game object, so `made` is its sole owner and must
            // outlive the field's reference to it.
            made.push_back(type->create());
            return static_cast<Object*>(made.back().get());
        }
        default:
            return std::nullopt;
    }
}

TEST(ClassFields, EveryRegisteredOneGoesBackToItsStart) {
    CoreFixture core;
    GameObject& object = *core.engine.world().createObject("Holder");
    std::vector<std::unique_ptr<Component>> made;
    TypeRegistry& registry = TypeRegistry::instance();
    // Earlier tests in the same run may have left fields changed. Resetting first makes the values
    // read below the real starts.
    registry.resetClassFields();

    struct Changed {
        std::string name;
        // This points into the registry's own list of statics, so the list must not change between
        // the two loops.
        const FieldInfo* field;
        std::string start;
    };
    std::vector<Changed> changed;
    for (const TypeInfo* type : registry.all())
        for (const FieldInfo& field : type->statics) {
            const std::string name = type->name + "." + field.name;
            ASSERT_TRUE(field.reset) << name << " is registered without its start value";
            // A class-wide field belongs to no instance, hence the null object here and in the
            // calls to set and get below.
            const Value start = field.get(nullptr);
            const std::optional<Value> other = changedValue(field, start, object, made);
            ASSERT_TRUE(other) << "no changed value for " << name << " (kind "
                               << static_cast<int>(field.kind) << "): add one for its kind";
            field.set(nullptr, *other);
            // Values are compared as text, as they are at the end. This shows that set took effect
            // and that the change is visible in text form; without it, a setter that did nothing
            // would pass.
            ASSERT_NE(valueToText(field.get(nullptr)), valueToText(start)) << name;
            changed.push_back({name, &field, valueToText(start)});
        }
    // With no fields registered, both loops would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(changed.empty()) << "the game's types register class-wide fields";

    registry.resetClassFields();

    // The checks wait until one call has reset all the fields, so a reset that disturbed another
    // class's field would show up here too.
    for (const Changed& c : changed)
        EXPECT_EQ(valueToText(c.field->get(nullptr)), c.start) << c.name;
}

}  // namespace
}  // namespace kv::test
