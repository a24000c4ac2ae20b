// ObstacleAvoidanceType: how hard an agent works to steer around other agents and walls. Each
// quality is a DetourCrowd adaptive sampling pattern (more sample directions, rings and refinement
// passes are smoother and cost more); the numbers are in NavigationSystem.cpp, the measured cost per
// agent in bench/NavigationBench.cpp. Without avoidance agents only push each other apart after
// they overlap.
#pragma once

namespace Engine {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

} // namespace Engine
