// Scene files: what they build, and one clear error for every kind of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Root's fields name Child, which the text describes after them, so references can be linked only
// once the objects they point to exist.
TEST(SceneLoaderTest, BuildsObjectsFieldsAndReferences) {
    World w;
    const char* text = R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "fields": {
          "count": 3, "speed": 2.5, "flag": true, "label": "hi", "offset": [1, 0, 0], "tint": [1, 0, 0],
          "other": "/Root/Child", "peer": "Child", "items": ["/Root", null, "/Root/Child"],
          "numbers": [1, 2, 3],
          "onHit": [{"target": "/Root/Child", "type": "Probe", "op": "Add", "arg": 4},
                    {"target": "Child", "op": "Increment"}]}}],
       "children": [
          {"name": "Child", "active": false, "scale": [2, 2, 2],
           "components": [{"type": "Probe", "enabled": false}]}]}]})";
    Scene scene("T", 0);
    // An empty message means success. The check must stop the test on failure, because everything
    // below dereferences what the load made.
    ASSERT_EQ(SceneLoader::LoadText(text, "t.json", scene).message(), "");
    GameObject* root = scene.FindPath("/Root");
    // FindPath reaches the child although it is inactive, unlike GameObject::Find, which skips
    // inactive objects.
    GameObject* child = scene.FindPath("/Root/Child");
    ASSERT_TRUE(root && child);
    EXPECT_EQ(root->tag(), "Player");
    // The layer was given by name; "UI" is stored as number 5.
    EXPECT_EQ(root->layer(), 5);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, 2);
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 2);
    auto* p = root->GetComponent<Probe>();
    auto* cp = child->GetComponent<Probe>();
    EXPECT_FALSE(cp->enabled());
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    // Three numbers are enough for a colour: the missing alpha becomes 1.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p->other.get(), child);
    EXPECT_EQ(p->peer.get(), cp) << "relative path, component of the field's type";
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), root);
    // A null in a list keeps its place as an empty reference, so the list still has three entries
    // and /Root/Child stays at index 2.
    EXPECT_FALSE(p->items[1]);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    // Bindings run in the order of the file: Add(4) takes count from 0 to 4 and Increment makes it
    // 5. They reach the child's Probe although it is disabled and its object inactive.
    p->Fire();
    EXPECT_EQ(cp->count, 5) << "bound Add(4), then Increment by message";
    EXPECT_EQ(cp->lastArg, 4);
}

// One bad input: a label printed when the check fails, the scene text, and the error it must give.
struct BadCase {
    const char* what;
    const char* text;
    const char* error; // the whole message
};

