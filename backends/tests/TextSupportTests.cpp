/*
 * Checks by example that SplitScriptRuns cuts text into Latin and Devanagari runs and that
 * LruCache evicts by entry count and by total cost. The cache test is one sequence, each step
 * relying on the recency order left before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/FontLibrary.h"
#include "backends/LruCache.h"

namespace Zorvik::Backends {
namespace {

using Runs = std::vector<std::pair<std::string, Script>>;
constexpr Script L = Script::Latin;
constexpr Script D = Script::Devanagari;

struct SplitCase {
    const char* text;
    Runs runs;
};

TEST(SplitScriptRuns, GivesEachScriptItsOwnRun) {
    // Spaces before Devanagari join its run, while a closing "!" goes back to Latin. The "\xff"
    // literals are split because the hex escape would otherwise take in the following b.
    const std::vector<SplitCase> cases{
        {"", {}},
        {"  ", {{"  ", L}}},
        {"Ludo", {{"Ludo", L}}},
        {"लूडो खेलें", {{"लूडो खेलें", D}}},
        {"Play खेलें", {{"Play ", L}, {"खेलें", D}}},
        {"₹10 जीतें!", {{"₹10 ", L}, {"जीतें", D}, {"!", L}}},
        {" हिंदी", {{" हिंदी", D}}},
        {"क्\u200dष", {{"क्\u200dष", D}}},
        {"ॐ\u1cd0 \ua8f2", {{"ॐ\u1cd0 \ua8f2", D}}},
        {"a\xff"
         "b",
         {{"a\xff"
           "b",
           L}}},
    };
    for (const SplitCase& c : cases) {
        Runs runs;
        for (const ScriptRun& run : SplitScriptRuns(c.text))
            runs.emplace_back(std::string(run.text), run.script);
        EXPECT_EQ(runs, c.runs) << c.text;
    }
}

TEST(LruCache, EvictsTheLeastRecentlyUsedOverEitherBudget) {
    LruCache<int, std::string> cache(3, 10);
    cache.Insert(1, "one", 2);
    cache.Insert(2, "two", 2);
    cache.Insert(3, "three", 2);
    ASSERT_NE(cache.Find(1), nullptr);
    cache.Insert(4, "four", 2);
    EXPECT_EQ(cache.Find(2), nullptr) << "2 was the least recently used";
    EXPECT_EQ(*cache.Find(1), "one");

    // The Find(1) just above left 1 the most recent, so the order of eviction is 3, 4, 1. Cost 6 +
    // 7 = 13 exceeds 10: dropping 3 leaves 11, dropping 4 leaves 9.
    cache.Insert(5, "big", 7);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Cost(), 9u);
    EXPECT_EQ(cache.Find(3), nullptr);
    EXPECT_EQ(cache.Find(4), nullptr);

    cache.Insert(5, "bigger", 1);
    EXPECT_EQ(cache.Cost(), 3u) << "replacing an entry replaces its cost";
    cache.Insert(6, "huge", 50);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find(6), "huge") << "the entry just inserted stays";
}

}  // namespace
}  // namespace Zorvik::Backends
