// Material files and sharing: renderers naming one file share one material for
// the run of the app; ownMaterial() makes a renderer's own copy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_error.h"

namespace kv::test {
namespace {

// Absolute path of the source tree's assets, so tests that read real files such as
// materials/Crate.json do not depend on the working directory.
const std::string assets = std::string(KORVANE_SOURCE_DIR) + "/assets";

// A folder with one material file in it, gone with the object.
struct MaterialFolder {
    // The folders come first because an ofstream does not create missing directories. Each stream
    // is a temporary that closes at the end of its own statement, so the files are complete on
    // disk before a test calls the loader.
    explicit MaterialFolder(const std::string& text) {
        std::filesystem::create_directories(root / "materials");
        std::filesystem::create_directories(root / "textures");
        std::ofstream(root / "textures" / "wood.png") << "not really a picture, but it exists";
        std::ofstream(root / "materials" / "Test.json") << text;
    }
    ~MaterialFolder() { std::filesystem::remove_all(root); }
    // The initialiser runs before the constructor body, which already needs the path. The process
    // id is the sole part that varies, so one process must not keep two of these objects alive at
    // once: they would share a folder, and the first to go would delete it for both.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("korvane-material-test-" + std::to_string(::getpid()));  // ctest runs cases side by side
};

TEST(MaterialFile, EveryFieldIsRead) {
    MaterialFolder folder(R"({"format": 1, "color": "#ff800040", "texture": "textures/wood.png",
                             "specular": 0.5, "shininess": 8, "tiling": [2, 3]})");
    // The wood.png written by the folder is plain text, so this load succeeds only while the
    // loader leaves the picture undecoded.
    const Material m = loadMaterialFile(folder.root.string(), "materials/Test.json");
    EXPECT_EQ(m.name, "materials/Test.json");
    EXPECT_NEAR(m.color.r, 1, 1e-6);
    // Two hex digits make one channel: 80 is 128, so green is 128 / 255, about 0.502. The fourth
    // pair, 40, is the alpha: 64 / 255, about 0.251.
    EXPECT_NEAR(m.color.g, 128 / 255.0, 1e-6);
    EXPECT_NEAR(m.color.b, 0, 1e-6);
    EXPECT_NEAR(m.color.a, 64 / 255.0, 1e-6);
    EXPECT_EQ(m.mainTexture.path, "textures/wood.png");
    EXPECT_EQ(m.specular, 0.5f);
    EXPECT_EQ(m.shininess, 8.0f);
    EXPECT_EQ(m.tiling, Vec2(2, 3));
}

TEST(MaterialFile, FieldsLeftOutKeepTheirDefaults) {
    MaterialFolder folder(R"({"format": 1, "color": [0.5, 0.25, 1]})");
    const Material m = loadMaterialFile(folder.root.string(), "materials/Test.json");
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(m.color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_TRUE(m.mainTexture.empty());
    // Compared with a default-made Material instead of a number, so changing the default does not
    // break this test.
    EXPECT_EQ(m.specular, Material{}.specular);
}

struct BadMaterial {
    // Not owned. The pointers lead to string literals or into deepColour, which lives as long as
    // the program.
    const char* text;
    // Looked for as a substring of the message, so the wording around it may change freely.
    const char* mentions;  // what the error message must name
};

// A colour nested far deeper than any printer's stack allows.
const std::string deepColour =
    R"({"format": 1, "color": )" + std::string(50000, '[') + std::string(50000, ']') + "}";

class MaterialFileErrors : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(MaterialFileErrors, NameTheFileTheFieldAndWhatWasExpected) {
    MaterialFolder folder(GetParam().text);
    try {
        loadMaterialFile(folder.root.string(), "materials/Test.json");
        // Reached only when the bad text loads without an exception. An exception of another type
        // is not caught below and fails the test as well.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file(), "materials/Test.json");
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// The large numbers probe different limits. 1e300 and 1e39 fit a double but not a float, whose
// largest value is about 3.4e38, so the error names the field. 1e400 does not even fit a double,
// so the error gives a place in the text: column 27 is where that number starts.
INSTANTIATE_TEST_SUITE_P(
    Material, MaterialFileErrors,
    ::testing::Values(
        BadMaterial{"{\"format\": 1, \"color\": \"red\"}", "/color: expected a colour"},
        BadMaterial{"{\"format\": 1, \"color\": [1, 0]}", "/color"},
        BadMaterial{"{\"format\": 1, \"texture\": \"textures/none.png\"}",
                    "no texture \"textures/none.png\""},
        BadMaterial{"{\"format\": 1, \"texture\": 3}", "/texture: expected a texture path"},
        BadMaterial{"{\"format\": 1, \"shininess\": \"high\"}", "/shininess: expected a number"},
        BadMaterial{"{\"format\": 1, \"tiling\": [1]}", "/tiling: expected [x, y]"},
        BadMaterial{"{\"format\": 1, \"colour\": \"#ffffff\"}", "/colour: unknown material field"},
        BadMaterial{"{\"color\": \"#ffffff\"}", "/format"},
        BadMaterial{"{\"format\": 1,", "not valid JSON"},
        BadMaterial{"{\"format\": \"1\"}", "/format"},
        BadMaterial{"{\"format\": 1, \"shininess\": 1e300}",
                    "/shininess: expected a number within"},
        BadMaterial{"{\"format\": 1, \"color\": [1, 1, 1e39]}", "/color: expected a colour"},
        BadMaterial{"{\"format\": 1, \"specular\": 1e400}", "at line 1, column 27"},
        BadMaterial{deepColour.c_str(), "/color: expected a colour"}),
    // Named by number: the default name would print the pointers, which differ from run to run.
    [](const ::testing::TestParamInfo<BadMaterial>& info) {
        // Gives Case0, Case1 and so on. GoogleTest accepts only unique names made of letters,
        // digits and underscores here. Inserting a row renumbers those after it.
        return "Case" + std::to_string(info.index);
    });

TEST(MaterialFile, AMissingFileIsAnError) {
    EXPECT_THROW(loadMaterialFile(assets, "materials/NoSuchMaterial.json"), SceneError);
}

// The material library outlives a single test, so it is emptied on both sides: a texture changed
// in one test would otherwise show up in the next one run by the same process. The destructor body
// runs before the engine member is destroyed, so the library is cleared while the renderers still
// exist.
struct RendererFixture {
    RendererFixture() { clearMaterialLibrary(); }
    ~RendererFixture() { clearMaterialLibrary(); }
    MeshRenderer* renderer(const char* material) {
        GameObject* object = engine.world().createObject("Prop");
        auto* r = object->addComponent<MeshRenderer>();
        // With a null name this step is skipped, which leaves the renderer as addComponent made
        // it.
        if (material) r->setSharedMaterial(materialPtrOf(assets, MaterialAsset{material}));
        return r;
    }
    Engine engine{assets};
};

TEST(SharedMaterial, RenderersNamingOneFileShareOneMaterialForTheRun) {
    RendererFixture f;
    MeshRenderer* a = f.renderer("materials/Crate.json");
    MeshRenderer* b = f.renderer("materials/Crate.json");
    // Addresses are compared, not values: two equal copies would fail here.
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial());
    EXPECT_EQ(&materialOf(MaterialAsset{"materials/Crate.json"}), &a->sharedMaterial());
    // The change goes through the shared reference into the library's material. The renderer made
    // next asks for the same path and must get this changed object, not a fresh read of the file.
    a->sharedMaterial().mainTexture.path = "textures/rock.png";
    EXPECT_EQ(f.renderer("materials/Crate.json")->drawnMaterial().mainTexture.path,
              "textures/rock.png")
        << "a renderer made later wears the changed material too";
}

TEST(SharedMaterial, AnOwnCopyIsMadeOnceAndChangesOnlyItsRenderer) {
    RendererFixture f;
    MeshRenderer* a = f.renderer("materials/Crate.json");
    MeshRenderer* b = f.renderer("materials/Crate.json");
    Material& own = a->ownMaterial();
    EXPECT_TRUE(a->hasOwnMaterial());
    // A second call returns the copy made by the first, so changes made through it are not lost.
    EXPECT_EQ(&a->ownMaterial(), &own);
    own.color = {0, 1, 0, 1};
    EXPECT_EQ(b->drawnMaterial().color, (Color{1, 1, 1, 1}));
    // Setting a shared material drops the own copy, even when the file is the one the renderer
    // started from.
    a->setSharedMaterial(
        materialPtrOf(f.engine.world().assetsRoot(), MaterialAsset{"materials/Crate.json"}));
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial());
}

TEST(SharedMaterial, ARendererWithoutAMaterialFileHasItsOwnFromItsColourAndTexture) {
    RendererFixture f;
    MeshRenderer* plain = f.renderer(nullptr);
    // No material was set and ownMaterial() was not called, yet the renderer already counts as
    // having its own.
    EXPECT_TRUE(plain->hasOwnMaterial());
    EXPECT_EQ(plain->drawnMaterial().color, (Color{1, 1, 1, 1}));
}

TEST(SharedMaterial, AnUnreadableFileGivesAMagentaMaterial) {
    RendererFixture f;
    // Unlike loadMaterialFile, which throws for this same path, the library call must return a
    // material that can be drawn. Its colour and name carry the failure.
    const Material& m = *materialPtrOf(assets, MaterialAsset{"materials/NoSuchMaterial.json"});
    EXPECT_EQ(m.color, (Color{1, 0, 1, 1}));
    EXPECT_NE(m.name.find("unreadable"), std::string::npos);
}

}  // namespace
}  // namespace kv::test
