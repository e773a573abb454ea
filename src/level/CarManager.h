#pragma once
// The vehicle spawn of a level scene. At creation (before any object of the scene starts) it
// activates the vehicle stored as "SelectedCar" (in the paint the garage gave it in this run)
// and points the ride camera at it; 0.5 s (Sky) or 0.6 s (Water) of game time later it hands the
// scene over to play (playerset / playerset1); at the end of the level's intro, StartGame starts
// the ride through the controller's EndAnim.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class BikeCamera;
class Gamemanager;
class Gamemanager1;
class GameObject;
class LevelController;
class TypeRegistry;

class CarManager : public Component {
public:
    std::vector<Ref<GameObject>> Players; // the scene's vehicles, in the garage's order, inactive
    Ref<GameObject> parent;               // their container
    Ref<BikeCamera> cam;
    Ref<GameObject> startPosition; // Sky: the vehicle takes its local position
    Ref<Gamemanager> gm;           // Sky controller
    Ref<Gamemanager1> gm1;         // Water controller
    bool waterlevel = false;
    // The stored key naming the vehicle: the garage's "SelectedCar", or in a stage scene the
    // truck shop's "truckSelected" (truck k at index k, the free truck 0 when none was chosen).
    std::string selectionKey = "SelectedCar";

    void playerset();
    void playerset1();
    void StartGame();

    void Awake() override;

    // Index of the active vehicle (read from "SelectedCar" at creation).
    int selected() const { return player; }

private:
    friend void RegisterLevelTypes(TypeRegistry& registry); // reflects `player` for inspection

    LevelController* Controller() const;
    GameObject* Vehicle() const;
    // Steps 1 to 3 of both hand-overs.
    void HandOver(LevelController* controller);

    int player = 0;
};

} // namespace rb
