/*
 * Turns the state of a session into one JSON object and writes it to disk as text. BuildRunReport
 * draws on a copy of the session's progress, on the hub counter when there is one and on the
 * frame-time statistics; WriteRunReport only serialises what it is given, so the caller can add to
 * the report in between. The JSON type keeps keys in insertion order, so the order of the
 * assignments is the order in the file.
 */
#include "app/report/RunReport.h"

#include <cstdint>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "platform/storage/Files.h"

namespace lotmerge::app {

nlohmann::ordered_json BuildRunReport(const GameSession& session) {
    // One snapshot serves the whole report, so the counts taken from it belong to the same moment.
    const RunProgress progress = session.Progress();
    nlohmann::ordered_json report;
    report["frames"] = session.FramesRun();
    report["game_seconds"] = progress.gameSeconds;
    report["seed"] = session.Seed();
    report["start_level_index"] = progress.startLevelIndex;
    report["level_index"] = progress.levelIndex;
    report["progress_day"] = progress.progressDay;
    report["soft_currency"] = progress.softCurrency;
    report["cars_spawned"] = progress.carsSpawned;
    report["cars_parked"] = progress.carsParked;
    report["cars_placed"] = progress.carsPlaced;
    report["car_merges"] = progress.carMerges;
    report["cars_retired"] = progress.carsRetired;
    report["cars_alive"] = progress.carsAlive;
    report["coins_credited"] = progress.coinsCredited;
    report["coins_spent"] = progress.coinsSpent;
    report["start_soft_currency"] = progress.startSoftCurrency;
    report["unallocated_currency"] = progress.unallocatedCurrency;
    report["rewards_credited"] = progress.rewardsCredited;
    report["reward_coins_credited"] = progress.rewardCoinsCredited;
    report["days_completed"] = progress.daysCompleted;
    report["levels_completed"] = progress.levelsCompleted;
    report["levels_failed"] = progress.levelsFailed;
    report["visitors_spawned"] = progress.visitorsSpawned;
    report["rewards_paid"] = progress.rewardsPaid;
    report["reward_coins_paid"] = progress.rewardCoinsPaid;

    // Starts as an object because a default JSON value is null: with no entries the report shows
    // {} instead. The other named groups below do the same.
    nlohmann::ordered_json hub = nlohmann::ordered_json::object();
    std::uint64_t merges = 0;
    // Without a counter hub_events stays empty and merges stays 0, so that 0 does not prove that
    // nothing merged. With one, 3 MergedCar and 2 MergedBuilding raises give 5. Count returns 0
    // for an unknown name, so both strings must match the channel list exactly.
    if (const HubEventCounter* counter = session.HubEvents()) {
        for (const auto& channel : counter->Channels())
            hub[std::string(channel.name)] = channel.raised;
        // Every merge raises exactly one of these two.
        merges = counter->Count("MergedCar") + counter->Count("MergedBuilding");
    }
    report["merges"] = merges;
    report["buildings_purchased"] = progress.buildingsPurchased;
    report["tutorials_completed"] = progress.tutorialsCompleted;
    report["entities"] = progress.entities;
    nlohmann::ordered_json pools = nlohmann::ordered_json::object();
    for (const auto& [name, count] : progress.poolInUse)
        pools[name] = count;
    report["pool_in_use"] = std::move(pools);
    // Filled further up together with `merges`, but inserted here, which fixes its place after
    // pool_in_use.
    report["hub_events"] = std::move(hub);
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    for (const auto& [name, count] : progress.screensShown)
        screens[name] = count;
    report["screens_shown"] = std::move(screens);
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    for (const auto& [clip, plays] : progress.sounds)
        sounds[clip] = plays;
    report["sounds"] = std::move(sounds);
    report["vibrations"] = progress.vibrations;
    nlohmann::ordered_json effects = nlohmann::ordered_json::object();
    for (const auto& [name, count] : progress.effects)
        effects[name] = count;
    report["effects"] = std::move(effects);
    nlohmann::ordered_json analytics = nlohmann::ordered_json::object();
    for (const auto& [name, count] : progress.analyticsEvents)
        analytics[name] = count;
    report["analytics_events"] = std::move(analytics);
    nlohmann::ordered_json stars = nlohmann::ordered_json::object();
    // JSON keys are strings, so the position becomes the key: the first entry is "0".
    for (std::size_t n = 0; n < progress.rateUsStars.size(); ++n)
        stars[std::to_string(n)] = progress.rateUsStars[n];
    // A braced list becomes an object only while every item is a pair led by a string; one item of
    // another shape would turn the whole list into an array.
    report["rate_us"] = {{"shown", progress.rateUsShown},
                         {"answered", progress.rateUsAnswered},
                         {"stars", std::move(stars)}};

    // All three are 0 when no frame was timed. With 5 frames the median has rank ceil(2.5) = 3,
    // the third shortest, and p99 has rank ceil(4.95) = 5, the longest.
    const TickStatistics::Summary ticks = session.Ticks().Summarise();
    report["tick_us"] = {{"median", ticks.median}, {"p99", ticks.p99}, {"max", ticks.max}};
    report["errors"] = session.ErrorsLogged();
    // Stays [] when no day was sampled.
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const DaySample& d : progress.days)
        days.push_back({{"end", d.end},
                        {"frame", d.frame},
                        {"level_index", d.levelIndex},
                        {"progress_day", d.progressDay},
                        {"soft_currency", d.softCurrency},
                        {"coins_credited", d.coinsCredited},
                        {"coins_spent", d.coinsSpent},
                        {"merges", d.merges},
                        {"buildings_purchased", d.buildingsPurchased},
                        {"entities", d.entities},
                        {"pool_in_use", d.poolInUse}});
    report["days"] = std::move(days);
    // The key is left out when there is no script, which tells that case apart from a script that
    // missed 0 buttons.
    if (const ScriptPlayer* script = session.Script())
        report["script_missed_buttons"] = script->MissedButtons();
    return report;
}

bool WriteRunReport(const nlohmann::ordered_json& report, const std::string& path,
                    std::string& error) {
    const std::string text = report.dump(2) + '\n';
    std::string why;
    if (!storage::WriteOutputFile(
            path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, why)) {
        // The path is not added here: the message relies on `why` to name the file.
        error = "cannot write the report to " + why;
        return false;
    }
    return true;
}

}  // namespace lotmerge::app