// Messages narrow down from file to object path to Component.field to list index, which counts
// from zero: [1] is the second element. In the first case the stray brace is the 16th character of
// the second line, hence column 16. Values are not bent to fit: "3" and 1.5 are both refused for
// an int, and 4294967296 is reported as out of range rather than wrapped to 0.
const BadCase kBad[] = {
    {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "bad.json: malformed JSON at line 2, column 16: syntax error while parsing object key - unexpected '}'; "
     "expected string literal"},
    {"number too large", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     "bad.json: malformed JSON: number overflow parsing '1e999'"},
    {"not a scene", R"([1, 2])", "bad.json: /: expected {\"objects\": [...]}"},
    {"unknown top-level key", R"({"objects": [], "object": []})", "bad.json: /: unknown key 'object'"},
    {"object without name", R"({"objects": [{"tag": "x"}]})",
     "bad.json: /: an object needs a \"name\" string"},
    {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "bad.json: /A: unknown key 'postion'"},
    {"bad layer", R"({"objects": [{"name": "A", "layer": "Nope"}]})",
     "bad.json: /A: layer: expected 0..31 or a layer name, got \"Nope\""},
    {"bad position", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
     "bad.json: /A: expected position [x, y, z], got array [0,0]"},
    {"unknown type",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "bad.json: /A/B: unknown component type 'Nope'"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cont": 1}}]}]})",
     "bad.json: /A: Probe.cont: unknown field"},
    {"field outside fields", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1}]}]})",
     "bad.json: /A: Probe: unknown key 'count' (field values go in \"fields\")"},
    {"wrong value type",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
     "bad.json: /A: Probe.count: expected int, got string \"3\""},
    {"float for int",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
     "bad.json: /A: Probe.count: expected int, got number 1.5"},
    {"int out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 4294967296}}]}]})",
     "bad.json: /A: Probe.count: int out of range: 4294967296"},
    {"list element",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, true]}}]}]})",
     "bad.json: /A: Probe.numbers: [1]: expected int, got boolean true"},
    {"unknown path",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "/A/Nope"}}]}]})",
     "bad.json: /A: Probe.other: no object at '/A/Nope'"},
    {"ambiguous path",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "/B"}}]}, {"name": "B"}, {"name": "B"}]})",
     "bad.json: /A: Probe.other: path '/B' is ambiguous: 2 objects named 'B' there"},
    {"component missing on target",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"peer": "/B"}}]}, {"name": "B"}]})",
     "bad.json: /A: Probe.peer: object '/B' has no Probe component"},
    {"unknown operation",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "/A", "type": "Probe", "op": "Boom"}]}}]}]})",
     "bad.json: /A: Probe.onHit: [0]: unknown operation 'Boom' on Probe"},
    {"binding argument type",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "/A", "type": "Probe", "op": "Add", "arg": "x"}]}}]}]})",
     "bad.json: /A: Probe.onHit: [0]: operation 'Add' expected an int argument, got \"x\""},
    {"argument to a plain operation",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "/A", "type": "Probe", "op": "Increment", "arg": 1}]}}]}]})",
     "bad.json: /A: Probe.onHit: [0]: operation 'Increment' takes no argument"},
    {"unknown generator", R"({"objects": [{"generate": "nope"}]})", "bad.json: /: unknown generator 'nope'"},
};

TEST(SceneLoaderTest, EveryBadInputIsOneClearErrorAndNothingIsInstalled) {
    World w([](Scene& s) { s.CreateObject("Before"); });
    for (const BadCase& c : kBad) {
        // A fresh scene for each case, so that whatever a failed load leaves behind cannot affect
        // the next one.
        Scene scene("T", 0);
        EXPECT_EQ(SceneLoader::LoadText(c.text, "bad.json", scene).message(), c.error) << c.what;
    }
    // Through the build list: the loaded scene stays as it was.
    std::string path = ::testing::TempDir() + "/bad_scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    // Looked up by its label, so cases can be added or moved freely. The label itself must stay in
    // kBad, because the result is dereferenced directly.
    const BadCase& unknownField = *std::find_if(std::begin(kBad), std::end(kBad), [](const BadCase& c) {
        return std::string(c.what) == "unknown field";
    });
    std::fputs(unknownField.text, f);
    std::fclose(f);
    int index = w.runtime().buildList().Add({"Bad", path, {}});
    SceneManager::LoadScene(index);
    w.Frame();
    // The old object is still there a frame after the request: a failed load does not replace the
    // running scene, and the reason is kept in lastLoadError.
    EXPECT_NE(GameObject::Find("Before"), nullptr);
    EXPECT_EQ(w.runtime().lastLoadError(), path + ": /A: Probe.cont: unknown field");
    EXPECT_EQ(SceneLoader::LoadFile("/no/such/file.json", w.scene()).message(),
              "/no/such/file.json: cannot open the file (No such file or directory)");
}

// A scene file that is a pipe or a device is refused at once: opening a pipe used to wait for a
// writer forever, and /dev/zero never ends.
TEST(SceneLoaderTest, OnlyRegularFilesAreRead) {
    World w;
    TempDir dir;
    const std::string pipe = (dir / "scene.json").string();
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it. /dev/zero opens without trouble, so the refusal there has to come
    // from the kind of file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(SceneLoader::LoadFile(pipe, w.scene()).message(), pipe + ": not a regular file");
    EXPECT_EQ(SceneLoader::LoadFile("/dev/zero", w.scene()).message(), "/dev/zero: not a regular file");
}

