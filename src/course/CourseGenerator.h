#pragma once
// Adding a hazard
// ---------------
//   1. The piece: a method of the builder in CourseGenerator.cpp that lays its road (Stretch or
//      ItemStart), makes its objects and, for a static one, calls Static() with its footprint; then a
//      row in Builder::Segment's table and a line in the segment list below.
//   2. What it does: a tag that the vehicle's contact tables react to (kSkyRules in Pointer.cpp,
//      kWaterRules in Pointer1.cpp, reactions in HazardContacts), or a scene script that moves it
//      (src/obstacles/, registered in ObstacleTypes.cpp). Both folders include platform/ only.
//   3. The rider: a moving one gets an ObstacleKind in CourseRoute.h (and its name in
//      CourseRoute.cpp) with the fields a prediction needs, and the autopilot's prediction for it
//      (app/autopilot/Autopilot.cpp); a static one needs nothing more.
//   4. Tests: its parameters and errors in tests/course/CourseGeneratorTest.cpp; a moving one joins
//      the prediction table in tests/app/autopilot/AutopilotTest.cpp; a shipped course
//      (content/courses/) uses it, which TogetherTheyUseEveryPieceAndEveryMovingScript checks.
//
// Courses as compact files (content/courses/<mode>/levelNN.json), expanded into scene objects
// while a level scene loads. A scene file names a course with
//
//   {"generate": "course", "file": "courses/sky/level01.json", "course": "Course01",
//    "checkpoints": "Checkpoints01", "mode": "sky" | "water", "controller": "/GameManager",
//    "timeNotice": "/Canvas/PanelGamePlay/TimeNotice"}          (timeNotice: courses with pickups)
//
// or, in a stage scene (mode "stage"), {"mode": "stage", "controller": "/StageManager",
// "camera": "/RideCamera", ...} without "checkpoints", where the controller is the scene's result
// relay (`b`): it gets the course alone, its checkpoints inside it (the relay shows one object per
// stage). Sky and Water scenes get two root objects, both inactive (the level controller shows the
// stored level's pair; their content is made when one of them is first shown, see Register):
// the course (road, hazards, moving obstacles, coins, pickups, the finish, and a CourseRoute for
// the autopilot; in Sky mode also unseen "DeadEnd" volumes 2.5 m under the lowest road at every
// point, far wider than it, so a fall off the road fails at once) and its checkpoint set.
// "controller" is the object carrying the level controller
// (Gamemanager in Sky scenes, Gamemanager1 in Water scenes); finish and checkpoints report to it.
//
// The course file
// ---------------
//   {"//": "any comment", "speed": 15, "segments": [
//     {"straight": 40},
//     {"bomb": {"x": [-2, 2]}},
//     {"kicker": {"height": 1.2, "length": 5}}, {"gap": 8},
//     {"checkpoint": {}},
//     {"finish": "zone"}]}
//
// Every course starts at the origin heading +z on an 8 m road whose top is at y = 0 (with 6 m of
// road behind the start); the segments follow each other along +z. A segment is a one-key object:
// the key is its kind, the value its length in metres or an object of parameters (all optional
// unless marked *; "//" keys are comments). Every segment lays road under its length except gap
// and deadend; x is where an item stands across the road, metres right of the centre line
// (-4 .. 4); items stand at the middle of their segment. Lengths in metres, speeds as noted.
//
//   straight    L | {length*}                 plain road
//   ramp        height* (+ up, - down), length 4 x |height| (at least 4)
//                                             the road climbs or falls to a new level
//   kicker      height 1.2, length 5          a take-off wedge on the road; the road stays level
//   flip        height 1.5, length 6          a kicker with a "flip" volume over its lip
//   gap         L | {length*, rise 0}         no road: jump it; the road goes on `rise` higher
//   deadend     L | {length*}                 a pit holding a "DeadEnd" volume: jump it
//   bomb        x 0 (a number or a list), length 10      "Bomb" spheres
//   hurdle      x 0, width 4, length 10                  a striped "NewHurdles" board
//   barrel      x 0 (a number or a list), length 10      "Barrel" drums
//   coins       x 0, count 5, length 3 x count           a line of spinning coins (coinRoutaion)
//   checkpoint  length 6                                 a checkpoint across the road, in the set
//   timer       x 0, length 6                            a time pickup (TimerSet; needs the entry's
//                                                        "timeNotice")
//   pendulum    x 0, arm 6, ball 0.7, angle 90 (degrees each side), speed 1.5 (radians of swing
//               phase a second), phase 0 (seconds), length 12
//                                             a ball swinging across the road (Pendulum)
//   swing       x 0, arm 5, ball 0.7, angle 60, speed 1.5, phase 0, length 14
//                                             a ball swinging along the road in lane x (vPendulum)
//   bar         x 0 (hub), height 1 (hub over the road), size 9 (its length), speed 45 (degrees a
//               second; RotatingBar and Rotate), script "RotatingBar" | "Rotate" | "Rotation1" |
//               "Rotation2" (the last two turn 15 degrees a second, one each way), length 12
//                                             a bar turning about the course axis, on a post
//   block       x 2, size 1.6, length 10      a "NewHurdles" block drifting toward the rider at
//                                             5 m/s from the level's open (Move)
//   belt        L | {length 20, scroll 0.5 (texture widths a second)}
//                                             road with a scrolling surface (MovingMesh)
//   orbit       x -2, radius 1.6, length 12   a bomb circled by a "NewHurdles" ball (BomdRotate);
//                                             one per course: the circler finds the first bomb
//   finish      "zone" | "trigger" | {kind*, length 30}
//               zone: a "Finish" volume the vehicle's hazard handler completes on;
//               trigger: an untagged LevelComplete volume. Exactly one, and last.
//               In a stage course both are a volume that calls the relay's levelComplete.
//
// Stage courses (mode "stage") only, the scripted course volumes (animPlay and friends):
//   flip        as above, with a slow-motion jump volume (animPlay isFlip) over its lip instead
//               of the "flip" tag
//   breaker     count 3, length 14            speed breakers across a street: a speed-breaker
//                                             volume at the first, a drag-ending one after the last
//   scenery     side 1 (-1 left), length 24   a windmill beside the road whose sails start turning
//                                             as the vehicle passes (drag 0.6), and a drag-ending
//                                             volume at the segment's end, before any jump after it
//   planes      count 3, length 30            a volume that brings in a flight of planes overhead
//   sidecam     length 24                     a fixed side camera watching the segment, which
//                                             shows from the course's open until the vehicle
//                                             passes the cut back to the ride camera at its end
// A stage course file may also name its "weather": "day" (default), "night" or "rain": the sun,
// the sky colour (Environment) and for rain the falling drops, all inside the course object, so
// that they come with the course the relay shows.
//
// Every segment also takes "ride" (m/s the autopilot rides it at: the file's "speed", 15 unless
// given; a take-off works its own out from the gap after it) and "lane" (the line the autopilot
// prefers there). Course-wide: "speed". Bad data comes back as an error naming the file, the
// segment's number and kind, and the key; nothing of a bad course is made.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Status.h"

