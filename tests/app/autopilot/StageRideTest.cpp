// Every stage of the stage build, ridden by the autopilot in the stage scene with each of the six
// trucks through the ride controls: completed, the next stage stored, no fall on the way, and the
// truck the shop chose is the one that rode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/autopilot/Autoplay.h"
#include "level/CarManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb::test {
namespace {

struct StageRide {
    int stage;
    int truck;
};
void PrintTo(const StageRide& r, std::ostream* out) {
    *out << "stage:" << r.stage << " truck " << r.truck;
}

class ShippedStage : public ::testing::TestWithParam<StageRide> {};

TEST_P(ShippedStage, TheAutopilotCompletesItWithTheTruck) {
    const StageRide s = GetParam();
    Debug::SetEcho(false);
    AppOptions options;
    options.memoryStore = true;
    ASSERT_EQ(BuildListOf("stage", options.buildList), "");
    App app(options);
    ASSERT_EQ(app.error(), "");
    AutoplayRequest request;
    request.stage = true;
    request.level = s.stage;
    request.truck = s.truck;
    const AutoplayResult r = RideLevel(app, request);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.complete) << AutoplayLine(request, r);
    EXPECT_TRUE(r.stage);
    EXPECT_EQ(PrefStore::GetInt(keys::level), s.stage + 1) << "completion stores the next stage";
    GameObject* spawn = app.runtime().FindPath("/CarManager");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->GetComponent<CarManager>()->selected(), s.truck);
}

std::vector<StageRide> AllStagesAndTrucks() {
    std::vector<StageRide> all;
    for (int stage = 1; stage <= kStages; ++stage)
        for (int truck = 0; truck < kTrucks; ++truck)
            all.push_back({stage, truck});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStage, ::testing::ValuesIn(AllStagesAndTrucks()),
                         [](const ::testing::TestParamInfo<StageRide>& info) {
                             return "Stage" + std::string(info.param.stage < 10 ? "0" : "") +
                                    std::to_string(info.param.stage) + "Truck" +
                                    std::to_string(info.param.truck);
                         });

} // namespace
} // namespace rb::test
