// Template text from outside: parse it, and when it parses, build it in a scene with the game's
// component types (field reading and path references included). Errors are fine; crashes,
// hangs and leaks are not.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lotmerge::log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto tmpl = lotmerge::scene::Template::FromText(text, "fuzz", "fuzz.json");
        lotmerge::scene::Scene scene;
        scene.Instantiate(*tmpl);
    } catch (const std::exception&) {
    }
    return 0;
}
