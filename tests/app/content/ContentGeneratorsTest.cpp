// The shared-content generators: includes with their variables, and the garage's vehicles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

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

// Loads small JSON scenes whose entries ask for generated objects, then inspects the objects made
// or the error text returned. The fixture writes its content files into a scratch folder,
// registers the generators on that folder, and passes scene text through the scene loader into one
// live world. A test therefore has to write its content files before it loads the scene that names
// them. Loads within a test share one scene, so objects from an earlier load are still there for
// later lookups. An empty message stands for success, and the failure tables match a piece of the
// message, not the whole of it.
class ContentGeneratorsTest : public ::testing::Test {
protected:
    // Runs before each test body, so a test needs no registration of its own unless it wants
    // another content folder. Registering again replaces the folder, which the containment test
    // relies on.
    void SetUp() override { RegisterContentGenerators(dir.Path().string()); }
    // The parent folders are made first because an output stream does not create them. The stream
    // is a temporary that closes at the end of its statement, so the text is on disk before a
    // following load reads it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name) << text;
    }
    std::string Load(const std::string& text) {
        return SceneLoader::LoadText(text, "scene", world.scene()).message();
    }

    // Declared before the world, so it is destroyed after it: the folder outlives the scene loaded
    // from it.
    TempDir dir;
    World world;
};

