/*
 * Turns the JSON text of a bake file into geometry and graph settings, or into a single error
 * message. A parser callback notes repeated keys; then one Reader passes through the section
 * functions, which append to the result and stop at the first fault, named by its JSON pointer.
 * Root keys and version are checked before the sections, and later steps run only while the error
 * is empty. The baker's own validation comes last, and a failure empties the result again.
 */
#include "platform/nav/BakeInputReader.h"

#include "platform/nav/GraphFile.h"
#include "platform/nav/Limits.h"
#include "platform/nav/NavBaker.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace lotmerge::nav {
namespace {

using Json = nlohmann::json;

// Makes a key usable as one step of a JSON pointer, where '/' separates the steps: "a/b" becomes
// "a~1b". Going character by character keeps an inserted '~' from being escaped a second time.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// nlohmann keeps the last of two equal keys; a designer who pasted two "obstacles" lists
// would lose one without a word, so duplicates are found while parsing.
class DuplicateKeyFinder {
public:
    std::string duplicate;  // JSON pointer of the first repeated key

    // The parser calls this in document order, and the stack mirrors the containers open at that
    // moment. Returning true keeps the element, so the finder watches without changing the parsed
    // result.
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start: {
                // Must come before the push: it reads the parent's frame and, in an array, also
                // advances the parent's element count.
                std::string pointer = ChildPointer();
                _stack.push_back(
                    {event == Json::parse_event_t::array_start, std::move(pointer), 0, {}, {}});
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!_stack.empty()) _stack.pop_back();
                break;
            case Json::parse_event_t::key: {
                if (_stack.empty()) break;
                Frame& f = _stack.back();
                f.key = parsed.is_string() ? parsed.get<std::string>() : std::string();
                // Keys are compared within their own object, so "name" in two different quads is
                // no duplicate.
                if (std::find(f.keys.begin(), f.keys.end(), f.key) != f.keys.end()) {
                    if (duplicate.empty()) duplicate = f.pointer + "/" + Escape(f.key);
                } else {
                    f.keys.push_back(f.key);
                }
                break;
            }
            case Json::parse_event_t::value:
                // Plain values in an array are counted here, nested containers by ChildPointer as
                // they open. In [5, {}] the 5 raises the count to 1, so the object's pointer ends
                // in "/1".
                if (!_stack.empty() && _stack.back().isArray) ++_stack.back().count;
                break;
        }
        return true;
    }

private:
    // One open container: pointer is its own place, count the index of an array's next element,
    // key the latest key of an object and keys the distinct ones seen so far.
    struct Frame {
        bool isArray;
        std::string pointer;
        std::size_t count = 0;
        std::string key;
        std::vector<std::string> keys;
    };
    std::string ChildPointer() {
        if (_stack.empty()) return {};
        Frame& f = _stack.back();
        if (f.isArray) return f.pointer + "/" + std::to_string(f.count++);
        return f.pointer + "/" + Escape(f.key);
    }
    std::vector<Frame> _stack;
};

// Checks shared by the section functions. Each returns true on success; on a fault it records the
// message through Fail and returns false, so calls can be chained and stop at the first problem.
class Reader {
public:
    std::string error;

    // A later call leaves the first message standing. The constant false lets a caller report and
    // give up in one return statement; an empty place means the root and is shown as "/".
    bool Fail(const std::string& place, const std::string& what) {
        if (error.empty()) error = fmt::format("{}: {}", place.empty() ? "/" : place, what);
        return false;
    }

