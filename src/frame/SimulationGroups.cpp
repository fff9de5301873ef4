/*
 * Registers the groups and command-buffer systems with the platform; where each one runs in the
 * tick is stated by its Declare in the header.
 */
#include "frame/SimulationGroups.h"

LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::BeforeSimulationGroup);
LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::AfterSimulationGroup);
LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::BeginFrameGroup);
LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::NextFrameEntityCommandBufferSystem);
LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::BeginFrameEntityCommandBufferSystem);
LOTMERGE_REGISTER_SYSTEM(lotmerge::EntitiesExt::AfterSimulationEntityCommandBufferSystem);
