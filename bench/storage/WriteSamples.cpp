// Writes the benchmark profiles as save files (typical.dat, large.dat) into the given folder,
// so that Mono's BinaryFormatter can be timed on exactly the same graphs.

#include <cstdio>
#include <filesystem>

#include "SampleProfiles.h"
#include "flow/PlayerDataFormat.h"
#include "platform/storage/Files.h"
#include "platform/storage/NrbfWriter.h"

int main(int argc, char** argv) {
    using namespace lotmerge;
    if (argc != 2) {
        std::fprintf(stderr, "usage: storage_bench_samples FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        for (auto [name, data] : {std::pair{"typical.dat", benchstorage::TypicalProfile()},
                                  std::pair{"large.dat", benchstorage::LargeProfile()}}) {
            const auto bytes = storage::nrbf::Write(Profile::PlayerDataFormat::ToGraph(data));
            storage::ReplaceFile(dir / name, bytes);
            std::printf("%s: %zu bytes\n", (dir / name).c_str(), bytes.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storage_bench_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