// Nesting without end and generators that make themselves are errors, not stack overflows.
TEST(SceneLoaderTest, DeepNestingAndGeneratorCyclesAreErrors) {
    World w;
    // The text is never closed, so the depth limit has to stop the parse before the end of input
    // is noticed. The opening takes 13 characters and 2 levels, and each round adds 27 characters
    // and 2 levels. After 63 rounds there are 128 levels and 13 + 63 * 27 = 1714 characters, so
    // the next brace, at column 1715, is one level too many.
    std::string deepText = "{\"objects\": [";
    for (int i = 0; i < 100000; ++i)
        deepText += "{\"name\": \"o\", \"children\": [";
    Scene scene("T", 0);
    EXPECT_EQ(SceneLoader::LoadText(deepText, "t.json", scene).message(),
              "t.json: JSON nested deeper than 128 levels at line 1, column 1715");
    // The same built in memory, where no parser counted the levels.
    Json deep = Json::array();
    // Each round wraps the tree so far in one more object. Moving it hands the tree over; copying
    // it would repeat all earlier levels every round.
    for (int i = 0; i < 1000; ++i)
        deep = Json::array({{{"name", "o"}, {"children", std::move(deep)}}});
    EXPECT_EQ(
        SceneLoader::LoadJson({{"objects", deep}}, "m.json", scene).message(), "m.json: " + [] {
            // The expected path has 64 names, one for each level that is still allowed; the error
            // concerns the children below the last of them.
            std::string p;
            for (int i = 0; i < 64; ++i)
                p += "/o";
            return p;
        }() + ": objects nested deeper than 64 levels");

    SceneLoader::RegisterGenerator("again", [](const Json& entry, Json& out) {
        out = Json::array({entry}); // makes the very entry that made it
        return Status();
    });
    SceneLoader::RegisterGenerator("twice", [](const Json&, Json& out) {
        out = Json::array({{{"generate", "again"}}, {{"generate", "again"}}});
        return Status();
    });
    // The chain reads from the outermost generator inwards. "twice" makes an "again" entry, whose
    // own output is "again" once more, and that repeat is where expansion stops.
    EXPECT_EQ(SceneLoader::LoadText(R"({"objects": [{"generate": "twice"}]})", "g.json", scene).message(),
              "g.json: /: generate again: a cycle: twice -> again -> again");
    // Generators are registered with the loader and not with a World, so without this they would
    // remain for the tests that follow.
    SceneLoader::ClearGenerators();
}

TEST(SceneLoaderTest, GeneratorsExpandCompactEntries) {
    World w;
    SceneLoader::RegisterGenerator("row", [](const Json& e, Json& out) -> Status {
        // The key is checked before it is read: e is const, and a const JSON object may not be
        // indexed with a key it lacks. A string or a fractional count fails the second test.
        if (!e.contains("count") || !e["count"].is_number_integer())
            return Status::Fail("needs an int count");
        // Pieces stand 2 apart along x, so Piece2 is at 4. All of them take the place of the
        // single generate entry in the children list.
        for (int i = 0; i < e["count"].get<int>(); ++i)
            out.push_back({{"name", "Piece" + std::to_string(i)}, {"position", {i * 2, 0, 0}}});
        return {};
    });
    Scene scene("T", 0);
    ASSERT_EQ(SceneLoader::LoadText(
                  R"({"objects": [{"name": "Course", "children": [{"generate": "row", "count": 3}]}]})",
                  "g.json", scene)
                  .message(),
              "");
    GameObject* course = scene.FindPath("/Course");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->transform().childCount(), 3);
    EXPECT_FLOAT_EQ(scene.FindPath("/Course/Piece2")->transform().localPosition().x, 4);
    Scene bad("T", 0);
    // The generator returns just its reason; the loader puts the file, the path of the parent
    // object and the generator's name in front.
    EXPECT_EQ(SceneLoader::LoadText(R"({"objects": [{"name": "C", "children": [{"generate": "row"}]}]})",
                                    "g.json", bad)
                  .message(),
              "g.json: /C: generate row: needs an int count");
    SceneLoader::ClearGenerators();
}

// Counts how often the "pair" builder has run. It returns a reference so that a test can set the
// count back to zero.
int& PairBuilds() {
    static int n = 0;
    return n;
}

