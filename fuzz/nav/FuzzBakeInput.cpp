// The baker's JSON input from outside: read it; must report, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/nav/BakeInputReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lotmerge::log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    auto result = lotmerge::nav::ReadBakeFile(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    (void)result;
    return 0;
}
