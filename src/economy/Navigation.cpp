#include "economy/Navigation.h"

namespace lotmerge::AI {

nav::PathService& Navigation::Service() {
    // Never destroyed: pathfinders of scenes that die during static destruction still hand
    // their results back to it.
    static nav::PathService* service = new nav::PathService();
    return *service;
}

}  // namespace lotmerge::AI
