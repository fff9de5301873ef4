// Script text from outside: a script either reads, within its bounds and in frame order, or is
// refused with a ScriptError naming its line. Nothing else may come out of it: no other
// exception, no crash, no allocation the bounds do not allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script/PointerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lotmerge::app;
    constexpr glm::ivec2 kScreen{540, 960};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PointerScript script;
    try {
        script = ParsePointerScript(text, "fuzz.script", kScreen);
    } catch (const ScriptError& e) {
        if (std::string_view(e.what()).substr(0, 12) != "fuzz.script:") std::abort();
        return 0;
    }
    if (script.events.size() > kMaxScriptEvents) std::abort();
    int previous = 0;
    for (const ScriptEvent& event : script.events) {
        if (event.frame < previous || event.frame > kMaxScriptFrame) std::abort();
        previous = event.frame;
        if (event.kind == ScriptEvent::Kind::Button) continue;
        if (!(event.position.x >= 0.0f && event.position.x <= float(kScreen.x) &&
              event.position.y >= 0.0f && event.position.y <= float(kScreen.y)))
            std::abort();
    }
    return 0;
}