// A generator that runs on demand: "pair" makes two roots, the first holding a Recorder and a
// Probe that points into the second.
void RegisterPair(const char* fault = "") {
    // Copied into a string that the builder captures by value, because the builder may run long
    // after this call has returned. An empty fault gives a correct pair.
    const std::string f = fault;
    // Two callbacks with different times: the second one runs while the scene loads and names the
    // roots, so that placeholders can stand in for them; the first one builds the content when it
    // is needed.
    SceneLoader::RegisterGenerator(
        "pair",
        [f](const Json& e, Json& out) -> Status {
            ++PairBuilds();
            if (f == "fails") return Status::Fail("the pair broke");
            const std::string a = e["a"], b = e["b"];
            // Each fault changes one thing: "stranger" gives a name that was not announced,
            // "active" makes the root start active. The Probe's reference leads into the second
            // root, which is added afterwards, so linking must wait until both exist.
            out.push_back({{"name", f == "stranger" ? "Stranger" : a},
                           {"active", f == "active" ? true : false},
                           {"tag", "Player"},
                           {"components",
                            {{{"type", "Recorder"}},
                             {{"type", "Probe"}, {"fields", {{"other", "/" + b + "/Child"}}}}}}});
            out.push_back({{"name", b}, {"active", false}, {"children", {{{"name", "Child"}}}}});
            return {};
        },
        [](const Json& e, std::vector<std::string>& names) -> Status {
            // Checking both keys here makes a bad entry fail at load time, and lets the builder
            // above read them without checking again.
            if (!e.contains("a") || !e.contains("b")) return Status::Fail("needs a and b");
            names = {e["a"], e["b"]};
            return {};
        });
}

// Two entries with two roots each, so building A and B can be told apart from building C and D.
constexpr const char* kPairs = R"({"objects": [{"generate": "pair", "a": "A", "b": "B"},
                                               {"generate": "pair", "a": "C", "b": "D"}]})";

TEST(SceneLoaderTest, GeneratorsOnDemandBuildWhenARootIsFirstShown) {
    RegisterPair();
    // The count and the log outlive a single test, so both are emptied before the scene is made.
    PairBuilds() = 0;
    Recorder::Log().clear();
    // ASSERT_EQ leaves just this lambda when it fails, not the test, so the objects are checked
    // again below before they are used.
    World w([](Scene& s) { ASSERT_EQ(SceneLoader::LoadText(kPairs, "p.json", s).message(), ""); });
    GameObject* a = w.runtime().FindPath("/A");
    GameObject* b = w.runtime().FindPath("/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(PairBuilds(), 0) << "nothing is built while the scene loads";
    EXPECT_FALSE(a->activeSelf());
    // Until it is built, a root is a bare placeholder: it can be found by path but has no
    // components and no children.
    EXPECT_TRUE(a->components().empty());
    EXPECT_EQ(b->transform().childCount(), 0);

    // Showing one root builds both of its entry's roots; the other stays inactive and asleep.
    b->SetActive(true);
    EXPECT_EQ(PairBuilds(), 1);
    ASSERT_NE(w.runtime().FindPath("/B/Child"), nullptr);
    // The pointer to A was taken before the build and now shows the built components: the
    // placeholder is filled in, not replaced, so references to it held elsewhere stay good.
    auto* probe = a->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->other.get(), w.runtime().FindPath("/B/Child")) << "linked into its twin";
    EXPECT_EQ(a->tag(), "Player");
    // A has its components by now but was not shown, so its Recorder has not woken. Awake and
    // OnEnable come with its own SetActive.
    EXPECT_TRUE(Recorder::Log().empty());
    a->SetActive(true);
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(PairBuilds(), 1) << "built once";
    // The sum is zero only if both roots of the other entry are still empty, so showing B did not
    // build C and D.
    EXPECT_EQ(w.runtime().FindPath("/C")->transform().childCount() +
                  w.runtime().FindPath("/D")->transform().childCount(),
              0);

    // The whole scene at once, as if nothing were deferred.
    EXPECT_EQ(SceneLoader::BuildDeferred(w.scene()).message(), "");
    // The count goes from 1 to 2, not 3: the pair that was already built is passed over. Building
    // does not show anything either, so C stays inactive.
    EXPECT_EQ(PairBuilds(), 2);
    EXPECT_NE(w.runtime().FindPath("/D/Child"), nullptr);
    EXPECT_FALSE(w.runtime().FindPath("/C")->activeSelf());
    SceneLoader::ClearGenerators();
}

