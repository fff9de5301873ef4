#pragma once
// The traffic tick by name, for the traffic worlds of the tests and the traffic benchmark.

#include <string>
#include <vector>

namespace lotmerge::traffictest {

// Every traffic system of the tick, with the transform table and the copying of entity poses
// onto scene objects. Path following and the day rules are left out: tests stand in for them.
inline std::vector<std::string> TrafficSystems() {
    return {"HybridTransformations.TransformContainer",
            "Cars.IdleCarsSystem",
            "Timing.WaitTimerSystem",
            "Timing.PerformTimeDelaySystem",
            "Parking.FillParkingSpotsSystem",
            "Movement.MoveUntilRoadBlockSystem",
            "Movement.ObstacleDetectionSystem",
            "Movement.MovementDelaySystem",
            "Cars.CarReturnSystem",
            "Movement.MovementSystem",
            "Parking.ParkingSystem",
            "GM.GameManagementSystem",
            "Parking.RoadBlockSystem",
            "Spawning.CarSpawnerSystem",
            "Spawning.DecommissionSystem",
            "ParkingSpots.StopAtParkingSpotSystem",
            "HybridTransformations.ResetSyncStateSystem",
            "HybridTransformations.SyncPositionToTransformSystem",
            "HybridTransformations.SyncRotationToTransformSystem"};
}

}  // namespace lotmerge::traffictest