TEST_F(ContentGeneratorsTest, IncludeSubstitutesVariablesAndRefusesUnknownOnes) {
    Write("prefabs/Sign.json", R"({"objects": [{"name": "${who}Sign", "tag": "${who}",
                                                  "children": [{"name": "Board"}]}]})");
    // With who = "Finish" the included root becomes "FinishSign". Pointer refers to that finished
    // name by path, so the load succeeds only if the include is expanded before references are
    // resolved.
    ASSERT_EQ(
        Load(R"({"objects": [{"generate": "include", "file": "prefabs/Sign.json", "vars": {"who": "Finish"}},
                                   {"name": "Pointer", "components": [{"type": "Probe",
                                    "fields": {"other": "/FinishSign/Board"}}]}]})"),
        "");
    GameObject* sign = GameObject::Find("FinishSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->tag(), "Finish");
    // The reference must be the very Board object under the sign, which shows that the children of
    // an included object come along and can be reached by path.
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

// An include names a regular file inside the content folder; a cycle, a device, a pipe, a
// file too large, bad JSON or nesting without end is an error that says which, never a hang or
// a crash.
TEST_F(ContentGeneratorsTest, IncludesStayInsideTheContentFolderAndEndWithAClearError) {
    namespace fs = std::filesystem;
    // The file name is pasted in without JSON escaping, so it must hold no quotes or backslashes.
    auto include = [](const std::string& file) {
        return R"({"generate": "include", "file": ")" + file + R"("})";
    };
    // The content folder is a folder of the scratch directory, so that a file can lie outside it.
    RegisterContentGenerators((dir / "content").string());
    // Valid content on purpose: the one thing wrong with it is its place, a level above the
    // content folder.
    Write("outside.json", R"({"objects": []})");
    Write("content/prefabs/Self.json", "{\"objects\": [" + include("prefabs/Self.json") + "]}");
    Write("content/prefabs/A.json",
          "{\"objects\": [{\"name\": \"A\", \"children\": [" + include("prefabs/B.json") + "]}]}");
    // A.json is named here by a roundabout path. The expected message shows it as prefabs/A.json,
    // so paths must be normalised before they are compared; as raw text the two spellings would
    // differ and the cycle would be missed on this pass.
    Write("content/prefabs/B.json", "{\"objects\": [" + include("./prefabs/../prefabs/A.json") + "]}");
    // The value is absent on the third line: four spaces, then {"name": and a space fill columns 1
    // to 13, so the parser stops at the brace in column 14.
    Write("content/Bad.json", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}");
    // The outer object is level 1 and takes 12 characters up to the first bracket. 127 brackets
    // reach level 128 at column 139, so the bracket at column 140 is the first one too deep.
    Write("content/Deep.json", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    Write("content/Huge.json", "");
    // One byte over 16 MB (16 x 1,048,576), the smallest size that must be refused. The empty file
    // is written first because resizing needs a file that exists.
    fs::resize_file(dir / "content" / "Huge.json", (16u << 20) + 1); // sparse: nothing is written
    // Opening a pipe for reading blocks until a writer appears, and none does here, so the file
    // type has to be checked before an ordinary open.
    ASSERT_EQ(mkfifo((dir / "content" / "Pipe.json").c_str(), 0644), 0);
    // The link itself lies inside the content folder but its target does not. The expected refusal
    // requires the link to be followed before the containment check; reading the device would
    // never reach an end.
    fs::create_symlink("/dev/zero", dir / "content" / "Zero.json");
    struct Case {
        std::string file;
        std::string error; // part of the message
    } cases[] = {
        {"prefabs/Self.json", "a cycle: include prefabs/Self.json -> include prefabs/Self.json"},
        {"prefabs/A.json",
         "a cycle: include prefabs/A.json -> include prefabs/B.json -> include prefabs/A.json"},
        {"Bad.json", "Bad.json: malformed JSON at line 3, column 14"},
        {"Deep.json", "Deep.json: JSON nested deeper than 128 levels at line 1, column 140"},
        {"Pipe.json", "Pipe.json: not a regular file"},
        {"Huge.json", "Huge.json: larger than 16 MB"},
        {"/dev/zero", "\"/dev/zero\" is not inside the content folder"},
        {"../outside.json", "\"../outside.json\" is not inside the content folder"},
        {"Zero.json", "\"Zero.json\" is not inside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string e = Load("{\"objects\": [" + include(c.file) + "]}");
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
}

TEST_F(ContentGeneratorsTest, IncludeTableMakesTheObjectsOncePerRowWithNumbersKept) {
    // A string that is just one variable takes the variable's own type, so "${n}" can fill an
    // integer field and "${x}" a vector component. In "${label} of ${n}" the number is turned into
    // text instead.
    Write("prefabs/Button.json", R"({"objects": [{"name": "Button${label}", "components": [{"type": "Probe",
        "fields": {"count": "${n}", "speed": "${speed}", "label": "${label} of ${n}", "offset": ["${x}", 0, 0]}}]}]})");
    // The rows supply label, n and x while speed comes from vars. The first row gives Button7 with
    // count 0, offset x -1.5 and the label "7 of 0".
    ASSERT_EQ(Load(R"({"objects": [{"name": "List", "children": [
                 {"generate": "include", "file": "prefabs/Button.json", "vars": {"speed": 2.5},
                  "columns": ["label", "n", "x"], "rows": [["7", 0, -1.5], ["8", 1, 40]]}]}]})"),
              "");
    GameObject* list = GameObject::Find("List");
    ASSERT_EQ(list->transform().childCount(), 2);
    const struct {
        const char* name;
        int n;
        float x;
        const char* label;
    } want[] = {{"Button7", 0, -1.5f, "7 of 0"}, {"Button8", 1, 40, "8 of 1"}};
    for (int i = 0; i < 2; ++i) {
        GameObject& b = list->transform().GetChild(i)->gameObject();
        EXPECT_EQ(b.name(), want[i].name);
        const Probe* p = b.GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->count, want[i].n);
        EXPECT_EQ(p->speed, 2.5f) << "the entry's vars serve every row";
        EXPECT_EQ(p->offset.x, want[i].x);
        EXPECT_EQ(p->label, want[i].label) << "a number inside a longer string is written out";
    }

    // Each case breaks one rule: a row of two values under three columns, rows without columns, a
    // number among the column names, and a table that leaves out n. The third has no rows, so the
    // fault in the columns is reported even when nothing would be made.
    const struct {
        const char* table;
        const char* error; // part of the message
    } cases[] = {
        {R"("columns": ["label", "n", "x"], "rows": [["7", 0]])", "rows[0]: expected 3 values"},
        {R"("rows": [["7", 0, 1]])", "a table needs \"columns\" and \"rows\""},
        {R"("columns": ["label", 2, "x"], "rows": [])", "columns: expected names"},
        {R"("columns": ["label", "x"], "rows": [["7", 1]])", "no value for ${n}"},
    };
    for (const auto& c : cases) {
        // The entry supplies speed, so in the last case n is the one variable left without a
        // value.
        const std::string e = Load(
            std::string(
                R"({"objects": [{"generate": "include", "file": "prefabs/Button.json", "vars": {"speed": 1}, )") +
            c.table + "}]}");
        EXPECT_NE(e.find(c.error), std::string::npos) << c.table << " -> " << e;
    }
}

