#pragma once
// Scene-file generators for shared content, registered by the App with its content directory:
//
//   {"generate": "include", "file": "prefabs/LevelCanvas.json", "vars": {"mode": "Water"}}
//       the object entries of another file ({"objects": [...]}), with every "${name}" inside a
//       string replaced by vars[name] (an unknown ${name} is an error, so a typo cannot slip by).
//       Values are strings or numbers; a string that is only "${name}" becomes the value itself,
//       so numbers can be fields ("anchoredPosition": ["${x}", "${y}"]).
//   {"generate": "include", "file": "prefabs/LevelButton.json", "vars": {"op": "LevelPLay"},
//    "columns": ["n", "x"], "rows": [[1, -522], [2, -406]]}
//       the same once per row of the table, in order, each row's values added to the vars under
//       the column names.
//   {"generate": "vehicles", "file": "bikes/bikes.json", "prefix": "Vehicle", "active": false,
//    "components": [...], "children": [...]}
//       one object per garage vehicle, in the garage's order, named prefix + index
//       ("Vehicle0" ..), each the bike of BikeEntry with the given components and children added
//       (their paths are relative to the vehicle).
//       With "display": true each vehicle is a display model for the garage turntable instead:
//       the same meshes, but untagged and without the Rigidbody, the colliders, BikeControl,
//       BikeAnimation, EngineSound, PoliceLights, the AudioSources and the CameraView children, so it neither
//       falls, collides, drives nor is found as the "Player". The given components and children
//       are added after the stripping and are kept whatever they are.
//       With "only": N just vehicle N is made (a scene that shows one bike).
#include <string>

namespace rb {

void RegisterContentGenerators(const std::string& contentDir);

} // namespace rb
