#include "app/Registration.h"

#include "ads/AdController.h"
#include "app/demo/DemoCounter.h"
#include "app/demo/TestRide.h"
#include "course/CourseTypes.h"
#include "diagnostics/FrameRateOverlays.h"
#include "garage/GarageManager.h"
#include "level/LevelController.h"
#include "menus/StageMenuTypes.h"
#include "menus/manMenueManager.h"
#include "obstacles/ObstacleTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/bike/BikeTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "ride/InputControls.h"
#include "services/ServicesTypes.h"

namespace rb {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Get();
    // Runtime first: game types derive from and refer to its types.
    RegisterCoreTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    RegisterPhysicsTypes(r);
    RegisterBikeTypes(r);
    // Game folders go here, in the order their types build on each other.
    RegisterObstacleTypes(r);
    RegisterRideTypes(r);
    RegisterLevelTypes(r);
    RegisterCourseTypes(r);
    RegisterDemoTypes(r);
    RegisterMenuTypes(r);
    RegisterStageMenuTypes(r);
    RegisterGarageTypes(r);
    RegisterAdTypes(r);
    RegisterServicesTypes(r);
    RegisterDiagnosticsTypes(r);
    // Scenes built in code, named by build lists.
    BuildList::RegisterBuilder("TestRide", BuildTestRide);
}

} // namespace rb
