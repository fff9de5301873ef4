/*
 * Checks how a request to open an application's store page is validated, launched, recorded and
 * reported. DesktopStorePage is driven through a RecordingLauncher, so the exact argument list can
 * be inspected without starting a browser, and a log::CaptureSink shows what a failure writes. The
 * page in use is process-wide state, so the test that swaps it also puts it back. SpawnLauncher is
 * the one part run against real programs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/ProcessLauncher.h"
#include "platform/store/StorePage.h"

namespace lotmerge::store {
namespace {

TEST(StorePage, TheDesktopPageRunsXdgOpenWithExactlyTheAddressAsItsOwnArgument) {
    log::SetConsoleEnabled(false);
    RecordingLauncher launcher;
    DesktopStorePage page(launcher);
    EXPECT_TRUE(page.Open("com.lotmerge.game"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    // The address is a separate element of the argument list, not part of a command string.
    EXPECT_EQ(launcher.launches[0],
              (std::vector<std::string>{
                  "xdg-open", "https://play.google.com/store/apps/details?id=com.lotmerge.game"}));
}

TEST(StorePage, AnIdThatIsNoApplicationIdIsNeverLaunchedAndAFailedLaunchIsNoSuccess) {
    log::SetConsoleEnabled(false);
    // Each entry breaks the id in a different way: empty, shell text, an extra query parameter, a
    // leading dash or digit, a slash, a trailing newline, a command substitution.
    const char* bad[] = {"",          "com.game; rm -rf ~", "com.game&x=1", "-n",
                         "1com.game", "com/game",           "com.game\n",   "$(id)"};
    for (const char* id : bad) {
        SCOPED_TRACE(id);
        RecordingLauncher launcher;
        DesktopStorePage page(launcher);
        log::CaptureSink logged;
        EXPECT_FALSE(page.Open(id));
        EXPECT_TRUE(launcher.launches.empty());
        EXPECT_TRUE(
            logged.Contains(log::Level::Error, "StorePage:: Failed to open the store page"));
    }
    RecordingLauncher failing;
    // The launcher's own error text has to reach the log, or the cause of a failed launch would be
    // lost.
    failing.failure = "xdg-open: No such file or directory";
    DesktopStorePage page(failing);
    log::CaptureSink logged;
    EXPECT_FALSE(page.Open("com.lotmerge.game"));
    EXPECT_TRUE(logged.Contains(log::Level::Error, "No such file or directory"));
}

TEST(StorePage, WithNothingPluggedInTheRequestIsRecorded) {
    // The default page is shared by the whole process, so requests left by earlier tests are
    // dropped first.
    DefaultStorePage().requests.clear();
    EXPECT_TRUE(StorePage().Open("com.lotmerge.game"));
    EXPECT_EQ(DefaultStorePage().requests, std::vector<std::string>{"com.lotmerge.game"});
    RecordingStorePage other;
    SetStorePage(&other);
    StorePage().Open("a.b");
    // `other` is a local, so it is unplugged before it goes out of scope.
    SetStorePage(nullptr);
    EXPECT_EQ(other.requests, std::vector<std::string>{"a.b"});
    // Still one request: "a.b" went to the plugged-in page alone.
    EXPECT_EQ(DefaultStorePage().requests.size(), 1u);
}

TEST(SpawnLauncher, AProgramThatIsNotThereIsAFailureNamingIt) {
    SpawnLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.Launch({"lotmerge-no-such-program-xyz"}, error));
    EXPECT_NE(error.find("lotmerge-no-such-program-xyz"), std::string::npos);
    // An empty argument list has no program to start and counts as a failure too.
    EXPECT_FALSE(launcher.Launch({}, error));
    // A real start returns at once, without waiting for the program.
    EXPECT_TRUE(launcher.Launch({"true"}, error)) << error;
}

}  // namespace
}  // namespace lotmerge::store
