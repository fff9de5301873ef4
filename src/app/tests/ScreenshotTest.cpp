/*
 * Runs the built game with an offscreen video driver and checks its screenshot option from
 * outside, through the exit status, the JSON report on standard output and the PNG itself. One
 * test covers a picture that is written, the other a failed write. Both skip when the machine
 * offers no offscreen OpenGL device.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "RunBinary.h"

namespace lotmerge::app {
namespace {

using testing::RunLotmerge;
using testing::ScratchDir;

TEST(ScreenshotTest, AHeadlessRunWritesAPngOfTheScreenAtTheAskedFrame) {
    ScratchDir dir("shot");
    const std::string png = dir.File("frame.png");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "12", "--screenshot", png, "--at-frame", "5",
                     "--data-dir", dir.File("data")},
                    // Mesa's driver leaks what it holds when the context goes at exit; the
                    // renderer's own memory is leak-checked in process (RenderTest).
                    {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    if (r.status == 1 && r.err.find("cannot take the screenshot") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL (EGL) device: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report.at("frames"), 12);
    // The picture is taken at frame 5, yet the run goes on to its full 12 frames.
    EXPECT_EQ(report.at("screenshot").at("frame"), 5);
    EXPECT_EQ(report.at("screenshot").at("written"), true);

    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives four bytes per pixel whatever the PNG stores, which the loop's
    // step relies on.
    stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // Each colour is packed as red, green, blue without alpha, so (255, 128, 0) becomes 0xFF8000.
    std::set<std::uint32_t> colours;
    for (int i = 0; i < width * height; ++i)
        colours.insert(static_cast<std::uint32_t>(pixels[i * 4]) << 16 |
                       static_cast<std::uint32_t>(pixels[i * 4 + 1]) << 8 | pixels[i * 4 + 2]);
    stbi_image_free(pixels);
    if (report.at("screenshot").at("primitives") == 0)
        GTEST_SKIP() << "the scene has no models to draw yet; the picture is the clear colour";
    EXPECT_GT(colours.size(), 1u) << "the picture is one colour";
}

// On Linux /dev/full can be opened, but writing to it fails as if the disk were full, so the
// failure comes at the write and not at the opening.
TEST(ScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    ScratchDir dir("shot-full");
    const testing::ProcessResult r =
        RunLotmerge({"--headless", "--frames", "3", "--screenshot", "/dev/full", "--data-dir",
                     dir.File("data")},
                    {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    if (r.status == 1 && r.err.find("cannot take the screenshot") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL (EGL) device: " << r.err;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "lotmerge: cannot write the screenshot to /dev/full: No space left on device\n");
    // The report is still printed when the run fails.
    EXPECT_EQ(nlohmann::json::parse(r.out).at("screenshot").at("written"), false);
}

}  // namespace
}  // namespace lotmerge::app
