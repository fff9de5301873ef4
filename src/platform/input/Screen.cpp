/*
 * Clamps each axis on its own: (0, 960) is stored as (1, 960).
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace lotmerge::input {

void Screen::SetSize(glm::ivec2 size) {
    _size = {std::max(size.x, 1), std::max(size.y, 1)};
}

}  // namespace lotmerge::input