TEST(SceneLoaderTest, GeneratorsOnDemandReportWhatGoesWrong) {
    {
        RegisterPair();
        Scene scene("T", 0);
        // An entry without "b" is refused during the load itself, by the callback that names the
        // roots; the builder is not needed to notice it.
        EXPECT_EQ(SceneLoader::LoadText(R"({"objects": [{"generate": "pair", "a": "A"}]})", "p.json", scene)
                      .message(),
                  "p.json: /: generate pair: needs a and b");
    }
    struct Case {
        const char* fault;
        const char* error;
    };
    // When the builder itself reports failure the message has no object path; when one of its
    // roots is at fault, the message names that root.
    const Case cases[] = {
        {"fails", "p.json: generate pair: the pair broke"},
        {"stranger", "p.json: /Stranger: generate pair: made a root it did not name"},
        {"active", "p.json: /A: generate pair: a root made on demand must start inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Registering "pair" again replaces the one from the previous round, so each round sees
        // its own fault.
        RegisterPair(c.fault);
        // The load succeeds for every fault, because the builder has not run yet. The error
        // appears when A is first shown.
        World w([](Scene& s) { ASSERT_EQ(SceneLoader::LoadText(kPairs, "p.json", s).message(), ""); });
        GameObject* a = w.runtime().FindPath("/A");
        ASSERT_NE(a, nullptr);
        Debug::Clear();
        a->SetActive(true); // logged, and the placeholder is shown as it is
        ASSERT_FALSE(Debug::Lines().empty());
        EXPECT_EQ(Debug::Lines().back().text, c.error);
        EXPECT_TRUE(a->activeSelf());
        // The pair C and D has not been tried so far; it uses the same faulty builder, so building
        // the rest fails too.
        EXPECT_NE(SceneLoader::BuildDeferred(w.scene()).message(), "") << "the next entry fails alike";
    }
    SceneLoader::ClearGenerators();
}

} // namespace
} // namespace rb::test

namespace rb::test {
namespace {

TEST(BuildListTest, FilesAndCodeBuiltScenesByName) {
    World w;
    // A builder gets the scene and the content directory and returns an error text, empty for
    // success. The object's name depends on the directory, so finding it later proves that the
    // right one was passed.
    BuildList::RegisterBuilder("Tiny", [](Scene& s, const std::string& dir) {
        s.CreateObject(dir == "/content" ? "GivenTheContentDir" : "Other");
        return std::string{};
    });
    const std::string path = ::testing::TempDir() + "/build_list.json";
    // Opening with "w" empties the file first, so the same path can serve for each list in turn.
    auto write = [&](const char* text) {
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
    };
    write(R"({"scenes": [{"name": "A", "file": "scenes/a.json"}, {"name": "T", "builder": "Tiny"}]})");
    BuildList list;
    ASSERT_EQ(list.LoadFile(path, "/content"), "");
    // A relative scene file is joined to the content directory as the list is read.
    EXPECT_EQ(list.At(0)->file, "/content/scenes/a.json");
    EXPECT_EQ(list.IndexOf("T"), 1);
    Scene scene("T", 1);
    // build takes the scene alone: the content directory was bound to it when the list was loaded.
    EXPECT_EQ(list.At(1)->build(scene), "");
    EXPECT_NE(scene.FindPath("/GivenTheContentDir"), nullptr);

    write(R"({"scenes": [{"name": "X", "builder": "Nope"}]})");
    BuildList bad;
    // An unknown builder is reported when the list is read, before anyone asks for the scene, with
    // the entry's index counted from zero.
    EXPECT_EQ(bad.LoadFile(path, "/content"), path + ": scenes[0]: unknown builder 'Nope'");
    // A name alone is not enough: an entry must say where its scene comes from, by a file or by a
    // builder.
    write(R"({"scenes": [{"name": "X"}]})");
    EXPECT_EQ(bad.LoadFile(path, "/content"),
              path + ": scenes[0]: expected {\"name\": string, \"file\" or \"builder\": string}");
}

} // namespace
} // namespace rb::test
