// lotmerge-bake IN.json OUT.nav: bakes the navigation meshes of one map's walkable geometry
// (schema in README.md and src/platform/nav/BakeInputReader.h) into a graph file.
// Exit status: 0 written, 1 the output could not be written, 2 bad usage or bad input.

#include "platform/log/Log.h"
#include "platform/nav/BakeInputReader.h"
#include "platform/nav/NavBaker.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

constexpr int kWritten = 0;
constexpr int kCannotWrite = 1;
constexpr int kBadInput = 2;

bool ReadText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open: {}", path, std::strerror(errno));
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = fmt::format("{}: cannot read", path);
        return false;
    }
    return true;
}

// Writes next to the target and renames, so a failed bake never leaves half a mesh behind.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("{}: cannot create: {}", temp, std::strerror(errno));
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = fmt::format("{}: cannot write", temp);
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = fmt::format("{}: cannot replace: {}", path, ec.message());
        std::filesystem::remove(temp, ec);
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
    if (!ReadText(inputPath, text, error)) {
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
