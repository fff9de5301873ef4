#pragma once
// Every shared component and tag of the simulation, for code that needs many of them.

#include "frame/components/Destinations.h"
#include "frame/components/Identity.h"
#include "frame/components/Merging.h"
#include "frame/components/Movement.h"
#include "frame/components/Rewards.h"
#include "frame/components/Singletons.h"
#include "frame/components/Spawning.h"
#include "frame/components/Timing.h"
#include "frame/components/Transforms.h"
