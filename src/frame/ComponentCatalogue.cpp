#include "frame/ComponentCatalogue.h"

namespace lotmerge {

void RegisterAllComponents() {}

}  // namespace lotmerge