TEST_F(ContentGeneratorsTest, VehiclesAreTheGaragesBikesWithTheSceneParts) {
    Write("bikes/bikes.json",
          R"({"bikes": [{"name": "A", "topSpeed": 90, "acceleration": 5, "mass": 150, "boost": 3},
               {"name": "B", "topSpeed": 99, "acceleration": 6, "mass": 210, "boost": 4, "policeLights": true}]})");
    // The added component names "Explosion" without a leading slash, and both vehicles get a child
    // of that name. This sets up the check that a relative reference resolves within its own
    // vehicle.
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
    // Just the second bike in the list has policeLights, so the bar must appear on that vehicle
    // and not on the first.
    EXPECT_NE(players->transform().GetChild(1)->Find("LightBar"), nullptr);
    EXPECT_EQ(players->transform().GetChild(0)->Find("LightBar"), nullptr);
}

// Every "path: Type" of an object tree, the root's path empty; objects without components as
// "path:" so that dropped children show too.
void Parts(const Transform& t, const std::string& path, std::set<std::string>& out) {
    const GameObject& o = t.gameObject();
    // The bare entry records the object itself. An object that stays but loses a component then
    // differs from one that is gone altogether.
    out.insert(path + ":");
    for (const auto& c : o.components())
        out.insert(path + ": " + (c->type() ? c->type()->name : "?"));
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform* child = t.GetChild(i);
        // Siblings of the same name share a path and the set merges their entries, so the result
        // compares kinds of parts and not how many there are.
        Parts(*child, path + "/" + child->gameObject().name(), out);
    }
}

