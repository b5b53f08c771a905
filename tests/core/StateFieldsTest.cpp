// The one list of the state's values: each name once, and the snapshot shows exactly those.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Script.h"
#include "core/StateFields.h"
#include "support/Fakes.h"

TEST(StateFields, EveryNameOnceAndTheSnapshotShowsExactlyThem) {
    TestGame t;
    std::set<std::string> names;
    const PlayState& play = t.g();
    const DeviceState& devices = t.g();
    VisitState(play, devices, [&](const char* name, const auto&) { EXPECT_TRUE(names.insert(name).second) << name; });
    EXPECT_TRUE(names.count("Score"));
    EXPECT_TRUE(names.count("Enemy"));

    const nlohmann::json snapshot = StateJson(t.g(), t.g());
    std::set<std::string> shown;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) shown.insert(it.key());
    names.insert({"where", "Clock", "Menu"});  // the scene, the clock and the check marks come with it
    EXPECT_EQ(shown, names);
}
