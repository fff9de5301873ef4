// lotmerge-bake IN.json OUT.nav: bakes the navigation meshes of one map's walkable geometry
// (schema in README.md and src/platform/nav/BakeInputReader.h) into a graph file.
// Exit status: 0 written, 1 the output could not be written, 2 bad usage or bad input.

#include "platform/log/Log.h"
#include "platform/nav/BakeInputReader.h"
#include "platform/nav/NavBaker.h"
#include "platform/storage/Files.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kWritten = 0;
constexpr int kCannotWrite = 1;
constexpr int kBadInput = 2;

// Geometry far past this is not a lot anyone authored.
constexpr std::size_t kMaxInputBytes = 256u << 20;

bool ReadText(const std::string& path, std::string& text, std::string& error) {
    try {
        const std::vector<std::uint8_t> bytes = lotmerge::storage::ReadFile(path, kMaxInputBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const lotmerge::storage::FileReadError& e) {
        error = e.Kind() == lotmerge::storage::ReadFailure::Io
                    ? fmt::format("{}: cannot open: {}", path,
                                  std::error_code(e.Error(), std::generic_category()).message())
                    : e.what();
        return false;
    }
    return true;
}

// The output is replaced whole, so it must be a regular file (or absent) and not the input:
// replacing a device node or the geometry being baked destroys it.
bool CheckOutput(const std::string& input, const std::string& output, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(output, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        error = fmt::format("{}: cannot use as the output: {}", output, ec.message());
        return false;
    }
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::regular) {
        const char* kind = status.type() == fs::file_type::directory ? "a folder"
                           : status.type() == fs::file_type::fifo    ? "a FIFO"
                           : status.type() == fs::file_type::socket  ? "a socket"
                                                                     : "a device";
        error = fmt::format("{} is not a regular file (it is {}); the output must be one", output,
                            kind);
        return false;
    }
    if (fs::equivalent(input, output, ec)) {
        error = fmt::format("{}: is the input file; name another output", output);
        return false;
    }
    return true;
}

// Writes next to the target and renames, so a failed bake never leaves half a mesh behind.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
    try {
        lotmerge::storage::ReplaceFile(path, bytes);
    } catch (const lotmerge::storage::FileWriteError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lotmerge::log::SetConsoleEnabled(false);
    CLI::App app{"Bakes a map's walkable geometry into navigation meshes (a .nav graph file)."};
    std::string inputPath;
    std::string outputPath;
    app.add_option("input", inputPath, "walkable geometry, JSON")->required();
    app.add_option("output", outputPath, "graph file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return kWritten;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "lotmerge-bake: %s\nusage: lotmerge-bake IN.json OUT.nav\n", e.what());
        return kBadInput;
    }

    std::string text;
    std::string error;
    if (!ReadText(inputPath, text, error) || !CheckOutput(inputPath, outputPath, error)) {
        std::fprintf(stderr, "lotmerge-bake: %s\n", error.c_str());
        return kBadInput;
    }
    const lotmerge::nav::BakeFileReadResult file = lotmerge::nav::ReadBakeFile(text, inputPath);
    if (!file.Ok()) {
        std::fprintf(stderr, "lotmerge-bake: %s\n", file.error.c_str());
        return kBadInput;
    }
    const lotmerge::nav::BakeResult baked =
        lotmerge::nav::BakeNavMesh(file.file.input, file.file.graphs);
    if (!baked.Ok()) {
        std::fprintf(stderr, "lotmerge-bake: %s: %s\n", inputPath.c_str(), baked.error.c_str());
        return kBadInput;
    }
    if (!WriteBytes(outputPath, baked.bytes, error)) {
        std::fprintf(stderr, "lotmerge-bake: %s\n", error.c_str());
        return kCannotWrite;
    }
    std::printf("%s: %zu bytes, geometry hash %016llx\n", outputPath.c_str(), baked.bytes.size(),
                static_cast<unsigned long long>(baked.geometryHash));
    for (const auto& g : baked.graphs) {
        std::printf("  graph '%s': %d polygons, %d vertices, %zu bytes\n", g.name.c_str(),
                    g.polygonCount, g.vertexCount, g.tileBytes);
    }
    return kWritten;
}