TEST_F(ContentGeneratorsTest, DisplayVehiclesKeepTheMeshesAndNothingThatDrives) {
    Write("bikes/bikes.json",
          R"({"bikes": [{"name": "A", "topSpeed": 90, "acceleration": 5, "mass": 150, "boost": 3},
               {"name": "B", "topSpeed": 99, "acceleration": 6, "mass": 210, "boost": 4, "policeLights": true}]})");
    // The same list is built twice in one scene, once to ride and once for display, so the two
    // forms of a bike can be compared part by part.
    ASSERT_EQ(Load(R"({"objects": [
                 {"name": "Ride", "children": [{"generate": "vehicles", "file": "bikes/bikes.json"}]},
                 {"name": "Garage", "children": [{"generate": "vehicles", "file": "bikes/bikes.json",
                  "prefix": "Model", "display": true, "children": [{"name": "Spot"}]}]}]})"),
              "");
    GameObject* ride = GameObject::Find("Ride");
    GameObject* garage = GameObject::Find("Garage");
    ASSERT_EQ(garage->transform().childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Transform& model = *garage->transform().GetChild(i);
        EXPECT_EQ(model.gameObject().name(), "Model" + std::to_string(i));
        EXPECT_EQ(model.gameObject().tag(), "Untagged");
        std::set<std::string> rideParts, displayParts;
        // Both walks start from an empty path, so the differing root names, such as Vehicle0 and
        // Model0, do not show up as differences.
        Parts(*ride->transform().GetChild(i), "", rideParts);
        Parts(model, "", displayParts);
        // What the ride bike has and the model does not: exactly the parts that drive it.
        std::set<std::string> dropped;
        for (const std::string& p : rideParts)
            if (!displayParts.count(p)) dropped.insert(p);
        // The camera views are listed as bare paths because those objects go entirely. The three
        // voices lose their AudioSource but their objects stay, so a bare "/EngineVoice:" among
        // the dropped parts would fail the test.
        std::set<std::string> expected = {": Rigidbody",
                                          ": BoxCollider",
                                          ": BikeControl",
                                          ": BikeAnimation",
                                          ": EngineSound",
                                          "/CameraView1:",
                                          "/CameraView2:",
                                          "/CameraView3:",
                                          "/EngineVoice: AudioSource",
                                          "/SkidVoice: AudioSource",
                                          "/LandingVoice: AudioSource"};
        // The police bike also loses its lights script and the root's sound source. Its LightBar
        // is not listed, so the bar must remain on the model.
        if (i == 1) expected.insert({": AudioSource", ": PoliceLights"});
        EXPECT_EQ(dropped, expected) << "vehicle " << i;
        // Nothing new but the scene's own child; every mesh (frame, tyres, rider, lamps) is kept.
        std::set<std::string> added;
        for (const std::string& p : displayParts)
            if (!rideParts.count(p)) added.insert(p);
        EXPECT_EQ(added, std::set<std::string>{"/Spot:"}) << "vehicle " << i;
        // The set differences would also come out right if both forms lacked the rider, so the
        // rider's mesh is checked by name.
        EXPECT_TRUE(displayParts.count("/BikerMan: MeshRenderer")) << "vehicle " << i;
    }
    // The ride bikes are still the player's; the models are never found as one.
    std::vector<GameObject*> players;
    // Four vehicles are in the scene by now, and the two display models must not be among those
    // found by tag.
    GameObject::FindGameObjectsWithTag("Player", players);
    EXPECT_EQ(players.size(), 2u);
    // The number 1 is not accepted in place of true.
    EXPECT_NE(Load(R"({"objects": [{"generate": "vehicles", "file": "bikes/bikes.json", "display": 1}]})")
                  .find("display: expected a bool"),
              std::string::npos);
}

TEST_F(ContentGeneratorsTest, OnlyMakesOneVehicleOfTheList) {
    Write("bikes/bikes.json",
          R"({"bikes": [{"name": "A", "topSpeed": 90, "acceleration": 5, "mass": 150, "boost": 3},
               {"name": "B", "topSpeed": 99, "acceleration": 6, "mass": 210, "boost": 4}]})");
    // "only" is an index counted from 0, so 1 picks bike B. The vehicle keeps its number from the
    // list and is called Vehicle1, though it is the slot's sole child.
    ASSERT_EQ(Load(R"({"objects": [{"name": "Slot", "children": [
                 {"generate": "vehicles", "file": "bikes/bikes.json", "display": true, "only": 1}]}]})"),
              "");
    const Transform& slot = GameObject::Find("Slot")->transform();
    ASSERT_EQ(slot.childCount(), 1);
    EXPECT_EQ(slot.GetChild(0)->gameObject().name(), "Vehicle1");
    // With two bikes the valid indices are 0 and 1. The cases are one past the end, a negative
    // index, and a valid index given as a string, and they share one message.
    for (const char* bad : {R"("only": 2)", R"("only": -1)", R"("only": "1")"})
        EXPECT_NE(Load(std::string(R"({"objects": [{"generate": "vehicles", "file": "bikes/bikes.json", )") +
                       bad + "}]}")
                      .find("only: expected a vehicle index below 2"),
                  std::string::npos)
            << bad;
}

} // namespace
} // namespace rb::test
