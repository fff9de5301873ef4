/*
 * Passes the game's component types to ecs::RegisterComponent, sorted into groups by use.
 * ArchetypeLookup::Initialize calls this before it resolves a hash, and calls it again if the
 * cache is rebuilt after a release, so registering the same type twice must stay harmless.
 */
#include "frame/ComponentCatalogue.h"

#include "frame/Components.h"
#include "platform/ecs/Pool.h"  // MakePoolFor, used by RegisterComponent
#include "platform/ecs/TypeRegistry.h"

namespace lotmerge {

namespace {

// Expands to one RegisterComponent call per type, from left to right: Register<A, B>() registers
// A, then B.
template <typename... T>
void Register() {
    (ecs::RegisterComponent<T>(), ...);
}

}  // namespace

// A new component type has to be added to one of these lists. Unless something else registers it,
// GetCreateArchetype throws for a layout that contains its hash, and IsKnownComponentName answers
// false for its name. The types come in through Components.h, so one declared elsewhere needs its
// own include here. Classes that queries reach through ecs::Managed, such as Buildings::Building,
// are not listed.
void RegisterAllComponents() {
    // Identity and bookkeeping.
    Register<Merging::DataId, Levels::SceneObjectId, Parking::Occupied, Parking::Occupies,
             GM::GameRunning, GM::Active, Buildings::Locked, Buildings::NonPurchased,
             Spawning::ShouldDecommission, Spawning::DecommissionOnPathReached>();
    // Level, day, input and tutorial singletons.
    Register<GM::LevelChangedData, GM::DayChangedData, Input::TapDownData, Input::TapHeldData,
             Tutorials::TutorialData, Tutorials::TutorialElement>();
    // Merging and selection.
    Register<Merging::MergeData, Merging::Selected>();
    // Movement.
    Register<Movement::MoveSpeed, Movement::LineMoveSpeed, Movement::ParkingMoveSpeed,
             Movement::RotationSpeed, Movement::MoveDirection, Movement::MoveToPoint,
             Movement::LookAtPoint, Movement::MoveUntilRoadBlock, Movement::MoveToParkingSpot,
             Movement::MoveToBuildingSpot, Movement::MovementDelay, Movement::DetectObstacles,
             Movement::PrevPos, Movement::FollowEntity, Movement::MoveToOnDelayComplete>();
    // Path finding and destinations.
    Register<AI::PathDestination, AI::PathDestinationReached_Tag, AI::RepathIfStuck,
             Cars::GameOverReturnPoint>();
    // Timing.
    Register<Timing::TimeDelay, Timing::TimeDelayComplete_Tag, Timing::InsertWaitDelay_Tag,
             Timing::CarWaitDelay>();
    // Spawning and lines.
    Register<Spawning::SpawnerSettings, Spawning::QuantityPerLine, Spawning::CarLineReference,
             Visitors::SpawnVisitorOnPathReached>();
    // Detection, rewards and buildings.
    Register<Movement::DetectionSettings, Rewards::DetectRewards, Rewards::RewardData,
             Buildings::UpgradeData, Buildings::PurchaseData, Buildings::BuildingEntranceData>();
    // Transforms.
    Register<HybridTransformations::Position, HybridTransformations::Rotation,
             HybridTransformations::LocalPosition, HybridTransformations::LocalScale,
             HybridTransformations::UpDirection, HybridTransformations::SyncPositionOffset,
             HybridTransformations::SyncPositionToEntity,
             HybridTransformations::SyncRotationToEntity,
             HybridTransformations::SyncPositionToTransform,
             HybridTransformations::SyncRotationToTransform,
             HybridTransformations::SyncLocalPositionToTransform,
             HybridTransformations::SyncLocalScaleToTransform,
             HybridTransformations::SyncUpToTransform, HybridTransformations::DontSyncOneFrame>();
}

}  // namespace lotmerge
