#pragma once
// Easing curves: progress t (0..1) to eased progress. "Back" curves overshoot (InBack pulls
// back first, OutBack passes the end and settles, InOutBack does both).

#include <optional>
#include <string_view>

namespace lotmerge::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

float Evaluate(Ease ease, float t);
// "OutBack" -> Ease::OutBack; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace lotmerge::tween
