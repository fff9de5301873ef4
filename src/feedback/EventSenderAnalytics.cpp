/*
 * Builds the label that tells senders apart by object and component type.
 */
#include "feedback/EventSenderAnalytics.h"

#include "platform/scene/SceneObject.h"

namespace lotmerge::Analytics {

std::string EventSenderAnalytics::Describe() const {
    return Object().Name() + " (" + TypeName() + ")";
}

}  // namespace lotmerge::Analytics
