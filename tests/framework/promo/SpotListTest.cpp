// The spot list on its own: how an answer becomes entries (and which names are refused), the
// weights of the draw over many seeds, and how an entry goes into a URL.
#include <gtest/gtest.h>

#include <map>

#include "framework/promo/SpotList.h"
#include "platform/core/Random.h"

namespace cc::promo {
namespace {

// A name's place sets its weight: the first takes 10 slots, the second 9, down to 1 for the tenth,
// and later names get none. Three names give 10 + 9 + 8 = 27 slots; ten and twelve names both give
// 55.
TEST(SpotList, EveryEntryIsDrawnAsOftenAsItsPlaceInTheListSaysOverManySeeds) {
    struct Case {
        size_t entries;
        size_t slots;  // of the weighted list
    };
    for (const Case c : {Case{1, 10}, Case{3, 27}, Case{10, 55}, Case{12, 55}}) {
        SCOPED_TRACE(c.entries);
        std::vector<std::string> list;
        for (size_t i = 0; i < c.entries; ++i) list.push_back("app" + std::to_string(i));
        const std::vector<std::string> weighted = weightedList(list);
        ASSERT_EQ(weighted.size(), c.slots);
        // One draw per seed, as one run of the game makes its first draw.
        const int draws = 30000;
        std::map<std::string, int> seen;
        for (int seed = 1; seed <= draws; ++seed) {
            Random random(static_cast<uint64_t>(seed));
            ++seen[drawEntry(weighted, random)];
        }
        for (size_t i = 0; i < c.entries; ++i) {
            // With three names the first is expected in 10/27, about 0.37, of the draws. The
            // tolerance of 0.012 stays below 1/55, about 0.018, the step between neighbours in the
            // longest list, so two swapped weights still show.
            const double expected = i < 10 ? static_cast<double>(10 - i) / static_cast<double>(c.slots) : 0.0;
            EXPECT_NEAR(seen[list[i]] / static_cast<double>(draws), expected, 0.012) << list[i];
        }
    }
}

// The first field is the number and the rest are names. A number that can't be read becomes 0 and
// its names are still kept; a refused name is skipped, the ones behind it move up, and the list
// stops at ten.
TEST(SpotList, AnAnswerKeepsOnlyNamesThatCanBeCachedAndDrawn) {
    struct Case {
        const char* what;
        std::string answer;
        bool list;  // false: no list at all
        int number;
        std::vector<std::string> entries;
    };
    const std::string longName(200, 'a');
    const Case cases[] = {
        {"empty", "", false, 0, {}},
        {"one character", "1", true, 1, {}},
        {"number only", "600", true, 600, {}},
        {"the sample", "600,islandhopper,jellyjump,moonbakery", true, 600, {"islandhopper", "jellyjump", "moonbakery"}},
        {"missing fields and a line break", "600,,a, ,b\r\n", true, 600, {"a", "b"}},
        {"unreadable number", "soon,a", true, 0, {"a"}},
        {"names that leave the folder", "300,../../prefs,a/b,..,c\\d,.hidden,ok", true, 300, {"ok"}},
        {"control characters", std::string("300,x\x01y,ok"), true, 300, {"ok"}},
        {"too long a name", "300," + longName + ",ok", true, 300, {"ok"}},
        {"more than ten", "60,a,b,c,d,e,f,g,h,i,j,k,l", true, 60, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SpotEntries> parsed = parseSpotEntries(c.answer);
        ASSERT_EQ(parsed.has_value(), c.list);
        if (!parsed) continue;
        EXPECT_EQ(parsed->number, c.number);
        EXPECT_EQ(parsed->entries, c.entries);
    }
}

// Unescaped, ? would start the query and # the fragment, with .png stranded behind them. Text
// outside ASCII is escaped byte by byte, so a two-byte UTF-8 letter becomes two escapes, %C3%AF.
TEST(SpotList, AnEntryGoesIntoAUrlAsOnePathSegment) {
    EXPECT_EQ(pictureUrl("https://h/android/ad/appspot/", "jellyjump"), "https://h/android/ad/appspot/jellyjump.png");
    EXPECT_EQ(pictureUrl("https://h/f/", "jelly jump?x=1#top&y"), "https://h/f/jelly%20jump%3Fx%3D1%23top%26y.png");
    EXPECT_EQ(escapeUrlPart("na\xC3\xAFve+%"), "na%C3%AFve%2B%25");
}

TEST(SpotList, TheFormCarriesTheCommonQueryThenTheSpotFields) {
    // Joins the fields in their stored order, so each comparison checks the order as well as the
    // content.
    auto names = [](const WWWForm& f) {
        std::string out;
        for (const auto& [n, v] : f.fields()) out += n + "=" + v + ";";
        return out;
    };
    // A piece of the query with an empty name (=x) or without an equals sign (solo) is dropped;
    // the rest keep their order ahead of the spot's own fields.
    EXPECT_EQ(names(listForm("app=cc&dev=1&=x&solo", false)), "app=cc;dev=1;pl=y;version=2;");
    EXPECT_EQ(names(listForm("app=cc", true)), "app=cc;spottype=p;pl=y;version=2;");
    EXPECT_EQ(names(spotForm("app=cc", false)), "app=cc;pl=y;");
}

}  // namespace
}  // namespace cc::promo
