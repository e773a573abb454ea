// The shared-content generators: includes with their variables, and the garage's vehicles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/content/ContentGenerators.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {
namespace {

class ContentGeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterContentGenerators(dir.Path().string()); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name) << text;
    }
    std::string Load(const std::string& text) { return SceneLoader::LoadText(text, "scene", world.scene()); }

    TempDir dir;
    World world;
};

TEST_F(ContentGeneratorsTest, IncludeSubstitutesVariablesAndRefusesUnknownOnes) {
    Write("prefabs/Sign.json", R"({"objects": [{"name": "${who}Sign", "tag": "${who}",
                                                  "children": [{"name": "Board"}]}]})");
    ASSERT_EQ(
        Load(R"({"objects": [{"generate": "include", "file": "prefabs/Sign.json", "vars": {"who": "Finish"}},
                                   {"name": "Pointer", "components": [{"type": "Probe",
                                    "fields": {"other": "/FinishSign/Board"}}]}]})"),
        "");
    GameObject* sign = GameObject::Find("FinishSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->tag(), "Finish");
    EXPECT_EQ(GameObject::Find("Pointer")->GetComponent<Probe>()->other.get(),
              &sign->transform().GetChild(0)->gameObject());

    struct Case {
        const char* entry;
        const char* error; // part of the message
    } cases[] = {
        // A variable the entry does not give.
        {R"({"generate": "include", "file": "prefabs/Sign.json"})", "no value for ${who}"},
        {R"({"generate": "include", "file": "prefabs/Missing.json"})", "cannot open"},
        {R"({"generate": "include", "file": "prefabs/Sign.json", "extra": 1})", "unknown key 'extra'"},
    };
    for (const Case& c : cases) {
        // These fail before any object is made, so the fixture's scene stays as it was.
        const std::string e = Load(std::string(R"({"objects": [)") + c.entry + "]}");
        EXPECT_NE(e.find(c.error), std::string::npos) << c.entry << " -> " << e;
    }
}

TEST_F(ContentGeneratorsTest, VehiclesAreTheGaragesBikesWithTheSceneParts) {
    Write("bikes/bikes.json",
          R"({"bikes": [{"name": "A", "topSpeed": 90, "acceleration": 5, "mass": 150, "boost": 3},
               {"name": "B", "topSpeed": 99, "acceleration": 6, "mass": 210, "boost": 4, "policeLights": true}]})");
    ASSERT_EQ(Load(R"({"objects": [{"name": "Players", "children": [
                 {"generate": "vehicles", "file": "bikes/bikes.json", "prefix": "Vehicle", "active": false,
                  "components": [{"type": "Probe", "fields": {"other": "Explosion"}}],
                  "children": [{"name": "Explosion", "active": false}]}]}]})"),
              "");
    GameObject* players = GameObject::Find("Players");
    ASSERT_EQ(players->transform().childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        GameObject& v = players->transform().GetChild(i)->gameObject();
        EXPECT_EQ(v.name(), "Vehicle" + std::to_string(i));
        EXPECT_EQ(v.tag(), "Player");
        EXPECT_FALSE(v.activeSelf());
        EXPECT_FLOAT_EQ(v.GetComponent<Rigidbody>()->mass, i == 0 ? 150.0f : 210.0f);
        // The added parts refer inside their own vehicle.
        Transform* explosion = v.transform().Find("Explosion");
        ASSERT_NE(explosion, nullptr);
        EXPECT_EQ(v.GetComponent<Probe>()->other.get(), &explosion->gameObject());
        const BikeSetting& s = v.GetComponent<BikeControl>()->bikeSetting;
        ASSERT_TRUE(s.bikerMan);
        EXPECT_EQ(s.bikerMan->transform().parent(), &v.transform());
        EXPECT_EQ(s.cameraSwitchView.size(), 3u);
    }
    EXPECT_NE(players->transform().GetChild(1)->Find("LightBar"), nullptr);
    EXPECT_EQ(players->transform().GetChild(0)->Find("LightBar"), nullptr);
}

} // namespace
} // namespace rb::test
