#pragma once
// One operation over a list of tweeners, in list order. Empty entries are passed over.

#include <vector>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::Tweening {

class ABTweenerExt {
public:
    using List = std::vector<scene::Ref<ABTweener>>;
    static void Stop(const List& tweeners) { Each(tweeners, &ABTweener::Stop); }
    static void ForceA(const List& tweeners) { Each(tweeners, &ABTweener::ForceA); }
    static void ForceB(const List& tweeners) { Each(tweeners, &ABTweener::ForceB); }
    static void DoA(const List& tweeners) { Each(tweeners, &ABTweener::DoA); }
    static void DoB(const List& tweeners) { Each(tweeners, &ABTweener::DoB); }

private:
    static void Each(const List& tweeners, void (ABTweener::*op)()) {
        for (const auto& t : tweeners)
            if (ABTweener* tweener = t.Get()) (tweener->*op)();
    }
};

}  // namespace lotmerge::Tweening