    // Refusing unknown keys turns a misspelt optional key such as "maxclimb" into an error, where
    // it would otherwise leave the default in force unnoticed. Success also proves that the value
    // is an object, which the lookups after it rely on.
    bool Keys(const Json& object, const std::string& place,
              std::initializer_list<std::string_view> allowed) {
        if (!object.is_object()) return Fail(place, "expected an object");
        for (const auto& item : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                std::string list;
                for (std::string_view k : allowed)
                    list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", k);
                return Fail(place,
                            fmt::format("unknown key \"{}\" (expected {})", item.key(), list));
            }
        }
        return true;
    }

    bool Array(const Json& value, const std::string& place) {
        return value.is_array() || Fail(place, "expected an array");
    }

    bool Vec3(const Json& value, const std::string& place, glm::vec3& out) {
        if (!value.is_array() || value.size() != 3) {
            return Fail(place, "expected [x, y, z], three numbers");
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!value[i].is_number()) return Fail(place, "expected [x, y, z], three numbers");
            const double d = value[i].get<double>();
            // Tested as a double, before narrowing, so a value too large for a float is reported
            // rather than converted.
            if (!std::isfinite(d) || std::fabs(d) > kMaxBakeCoordinate) {
                return Fail(place,
                            fmt::format("coordinate {} is beyond {} m", d, kMaxBakeCoordinate));
            }
            out[static_cast<glm::length_t>(i)] = static_cast<float>(d);
        }
        return true;
    }

    // An optional number within [lo, hi]; out keeps its default when the key is absent.
    bool Number(const Json& object, const char* key, const std::string& place, double lo, double hi,
                float& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        const std::string at = place + "/" + key;
        if (!it->is_number()) return Fail(at, "expected a number");
        const double d = it->get<double>();
        // Both bounds are allowed. A refused value leaves out untouched, as the assignment comes
        // after the test.
        if (!std::isfinite(d) || d < lo || d > hi) {
            return Fail(at, fmt::format("{} is outside [{}, {}]", d, lo, hi));
        }
        out = static_cast<float>(d);
        return true;
    }

    // The optional "name" of an element, for messages.
    bool Name(const Json& object, const std::string& place, std::string& out) {
        const auto it = object.find("name");
        if (it == object.end()) return true;
        if (!it->is_string()) return Fail(place + "/name", "expected a string");
        out = it->get<std::string>();
        return true;
    }

    bool Box(const Json& element, const std::string& place, nav::Box& box) {
        std::string name;
        if (!Keys(element, place, {"name", "min", "max"}) || !Name(element, place, name)) {
            return false;
        }
        for (const char* key : {"min", "max"}) {
            // Looked up first because nlohmann's [] on a const object requires the key to exist.
            if (!element.contains(key)) return Fail(place, fmt::format("\"{}\" is missing", key));
        }
        if (!Vec3(element["min"], place + "/min", box.min) ||
            !Vec3(element["max"], place + "/max", box.max)) {
            return false;
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Equal values fail too, so a flat box is refused. The comparison is made on floats,
            // so two numbers that round to the same float count as equal.
            if (!(box.min[axis] < box.max[axis])) {
                return Fail(place + "/max",
                            fmt::format("max is not above min on the {} axis{}", "xyz"[axis],
                                        name.empty() ? "" : fmt::format(" (box '{}')", name)));
            }
        }
        return true;
    }
};

// For two edges of a triangle this is its normal, with a length of twice the triangle's area;
// ReadQuads uses both properties.
glm::vec3 Cross(glm::vec3 a, glm::vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(glm::vec3 a, glm::vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool ReadQuads(Reader& r, const Json& quads, BakeInput& input) {
    if (!r.Array(quads, "/quads")) return false;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const std::string place = fmt::format("/quads/{}", i);
        const Json& q = quads[i];
        std::string name;
        if (!r.Keys(q, place, {"name", "corners"}) || !r.Name(q, place, name)) return false;
        if (!q.contains("corners")) return r.Fail(place, "\"corners\" is missing");
        const Json& corners = q["corners"];
        if (!corners.is_array() || corners.size() != 4) {
            return r.Fail(place + "/corners", "expected four corners [x, y, z]");
        }
        glm::vec3 c[4];
        for (std::size_t k = 0; k < 4; ++k) {
            if (!r.Vec3(corners[k], fmt::format("{}/corners/{}", place, k), c[k])) return false;
        }
        const std::string label = name.empty() ? "" : fmt::format(" (quad '{}')", name);
        // The quad is treated as two triangles that share the diagonal from corner 0 to corner 2.
        const glm::vec3 n1 = Cross(c[1] - c[0], c[2] - c[0]);
        const glm::vec3 n2 = Cross(c[2] - c[0], c[3] - c[0]);
        // Squared lengths are compared, which saves a root: 1e-12 stands for a length of 1e-6, a
        // triangle of 5e-7 square metres. Both halves need area, so a quad with three corners in
        // line across one half fails.
        if (Dot(n1, n1) < 1e-12f || Dot(n2, n2) < 1e-12f) {
            return r.Fail(place + "/corners", "the quad has no area" + label);
        }
        // Both normals must point to the same side. On the ground, (0,0), (1,0), (1,1), (0,1) in x
        // and z gives two normals along -y and passes; swapping the last two corners turns the
        // second to +y, and the product is -1. Reversing the whole order flips both normals, so
        // either direction is accepted.
        if (Dot(n1, n2) <= 0.0f) {
            return r.Fail(place + "/corners",
                          "the corners are not in order around the quad" + label);
        }
        input.AddQuad(c[0], c[1], c[2], c[3]);
    }
    return true;
}

// Serves both "boxes" and "obstacles": key supplies the place for messages, and out decides which
// list the boxes join.
bool ReadBoxes(Reader& r, const Json& boxes, const char* key, std::vector<Box>& out) {
    const std::string base = std::string("/") + key;
    if (!r.Array(boxes, base)) return false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box box;
        if (!r.Box(boxes[i], fmt::format("{}/{}", base, i), box)) return false;
        out.push_back(box);
    }
    return true;
}

