/*
 * Drives the player profile through its life against real files: a save is placed on disk or left
 * out, Init loads it, setters change it, SaveData writes it and the file is parsed again. The
 * profile is static, so ResetOnReload stands for a new start of the game within the same process,
 * and Init must follow it before saving works. Saving is limited to one attempt per frame, which
 * is why NextFrame stands between saves that are both meant to happen. Hooks make chosen read and
 * write steps fail, while the log and the recorded channel values show what the game would have
 * noticed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <vector>

#include "flow/CoinLedger.h"
#include "flow/ProfileTestSupport.h"
#include "frame/Hub.h"
#include "frame/SubscriptionOwner.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ApplicationStreams.h"

namespace lotmerge::flowtest {

using SignalsFramework::Hub;
using SignalsFramework::SubscriptionOwner;
using storage::WriteStep;

// Listens to the coin, vibration and sound channels from before the profile is loaded, so a test
// can tell a value that was merely stored from one that was also announced.
class PlayerProfileTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        _subs.Add(
            Hub::SoftCurrencyChanged.Subscribe([this](std::int64_t v) { _coins.push_back(v); }));
        _subs.Add(Hub::VibroDisabled.Subscribe([this](bool v) { _vibro.push_back(v); }));
        _subs.Add(Hub::SoundDisabled.Subscribe([this](bool v) { _sound.push_back(v); }));
    }
    // Counts the saves that reach the disk, failing the given step if one is named.
    void WatchWrites(std::optional<WriteStep> failing = std::nullopt) {
        // The hook is asked before each step of a save: an error makes that step fail, an empty
        // code lets it go on. Opening the temporary file is what counts as a write, so an attempt
        // that fails at a later step is counted as well. The counter is not reset here.
        storage::SetWriteFaultHook([this, failing](WriteStep s) {
            if (s == WriteStep::OpenTemp) ++_writes;
            return failing && s == *failing ? std::make_error_code(std::errc::no_space_on_device)
                                            : std::error_code();
        });
    }
    bool Warned(std::string_view fragment) const {
        return _log.Contains(log::Level::Warning, fragment);
    }

    SubscriptionOwner _subs;
    std::vector<std::int64_t> _coins;
    std::vector<bool> _vibro, _sound;
    int _writes = 0;
};

TEST_F(PlayerProfileTest, FirstStartWithoutAFileGivesAFreshProfile) {
    PlayerProfile::Init();
    EXPECT_EQ(PlayerProfile::CurrentLevel(), 0);
    EXPECT_EQ(PlayerProfile::ProgressDay(), 0);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    EXPECT_FALSE(PlayerProfile::VibroDisabled());
    EXPECT_FALSE(PlayerProfile::SoundDisabled());
    EXPECT_EQ(PlayerProfile::TutorialData(), Tutorial::TutorialSaveData{});
    EXPECT_EQ(PlayerProfile::RateUsData(), Data::RateUs::RateUsData{});
    const PlayerData& d = PlayerProfile::Data();
    EXPECT_EQ(d.Version, 1);
    // A default PlayerData has no lists, so Init has to create them. The assertion must stop the
    // test here, because the next check dereferences all three.
    ASSERT_TRUE(d.Buildings && d.BuildingUpgrades && d.CarParkingDayData);
    EXPECT_TRUE(d.Buildings->empty() && d.BuildingUpgrades->empty() &&
                d.CarParkingDayData->empty());
    EXPECT_TRUE(PlayerProfile::BuildingData().empty());
    EXPECT_EQ(_log.CountAt(log::Level::Warning), 0u);
    EXPECT_FALSE(fs::exists(PlayerProfile::FullPath()));  // nothing is written at load
    EXPECT_EQ(PlayerProfile::FullPath(), (_dir / "Data" / "PlayerData.dat").string());
}

TEST_F(PlayerProfileTest, LoadKeepsEveryStoredValueAndRaisesNothing) {
    PlayerData stored = SampleProfile();
    // A version below the current one, so that the load has something to lift.
    stored.Version = 0;
    stored.SoftCurrency = 1000;
    stored.UnallocatedCurrency = 250;
    stored.SoundDisabled = true;
    WriteSaveFile(SaveBytes(stored));

    PlayerProfile::Init();
    // Versioning lifts the version; coins granted but not collected are credited.
    PlayerData expected = stored;
    expected.Version = 1;
    expected.SoftCurrency = 1250;
    expected.UnallocatedCurrency = 0;
    EXPECT_EQ(Values(PlayerProfile::Data()), Values(expected));
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1250);
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 0);
    // The subscriptions existed before Init, so empty vectors prove that loading, including the
    // credit of 250 coins, raised none of the three channels.
    EXPECT_TRUE(_coins.empty() && _vibro.empty() && _sound.empty());
    // The switches reach the platform without raising their channels.
    EXPECT_TRUE(_haptics.IsDisabled());
    EXPECT_EQ(_audio.ListenerVolume(), 0.0f);

    Buildings::BuildingSaveData b;
    ASSERT_TRUE(PlayerProfile::TryGetBuildingDataFor(12, b));
    EXPECT_EQ(b.BuildingDataId.View(), "tower_b");
    EXPECT_EQ(b.UpgradeLevel, 7);
    // A negative spot number is an ordinary key here; the record stored for it is found like the
    // others.
    EXPECT_TRUE(PlayerProfile::TryGetBuildingDataFor(-1, b));
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("cafe"), 3);
    EXPECT_EQ(PlayerProfile::PerDayParkingSaveData().size(), 2u);
}

TEST_F(PlayerProfileTest, ALaterRecordForTheSameSpotOrKindWins) {
    PlayerData stored;
    stored.Buildings.emplace();
    stored.Buildings->push_back({3, "first", true, false, 1, false});
    // Both records name spot 3, and the map built at load has room for one per spot. Going through
    // the list in order leaves the second.
    stored.Buildings->push_back({3, "second", true, false, 2, false});
    stored.BuildingUpgrades.emplace();
    stored.BuildingUpgrades->push_back({"cafe", 5});
    // The later level wins although it is lower: 2 replaces 5. Loading takes the stored value as
    // it is, unlike TrackUpgradeLevelFor, which keeps the higher one.
    stored.BuildingUpgrades->push_back({"cafe", 2});
    WriteSaveFile(SaveBytes(stored));
    PlayerProfile::Init();
    ASSERT_EQ(PlayerProfile::BuildingData().size(), 1u);
    EXPECT_EQ(PlayerProfile::BuildingData().at(3).BuildingDataId.View(), "second");
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("cafe"), 2);
}

TEST_F(PlayerProfileTest, SettersClampAndRaiseWithTheStoredValue) {
    PlayerProfile::Init();
    PlayerProfile::SetSoftCurrency(-30);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    PlayerProfile::SetSoftCurrency(70);
    // Subscribers are given the value after clamping, so the first entry is 0 and not -30.
    EXPECT_EQ(_coins, (std::vector<std::int64_t>{0, 70}));
    PlayerProfile::SetProgressDay(-1);
    EXPECT_EQ(PlayerProfile::ProgressDay(), 0);
    PlayerProfile::SetProgressDay(8);
    EXPECT_EQ(PlayerProfile::ProgressDay(), 8);
    PlayerProfile::SetUnallocatedCurrency(-5);  // not clamped
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), -5);

    PlayerProfile::SetVibroDisabled(true);
    EXPECT_TRUE(_haptics.IsDisabled());
    PlayerProfile::SetSoundDisabled(true);
    EXPECT_EQ(_audio.ListenerVolume(), 0.0f);
    PlayerProfile::SetSoundDisabled(false);
    EXPECT_EQ(_audio.ListenerVolume(), 1.0f);
    // One call gives one entry: subscribing does not replay the current value, and the channels
    // carry the new state of the switch.
    EXPECT_EQ(_vibro, std::vector<bool>{true});
    EXPECT_EQ(_sound, (std::vector<bool>{true, false}));
}

TEST_F(PlayerProfileTest, AddUnallocatedCurrencyMovesTheCoinsWithoutRaising) {
    PlayerProfile::Init();
    PlayerProfile::SetSoftCurrency(10);
    // Drops the 10 announced by the setter above, so that the final check sees only what the move
    // itself raises.
    _coins.clear();
    PlayerProfile::SetUnallocatedCurrency(-25);
    PlayerProfile::AddUnallocatedCurrency();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), -15);  // written directly, no clamping
    EXPECT_EQ(PlayerProfile::UnallocatedCurrency(), 0);
    EXPECT_TRUE(_coins.empty());
}

TEST_F(PlayerProfileTest, BuildingRecordsAndBestUpgradeLevels) {
    PlayerProfile::Init();
    // Each field starts with a value other than its default, so the checks below prove that a
    // failed lookup clears the output record instead of leaving the caller's data in it.
    Buildings::BuildingSaveData b{9, "x", true, true, 4, true};
    EXPECT_FALSE(PlayerProfile::TryGetBuildingDataFor(42, b));
    EXPECT_EQ(b.SpotId, 0);
    EXPECT_TRUE(b.BuildingDataId.IsEmpty());
    EXPECT_FALSE(b.IsPurchased || b.CanBePurchased || b.PlaySpawnAnim);
    EXPECT_EQ(b.UpgradeLevel, 0);

    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("never"), 0);
    PlayerProfile::TrackUpgradeLevelFor("cafe", 3);
    // A lower level after a higher one is ignored, so the best stays at 3.
    PlayerProfile::TrackUpgradeLevelFor("cafe", 1);
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("cafe"), 3);

    // Storing a building also records its level: 5 beats the 3 tracked so far without a separate
    // call.
    PlayerProfile::SetBuildingData(4, {4, "cafe", true, false, 5, false});
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("cafe"), 5);
    // A record without a building (the invalid record) leaves every best level alone.
    PlayerProfile::SetBuildingData(4, Buildings::BuildingSaveData::Invalid());
    EXPECT_EQ(PlayerProfile::BuildingUpgradeLevels().size(), 1u);
    ASSERT_TRUE(PlayerProfile::TryGetBuildingDataFor(4, b));
    // The record is stored under the spot given as the argument, 4, while its own SpotId is -1.
    // The two are not brought into line.
    EXPECT_EQ(b.SpotId, -1);
}

TEST_F(PlayerProfileTest, SaveWritesTheMapsAndTheDayListAndLoadRestoresThem) {
    PlayerProfile::Init();
    PlayerProfile::SetBuildingData(7, {7, "bar", true, false, 2, false});
    // Stored second but saved first, since the map is ordered by spot. Its empty building name
    // adds no kind to the best levels, which therefore hold two entries and not three.
    PlayerProfile::SetBuildingData(2, {2, "", false, true, 0, false});
    PlayerProfile::TrackUpgradeLevelFor("arcade", 1);  // recorded after "bar"
    PlayerProfile::PerDayParkingSaveData().push_back({31, "car_t3"});
    PlayerProfile::SetTutorialData({true, false, true});
    PlayerProfile::SaveData();

    const PlayerData saved = ParseSave(ReadSaveFile());
    ASSERT_EQ(saved.Buildings->size(), 2u);
    EXPECT_EQ((*saved.Buildings)[0].SpotId, 2);  // in the map's order
    EXPECT_EQ((*saved.Buildings)[1].BuildingDataId.View(), "bar");
    // Best levels keep the order the kinds were first recorded in, in the file and after.
    ASSERT_EQ(saved.BuildingUpgrades->size(), 2u);
    EXPECT_EQ((*saved.BuildingUpgrades)[0], (Buildings::BuildingUpgradeSaveData{"bar", 2}));
    EXPECT_EQ((*saved.BuildingUpgrades)[1], (Buildings::BuildingUpgradeSaveData{"arcade", 1}));
    EXPECT_EQ(saved.CarParkingDayData->size(), 1u);
    EXPECT_EQ(saved.Version, 1);

    // Clears the profile in memory, so whatever the next Init shows can only have come from the
    // file.
    PlayerProfile::ResetOnReload();
    EXPECT_TRUE(PlayerProfile::BuildingData().empty());
    PlayerProfile::Init();
    EXPECT_EQ(PlayerProfile::BuildingData().size(), 2u);
    EXPECT_EQ(PlayerProfile::GetMaxUpgradeLevelFor("bar"), 2);
    std::vector<std::string> kinds;
    for (const auto& [kind, level] : PlayerProfile::BuildingUpgradeLevels())
        kinds.push_back(kind.ToString());
    // In alphabetical order "arcade" would come first, so this order shows that the sequence of
    // first recording survived the file.
    EXPECT_EQ(kinds, (std::vector<std::string>{"bar", "arcade"}));
    EXPECT_EQ(PlayerProfile::PerDayParkingSaveData()[0].CarDataId.View(), "car_t3");
    EXPECT_EQ(PlayerProfile::TutorialData(), (Tutorial::TutorialSaveData{true, false, true}));
    PlayerProfile::ClearDayData();
    EXPECT_TRUE(PlayerProfile::PerDayParkingSaveData().empty());
}

TEST_F(PlayerProfileTest, SavesOnFocusLossOrPauseAtMostOncePerFrame) {
    WatchWrites();
    PlayerProfile::SaveData();  // before Init: refused
    rx::OnApplicationFocus().OnNext(false);
    EXPECT_EQ(_writes, 0);

    PlayerProfile::Init();
    rx::OnApplicationFocus().OnNext(true);  // gaining focus and resuming do nothing
    rx::OnApplicationPause().OnNext(false);
    EXPECT_EQ(_writes, 0);
    // Leaving an app can raise both signals within one frame. The first one saves and the second
    // finds the frame's save already used, so the count goes up by one.
    rx::OnApplicationFocus().OnNext(false);
    rx::OnApplicationPause().OnNext(true);
    EXPECT_EQ(_writes, 1);
    NextFrame();
    rx::OnApplicationPause().OnNext(true);
    EXPECT_EQ(_writes, 2);
    EXPECT_TRUE(fs::exists(PlayerProfile::FullPath()));

    // After the start-up reset the old subscriptions are gone and saving is refused again.
    PlayerProfile::ResetOnReload();
    // Moves on a frame, so that the missing write below is due to the reset and not to the limit
    // per frame.
    NextFrame();
    rx::OnApplicationFocus().OnNext(false);
    EXPECT_EQ(_writes, 2);
}

TEST_F(PlayerProfileTest, QuittingTheEngineSavesThroughTheFocusLoss) {
    PlayerProfile::Init();
    PlayerProfile::SetSoftCurrency(77);
    {
        // The test never calls SaveData. The 77 can reach the file only through the engine's
        // quitting, and a second request to quit must do no harm.
        engine::Engine engine;
        engine.RequestQuit();
        engine.RequestQuit();
    }
    EXPECT_EQ(ParseSave(ReadSaveFile()).SoftCurrency, 77);
}

// A failed save keeps the old file whole, logs the warning for its step, counts as the
// frame's save and is retried in a later frame.
TEST_F(PlayerProfileTest, AFailedSaveKeepsThePreviousFileAndIsRetriedNextFrame) {
    struct Case {
        WriteStep step;
        const char* warning;
    };
    // One case for each step of a save, in the order they happen. Failures up to the write and
    // failures from the flush onwards are worded differently, so each warning also tells how far
    // the save got.
    const Case cases[] = {
        {WriteStep::OpenTemp, "PlayerProfile:: Failed to save player data: could not create"},
        {WriteStep::Write, "PlayerProfile:: Failed to save player data: could not write"},
        {WriteStep::SyncFile, "PlayerProfile:: Failed to save data. Reason: could not flush"},
        {WriteStep::CloseFile, "PlayerProfile:: Failed to save data. Reason: could not close"},
        {WriteStep::Rename, "PlayerProfile:: Failed to save data. Reason: could not rename"},
    };
    PlayerProfile::Init();
    PlayerProfile::SetSoftCurrency(1);
    PlayerProfile::SaveData();
    // The file holding a balance of 1 is the one that must survive all the failures below.
    const auto before = ReadSaveFile();
    for (const Case& c : cases) {
        // The previous round has used up its frame, so without this step SaveData would return
        // before reaching the failing step.
        NextFrame();
        _log.Clear();
        WatchWrites(c.step);
        PlayerProfile::SetSoftCurrency(2);
        PlayerProfile::SaveData();
        EXPECT_TRUE(Warned(c.warning)) << c.warning;
        // The new data goes to a temporary file that replaces the save only by the final rename,
        // so a failure at any of these steps leaves the old bytes untouched.
        EXPECT_EQ(ReadSaveFile(), before) << c.warning;
        EXPECT_FALSE(fs::exists(PlayerProfile::FullPath() + ".tmp")) << c.warning;
        // With the fault gone, only the limit per frame can keep the next call from writing the
        // balance of 2.
        storage::SetWriteFaultHook({});
        PlayerProfile::SaveData();  // same frame: not tried again
        EXPECT_EQ(ReadSaveFile(), before);
    }
    NextFrame();
    PlayerProfile::SaveData();
    EXPECT_EQ(ParseSave(ReadSaveFile()).SoftCurrency, 2);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 2);  // the profile in memory is unchanged
}

TEST_F(PlayerProfileTest, AnUnreadableFileIsKeptAsideAndAFreshProfileUsed) {
    std::vector<std::uint8_t> garbage = SaveBytes(SampleProfile());
    // Half a valid save begins correctly, so the reader fails somewhere inside the records and not
    // at the header.
    garbage.resize(garbage.size() / 2);
    WriteSaveFile(garbage);
    const std::string kept = PlayerProfile::FullPath() + ".corrupt";
    { std::ofstream(kept) << "an older damaged file"; }

    PlayerProfile::Init();
    EXPECT_TRUE(Warned("PlayerProfile:: Failed to load player data (at byte "));
    // The older damaged file stays; this one takes the next free name.
    const std::string next = kept + ".2";
    EXPECT_TRUE(Warned("; the unreadable file is kept as " + next + "). Using new instance"));
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    EXPECT_EQ(PlayerProfile::Data().Version, 1);
    EXPECT_EQ(ReadSaveFile(next), garbage);
    const std::string older = "an older damaged file";
    EXPECT_EQ(ReadSaveFile(kept), std::vector<std::uint8_t>(older.begin(), older.end()));
    // The file was moved, not copied, which leaves the save's own name free for the fresh profile.
    EXPECT_FALSE(fs::exists(PlayerProfile::FullPath()));

    // After the damaged file has been put aside, saving works as usual and does not touch the copy
    // that was kept.
    PlayerProfile::SetSoftCurrency(9);
    PlayerProfile::SaveData();
    EXPECT_EQ(ParseSave(ReadSaveFile()).SoftCurrency, 9);
    EXPECT_EQ(ReadSaveFile(next), garbage);
}

// Whatever is wrong with the file, the game starts with a fresh profile and says why.
TEST_F(PlayerProfileTest, EveryKindOfUnreadableFileYieldsTheWarningAndAFreshProfile) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto withTrailer = SaveBytes(SampleProfile());
    withTrailer.push_back(0x0B);
    storage::nrbf::Graph other;
    // Same library, different class: the file is a well-formed stream, and only the name of its
    // root is wrong.
    const auto c =
        other.AddClass({"Profile.Settings", std::string(PlayerDataFormat::Library), {}, {}});
    other.root = other.AddObject(c, {});
    const Case cases[] = {
        {"empty", {}, "at byte 0: the file ends inside the stream header"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "at byte 0: the stream does not start with its header"},
        {"trailer", withTrailer, "1 bytes follow the end record"},
        {"other root", storage::nrbf::Write(other), "not a Profile.PlayerData"},
    };
    for (const Case& k : cases) {
        // Init has to start from a clean state for each case, and the log must hold only this
        // case's warnings.
        PlayerProfile::ResetOnReload();
        _log.Clear();
        // Frees the first name again, so that each case can expect its file at ".corrupt" without
        // a number.
        fs::remove(PlayerProfile::FullPath() + ".corrupt");
        WriteSaveFile(k.bytes);
        PlayerProfile::Init();
        EXPECT_TRUE(Warned("PlayerProfile:: Failed to load player data (")) << k.name;
        EXPECT_TRUE(Warned(k.reason)) << k.name;
        EXPECT_TRUE(Warned(". Using new instance")) << k.name;
        // Written out by hand, not taken from the profile: version 1 and three lists that are
        // present but empty.
        EXPECT_EQ(Values(PlayerProfile::Data()), Values([] {
                      PlayerData fresh;
                      fresh.Version = 1;
                      fresh.Buildings.emplace();
                      fresh.BuildingUpgrades.emplace();
                      fresh.CarParkingDayData.emplace();
                      return fresh;
                  }()))
            << k.name;
        // The kept file must match byte for byte, even when it is empty.
        EXPECT_EQ(ReadSaveFile(PlayerProfile::FullPath() + ".corrupt"), k.bytes) << k.name;
    }
}

TEST_F(PlayerProfileTest, AFileThatCannotBeOpenedIsReportedToo) {
    // Making the whole path as directories puts a folder at the save's name.
    fs::create_directories(PlayerProfile::FullPath());  // a folder where the file should be
    PlayerProfile::Init();
    EXPECT_TRUE(Warned("is not a regular file"));
    EXPECT_EQ(PlayerProfile::Data().Version, 1);
}

// An error of the system while reading a good save says nothing about the file: it is tried
// again, and when it stays the run neither moves the file aside nor saves over it.
TEST_F(PlayerProfileTest, AnIoErrorNeverCostsTheSave) {
    PlayerData stored = SampleProfile();
    stored.SoftCurrency = 950;
    // With nothing waiting to be credited, the balance after a good load is exactly the stored
    // 950.
    stored.UnallocatedCurrency = 0;
    const std::vector<std::uint8_t> good = SaveBytes(stored);
    const int errors[] = {EIO, EMFILE, ENFILE, ENOMEM, EINTR};
    for (const storage::ReadStep step : {storage::ReadStep::Open, storage::ReadStep::Read})
        for (const int err : errors) {
            const std::string name =
                std::string(step == storage::ReadStep::Open ? "open " : "read ") +
                std::error_code(err, std::generic_category()).message();
            WriteSaveFile(good);
            // Once: the retry reads the save.
            int left = 1;
            // The step is tested first, so only a matching step uses up the single failure: left
            // goes from 1 to 0 on the first try, and the retry gets an empty code and reads the
            // file.
            storage::SetReadFaultHook([&](storage::ReadStep s) {
                return s == step && left-- > 0 ? std::error_code(err, std::generic_category())
                                               : std::error_code();
            });
            PlayerProfile::ResetOnReload();
            _log.Clear();
            PlayerProfile::Init();
            EXPECT_EQ(PlayerProfile::SoftCurrency(), 950) << name;
            // A failure cured by the retry leaves no trace: no warning, and saving stays allowed.
            EXPECT_EQ(_log.CountAt(log::Level::Warning), 0u) << name;
            EXPECT_TRUE(PlayerProfile::SaveRefusal().empty()) << name;

            // For good, over two runs: each one plays on a new profile and writes nothing.
            storage::SetReadFaultHook([&](storage::ReadStep s) {
                return s == step ? std::error_code(err, std::generic_category())
                                 : std::error_code();
            });
            // The second run shows that the first one left the save where it was and unchanged.
            for (int run = 0; run < 2; ++run) {
                PlayerProfile::ResetOnReload();
                _log.Clear();
                PlayerProfile::Init();
                EXPECT_EQ(PlayerProfile::SoftCurrency(), 0) << name;
                EXPECT_TRUE(Warned("PlayerProfile:: Failed to load player data (could not " +
                                   std::string(step == storage::ReadStep::Open ? "open" : "read")))
                    << name;
                EXPECT_TRUE(Warned("this run will not save over it). Using new instance")) << name;
                PlayerProfile::SetSoftCurrency(3);
                // Without a new frame, a missing write could be put down to the limit per frame
                // instead of the refusal.
                NextFrame();
                PlayerProfile::SaveData();
                EXPECT_TRUE(Warned("PlayerProfile:: Not saving player data")) << name;
                EXPECT_EQ(ReadSaveFile(), good) << name;
                EXPECT_FALSE(fs::exists(PlayerProfile::FullPath() + ".corrupt")) << name;
            }
            // Once the error is gone, a new start finds the save and its 950 coins. The 3 set
            // during the failing runs was never written.
            storage::SetReadFaultHook({});
            PlayerProfile::ResetOnReload();
            PlayerProfile::Init();
            EXPECT_EQ(PlayerProfile::SoftCurrency(), 950) << name;
        }
}

// Every damaged file moved aside keeps a name of its own; once all the names are taken the
// damaged file stays where it is and the run does not save over it.
TEST_F(PlayerProfileTest, DamagedFilesAreKeptUnderNamesOfTheirOwnUpToALimit) {
    const std::string base = PlayerProfile::FullPath() + ".corrupt";
    std::vector<std::string> names;
    // Sixteen names exist in all: ".corrupt" without a number, then ".corrupt.2" to ".corrupt.16".
    for (int i = 1; i <= 16; ++i) {
        const std::string damaged = "damaged file " + std::to_string(i);
        WriteSaveFile({damaged.begin(), damaged.end()});
        PlayerProfile::ResetOnReload();
        PlayerProfile::Init();
        names.push_back(i == 1 ? base : base + "." + std::to_string(i));
        // A missing file ends the test at once, since the comparison further down relies on all
        // sixteen being there.
        ASSERT_TRUE(fs::exists(names.back())) << names.back();
        EXPECT_FALSE(fs::exists(PlayerProfile::FullPath()));
        EXPECT_TRUE(PlayerProfile::SaveRefusal().empty());
    }
    // Checked after the loop and not inside it, so a later file that overwrote an earlier one
    // would be noticed.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string damaged = "damaged file " + std::to_string(i + 1);
        EXPECT_EQ(ReadSaveFile(names[i]),
                  std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
    }
    const std::string last = "one too many";
    WriteSaveFile({last.begin(), last.end()});
    PlayerProfile::ResetOnReload();
    _log.Clear();
    PlayerProfile::Init();
    EXPECT_TRUE(Warned("could not keep the unreadable file"));
    NextFrame();
    PlayerProfile::SaveData();
    // With no name left, the seventeenth file stays at the save's own name, and SaveData must
    // leave it alone because it is now the only copy.
    EXPECT_EQ(ReadSaveFile(), std::vector<std::uint8_t>(last.begin(), last.end()));
    EXPECT_FALSE(fs::exists(base + ".17"));
}

// Nothing but a regular file is opened: a FIFO at the save's name would block the start.
TEST_F(PlayerProfileTest, AFifoAtTheSaveNameIsLeftAloneAndNotSavedOver) {
    fs::create_directories(PlayerProfile::DirPath());
    // An assertion, because without the FIFO the checks below would be testing an ordinary first
    // start.
    ASSERT_EQ(::mkfifo(PlayerProfile::FullPath().c_str(), 0600), 0);
    PlayerProfile::Init();
    EXPECT_TRUE(Warned("is not a regular file (it is a FIFO)"));
    EXPECT_FALSE(PlayerProfile::SaveRefusal().empty());
    NextFrame();
    PlayerProfile::SaveData();
    // Neither the load nor the save attempt has replaced or moved it.
    EXPECT_TRUE(fs::is_fifo(PlayerProfile::FullPath()));
    EXPECT_FALSE(fs::exists(PlayerProfile::FullPath() + ".corrupt"));
}

// Values that parse but name nothing the game can play are raised to their floor, each with a
// warning naming the field, and the clamped value is what the next save writes.
TEST_F(PlayerProfileTest, LoadedValuesOutsideTheirRangeAreClampedAndNamed) {
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    // The damage is done to a sample profile before it is written, and holds is asked twice, after
    // the load and again after a save and reload. It is given the profile's data but may also
    // query PlayerProfile itself.
    struct Case {
        const char* field;
        void (*damage)(PlayerData&);
        bool (*holds)(const PlayerData&);
    };
    // The floor is 0 except for CurrentLevel, where it is -1. Clamping comes before the credit: a
    // balance of -500 becomes 0 and then receives the sample's 250 unallocated coins, giving 250,
    // whereas crediting first would have given -250 and then 0. Unallocated coins of -900 become
    // 0, so the balance stays as it was.
    const Case cases[] = {
        {"ProgressLevel", [](PlayerData& d) { d.ProgressLevel = -2; },
         [](const PlayerData& d) { return d.ProgressLevel == 0; }},
        {"CurrentLevel", [](PlayerData& d) { d.CurrentLevel = -7; },
         [](const PlayerData& d) { return d.CurrentLevel == -1; }},
        {"SoftCurrency", [](PlayerData& d) { d.SoftCurrency = -500; },
         [](const PlayerData& d) { return d.SoftCurrency == 250; }},
        {"UnallocatedCurrency", [](PlayerData& d) { d.UnallocatedCurrency = -900; },
         [](const PlayerData& d) { return d.SoftCurrency == 123456789012; }},
        {"TotalBuildingsPurchased", [](PlayerData& d) { d.TotalBuildingsPurchased = -3; },
         [](const PlayerData& d) { return d.TotalBuildingsPurchased == 0; }},
        {"TotalSessionsPlayed", [](PlayerData& d) { d.TotalSessionsPlayed = -1; },
         [](const PlayerData& d) { return d.TotalSessionsPlayed == 0; }},
        {"RateUsData.RateUsLevels", [](PlayerData& d) { d.RateUsData.RateUsLevels = -4; },
         [](const PlayerData& d) { return d.RateUsData.RateUsLevels == 0; }},
        {"RateUsData.RateUsSessionsPlayed",
         [](PlayerData& d) { d.RateUsData.RateUsSessionsPlayed = -4; },
         [](const PlayerData& d) { return d.RateUsData.RateUsSessionsPlayed == 0; }},
        {"Buildings[2].UpgradeLevel", [](PlayerData& d) { (*d.Buildings)[2].UpgradeLevel = -9; },
         [](const PlayerData& d) {
             // The record exists twice, in the list that was loaded and in the map built from it.
             // Both must have the corrected level, or the game and the data would disagree.
             return PlayerProfile::BuildingData().at(12).UpgradeLevel == 0 &&
                    (*d.Buildings)[2].UpgradeLevel == 0;
         }},
        {"BuildingUpgrades[0].MaxLevel",
         [](PlayerData& d) { (*d.BuildingUpgrades)[0].MaxLevel = -1; },
         [](const PlayerData&) { return PlayerProfile::GetMaxUpgradeLevelFor("cafe") == 0; }},
        // The sum of the two balances stops at the largest one.
        {"SoftCurrency 9223372036854775000 plus UnallocatedCurrency 5000",
         [](PlayerData& d) {
             // The balance is 807 below the largest 64-bit value, so adding 5000 would overflow.
             // The sum stops at that largest value and the rest of the coins is given up.
             d.SoftCurrency = 9223372036854775000;
             d.UnallocatedCurrency = 5000;
         },
         [](const PlayerData& d) {
             return d.SoftCurrency == kMax64 && d.UnallocatedCurrency == 0;
         }},
    };
    for (const Case& c : cases) {
        PlayerData stored = SampleProfile();
        c.damage(stored);
        WriteSaveFile(SaveBytes(stored));
        PlayerProfile::ResetOnReload();
        _log.Clear();
        PlayerProfile::Init();
        EXPECT_TRUE(Warned(std::string("PlayerProfile:: ") + c.field)) << c.field;
        EXPECT_TRUE(c.holds(PlayerProfile::Data())) << c.field << "\n"
                                                    << Values(PlayerProfile::Data());
        // One damaged field gives one warning; the untouched fields of the sample must not set off
        // others.
        EXPECT_EQ(_log.CountAt(log::Level::Warning), 1u) << c.field;
        NextFrame();
        PlayerProfile::SaveData();
        // The second load reads the corrected file. It must give the same values without a
        // warning, which proves that the clamped value was saved and that the credit is not
        // applied twice.
        PlayerProfile::ResetOnReload();
        _log.Clear();
        PlayerProfile::Init();
        EXPECT_TRUE(c.holds(PlayerProfile::Data())) << c.field << " once saved";
        EXPECT_EQ(_log.CountAt(log::Level::Warning), 0u) << c.field << " once saved";
    }
    // Coins granted while the game runs saturate too: a landed coin on a balance near the limit,
    Profile::CoinLedger::Reset();
    // Only 3 short of the limit, so a credit of 500 has to stop there instead of wrapping round to
    // a negative balance.
    PlayerProfile::SetSoftCurrency(kMax64 - 3);
    Profile::CoinLedger::CreditToBalance(500);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), kMax64);
    Profile::CoinLedger::CreditToBalance(kMax64);
    // The ledger keeps a total of its own. It already holds 500, so adding the largest value has
    // to saturate it as well.
    EXPECT_EQ(Profile::CoinLedger::Credited(), kMax64);
    Profile::CoinLedger::Reset();
    // and the unallocated coins moved onto it.
    PlayerProfile::SetSoftCurrency(kMax64 - 1);
    PlayerProfile::SetUnallocatedCurrency(kMax64);
    // The warning must come from the move itself, not from anything logged before it.
    _log.Clear();
    PlayerProfile::AddUnallocatedCurrency();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), kMax64);
    EXPECT_TRUE(Warned("past the range of a balance"));
}

}  // namespace lotmerge::flowtest