namespace rb {

class CourseGenerator {
public:
    // A scene's course entry, checked.
    struct Entry {
        std::string file, course, checkpoints, controller, timeNotice;
        bool water = false;
        // A stage scene's course: "controller" is its result relay (`b`), "camera" its ride
        // camera; the finish and the pits report to the relay, and the stage pieces may be used.
        bool stage = false;
        std::string camera;
    };
    static Status ReadEntry(const Json& entry, Entry& out);

    // Expands a course document (the parsed file) into the two root object entries, appended to
    // `objectsOut`; `label` names the document in errors.
    static Status Build(const Json& course, const Entry& entry, const std::string& label, Json& objectsOut);

    // Reads the entry's file under `contentDir` and builds it.
    static Status Expand(const Json& entry, const std::string& contentDir, Json& objectsOut);

    // Checks the entry and that its file is there, and names its two roots (course, checkpoints),
    // without reading the file.
    static Status Roots(const Json& entry, const std::string& contentDir, std::vector<std::string>& names);

    // Registers the "course" generator with the scene loader, reading files under `contentDir`. A
    // scene gets each course as its two roots, empty and inactive, and the course is built when
    // one of them is first shown (the level controller shows the stored level's pair), so that a
    // level scene opens with the one course it rides.
    static void Register(const std::string& contentDir);

    // The speed (m/s) to ride into a take-off `height` metres high and `length` long so as to
    // clear `gap` metres beyond its lip and land on road `landing` metres above the lip (negative:
    // below), with the margin the autopilot rides at; the climb's loss of speed is counted.
    static float TakeoffSpeed(float height, float length, float gap, float landing);
};

} // namespace rb