bool ReadTriangles(Reader& r, const Json& triangles, BakeInput& input) {
    const std::string place = "/triangles";
    if (!r.Keys(triangles, place, {"name", "vertices", "indices"})) return false;
    for (const char* key : {"vertices", "indices"}) {
        if (!triangles.contains(key)) return r.Fail(place, fmt::format("\"{}\" is missing", key));
    }
    const Json& vertices = triangles["vertices"];
    const Json& indices = triangles["indices"];
    if (!r.Array(vertices, place + "/vertices") || !r.Array(indices, place + "/indices")) {
        return false;
    }
    // Indices in the file count from 0 within its own vertex list, while input.vertices may
    // already hold others. With 8 present, index 2 is stored as 10. It must be taken before the
    // loop below adds vertices.
    const auto base = static_cast<std::uint32_t>(input.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        glm::vec3 v;
        if (!r.Vec3(vertices[i], fmt::format("{}/vertices/{}", place, i), v)) return false;
        input.vertices.push_back(v);
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::string at = fmt::format("{}/indices/{}", place, i);
        const Json& t = indices[i];
        if (!t.is_array() || t.size() != 3) {
            return r.Fail(at, "expected [a, b, c], three vertex indices");
        }
        std::array<std::uint32_t, 3> tri{};
        for (std::size_t k = 0; k < 3; ++k) {
            // The type test comes first, so get is not reached for a string or a fraction. Reading
            // as a signed number lets a negative index be seen as negative, and the limit is the
            // file's own vertex count, without base.
            if (!t[k].is_number_integer() || t[k].get<long long>() < 0 ||
                t[k].get<long long>() >= static_cast<long long>(vertices.size())) {
                return r.Fail(at, fmt::format("index {} is not a vertex of the {} given",
                                              t[k].dump(), vertices.size()));
            }
            tri[k] = base + static_cast<std::uint32_t>(t[k].get<long long>());
        }
        input.triangles.push_back(tri);
    }
    return true;
}

bool ReadAgents(Reader& r, const Json& agents, std::vector<BakeSettings>& out) {
    if (!r.Array(agents, "/agents")) return false;
    // An empty list is an error, unlike a file without "agents", which gets one default graph.
    if (agents.empty() || agents.size() > graph_file::kMaxGraphs) {
        return r.Fail("/agents", fmt::format("expected 1 to {} agents, found {}",
                                             graph_file::kMaxGraphs, agents.size()));
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const std::string place = fmt::format("/agents/{}", i);
        const Json& a = agents[i];
        BakeSettings s;
        if (!r.Keys(a, place,
                    {"name", "radius", "height", "maxClimb", "maxSlope", "cellSize", "cellHeight",
                     "maxEdgeLength", "maxEdgeError", "minRegionArea", "mergeRegionArea",
                     "detailSampleDistance", "detailSampleMaxError"}) ||
            !r.Name(a, place, s.name)) {
            return false;
        }
        // The size is in bytes, so a name with non-ASCII letters reaches the limit sooner. Only
        // control characters below 0x20 are refused.
        if (s.name.empty() || s.name.size() > graph_file::kMaxNameBytes ||
            std::any_of(s.name.begin(), s.name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return r.Fail(place + "/name", fmt::format("a graph name is 1 to {} printable bytes",
                                                       graph_file::kMaxNameBytes));
        }
        // An agent without a name keeps "default", so two unnamed agents collide here as well.
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (out[j].name == s.name) {
                return r.Fail(place + "/name",
                              fmt::format("\"{}\" is already the name of /agents/{}", s.name, j));
            }
        }
        AgentParams& g = s.agent;
        if (!r.Number(a, "radius", place, 0.0, 50.0, g.radius) ||
            !r.Number(a, "height", place, 0.01, 100.0, g.height) ||
            !r.Number(a, "maxClimb", place, 0.0, 100.0, g.maxClimb) ||
            !r.Number(a, "maxSlope", place, 0.0, 89.0, g.maxSlopeDegrees) ||
            !r.Number(a, "cellSize", place, 0.02, 5.0, s.cellSize) ||
            !r.Number(a, "cellHeight", place, 0.01, 5.0, s.cellHeight) ||
            !r.Number(a, "maxEdgeLength", place, 0.0, 1000.0, s.maxEdgeLength) ||
            !r.Number(a, "maxEdgeError", place, 0.1, 5.0, s.maxEdgeError) ||
            !r.Number(a, "minRegionArea", place, 0.0, 1.0e6, s.minRegionArea) ||
            !r.Number(a, "mergeRegionArea", place, 0.0, 1.0e6, s.mergeRegionArea) ||
            !r.Number(a, "detailSampleDistance", place, 0.0, 100.0, s.detailSampleDistance) ||
            !r.Number(a, "detailSampleMaxError", place, 0.0, 100.0, s.detailSampleMaxError)) {
            return false;
        }
        // Needs both values, so it follows the range checks and also covers defaults: a height of
        // 0.3 with no "maxClimb" fails, because the default climb is 0.4.
        if (g.maxClimb > g.height) {
            return r.Fail(
                place + "/maxClimb",
                fmt::format("max climb {} m is above the agent height {} m", g.maxClimb, g.height));
        }
        out.push_back(std::move(s));
    }
    return true;
}

// Rebuilds line and column from the parser's byte position, both starting at 1. Columns count
// bytes, so a two-byte letter moves the column by two.
std::string SyntaxError(const Json::parse_error& e, std::string_view text) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string what = e.what();
    // nlohmann's text repeats the position after its exception id; keep only the reason.
    if (const auto at = what.find(": ", what.find("parse error")); at != std::string::npos) {
        // The exception id spells parse_error with an underscore, so the search starts after it.
        // If the pattern is not found, the whole text is kept.
        what = what.substr(at + 2);
    }
    return fmt::format("line {}, column {}: {}", line, column, what);
}

}  // namespace

BakeFileReadResult ReadBakeFile(std::string_view text, std::string_view source) {
    BakeFileReadResult result;
    DuplicateKeyFinder duplicates;
    Json root;
    try {
        // The callback is passed by reference because the parser would otherwise work on a copy,
        // and the duplicate found would be lost with it.
        root = Json::parse(text.begin(), text.end(), std::ref(duplicates));
    } catch (const Json::parse_error& e) {
        result.error = fmt::format("{}: {}", source, SyntaxError(e, text));
        return result;
    } catch (const Json::exception& e) {
        // A number too large for a double, say: the parser reports it as out of range.
        result.error = fmt::format("{}: {}", source, e.what());
        return result;
    }
    Reader r;
    // Comes before the other checks because root has already lost one of the two values, so
    // judging its contents would mislead.
    if (!duplicates.duplicate.empty()) {
        r.Fail(duplicates.duplicate, "this key appears twice in its object");
    }
    BakeFile& file = result.file;
    // "comment" is accepted but not read, which leaves room for notes in a file that refuses
    // unknown keys.
    if (r.error.empty() &&
        r.Keys(root, "",
               {"version", "comment", "quads", "boxes", "triangles", "obstacles", "agents"})) {
        // The version must be a JSON integer: 1 passes, while 1.0 and "1" are refused. It is
        // settled before any section is interpreted.
        if (!root.contains("version")) {
            r.Fail("", "\"version\" is missing (this baker reads version 1)");
        } else if (!root["version"].is_number_integer() || root["version"].get<long long>() != 1) {
            r.Fail("/version",
                   fmt::format("format version {} is not supported (this baker reads 1)",
                               root["version"].dump()));
        }
    }
    if (r.error.empty() && root.contains("quads")) ReadQuads(r, root["quads"], file.input);
    if (r.error.empty() && root.contains("boxes")) {
        ReadBoxes(r, root["boxes"], "boxes", file.input.walkableBoxes);
    }
    if (r.error.empty() && root.contains("triangles")) {
        ReadTriangles(r, root["triangles"], file.input);
    }
    if (r.error.empty() && root.contains("obstacles")) {
        ReadBoxes(r, root["obstacles"], "obstacles", file.input.obstacles);
    }
    if (r.error.empty()) {
        if (root.contains("agents")) {
            ReadAgents(r, root["agents"], file.graphs);
        } else {
            // Asks for one graph with the default settings.
            file.graphs.emplace_back();
        }
    }
    // Obstacles alone do not count, and neither do lists that are present but empty.
    if (r.error.empty() && file.input.triangles.empty() && file.input.walkableBoxes.empty()) {
        r.Fail("", "no walkable geometry: give \"quads\", \"boxes\" or \"triangles\"");
    }
    // The reader checks what the baker checks; this only guards against the two drifting apart.
    if (r.error.empty()) {
        if (std::string e = ValidateBakeInput(file.input); !e.empty()) r.Fail("", e);
    }
    for (const BakeSettings& s : file.graphs) {
        if (!r.error.empty()) break;
        if (std::string e = ValidateBakeSettings(s); !e.empty()) r.Fail("/agents", e);
    }
    // Sections read before the fault have already filled the file, so it is cleared and the caller
    // never gets half a map. The message joins source and place, as in "map.json: /quads/2: ...".
    if (!r.error.empty()) {
        result.file = {};
        result.error = fmt::format("{}: {}", source, r.error);
    }
    return result;
}

}  // namespace lotmerge::nav
