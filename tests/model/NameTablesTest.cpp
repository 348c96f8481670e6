// The constant name tables: spot checks (trailing blanks included), sizes,
// the treasure set, and the lookups built on them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"

namespace {

// One spot check: the table's name for messages, a lookup wrapping a Get function or a direct
// table index, the index, and the exact expected bytes.
struct NameCase {
    const char* table;
    std::function<std::string_view(int)> lookup;
    int index;
    std::string_view expected;
};

TEST(NameTables, EntriesMatchTheGameTexts)
{
    const auto item = [](int c) { return GetItemName(c); };
    const auto consumable = [](int k) { return GetConsumableName(k); };
    const auto unitClass = [](int c) { return GetUnitClassName(c); };
    const auto unit = [](int id) { return GetUnitName(id); };
    const auto season = [](int s) { return SeasonName[static_cast<std::size_t>(s)]; };
    const auto weather = [](int w) { return WeatherName[static_cast<std::size_t>(w)]; };
    // Weather indices are season * 6 + weather, matching kWeatherPerSeason below. For example, 3 *
    // 6 + 5 = 23 is the last weather of the fourth season.
    const NameCase cases[] = {
        {"ItemName", item, 0, "단검"},
        {"ItemName", item, 11, "철 곤봉"},   // blank inside
        {"ItemName", item, 20, "철보검 "},   // trailing blank
        {"ItemName", item, 21, "자웅일대검"},
        {"ItemName", item, 37, "성자보검"},
        {"ItemName", item, 38, "가죽갑옷"},
        {"ItemName", item, 52, "봉황깃옷"},
        {"ItemName", item, 53, "가죽방패"},
        {"ItemName", item, 62, "적토마"},
        {"ItemName", item, 82, "옥새"},
        {"ItemName", item, 86, "백호보옥"},
        {"ConsumableName", consumable, 0, "회복의 콩"},
        {"ConsumableName", consumable, 2, "회복의 복숭아"},
        {"ConsumableName", consumable, 16, "경험의열매"},
        {"UnitClassName", unitClass, 0, "군웅"},
        {"UnitClassName", unitClass, 12, "궁기병 "},
        {"UnitClassName", unitClass, 15, "경포차 "},
        {"UnitClassName", unitClass, 18, "무도가 "},
        {"UnitClassName", unitClass, 52, "민중"},
        {"UnitName", unit, 174, "부호1"},
        {"UnitName", unit, 180, "농민4"},
        {"UnitName", unit, 186, "병사6"},
        {"UnitName", unit, 188, "황건적2"},
        {"UnitName", unit, 191, "시녀3"},
        {"UnitName", unit, 197, "문관6"},
        {"UnitName", unit, 198, "적토마"},
        {"UnitName", unit, 200, "대기"},
        {"UnitName", unit, 205, "여자"},
        {"UnitName", unit, 207, "아이2"},
        {"UnitName", unit, 208, "보병1"},
        {"UnitName", unit, 216, "보병9"},
        {"SeasonName", season, 0, "봄-가을"},
        {"SeasonName", season, 4, "흐린겨울"},
        {"WeatherName", weather, 0 * 6 + 4, "비 "},
        {"WeatherName", weather, 1 * 6 + 4, "흐림"},
        {"WeatherName", weather, 3 * 6 + 5, "눈 "},
        {"WeatherName", weather, 4 * 6 + 1, "흐림"},
    };
    // EXPECT rather than ASSERT, so every wrong entry is reported, tagged with its table and
    // index.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.lookup(c.index), c.expected) << c.table << " " << c.index;
}

TEST(NameTables, WeatherOfTheRainySeasonInOrder)
{
    const std::string_view expected[] = {"맑음", "흐림", "비 ", "비 ", "비 ", "비 "};
    // Row 2 of the flat weather table, that is indices 12 to 17 when kWeatherPerSeason is 6, as
    // the table size of 30 implies.
    for (int w = 0; w < kWeatherPerSeason; ++w)
        EXPECT_EQ(WeatherName[static_cast<std::size_t>(2 * kWeatherPerSeason + w)], expected[w]) << w;
}

TEST(NameTables, EveryEntryInRangeIsNamed)
{
    for (int c = 0; c < kItemCount; ++c)
        EXPECT_FALSE(GetItemName(c).empty()) << c;
    for (int k = 0; k < kConsumableCount; ++k)
        EXPECT_FALSE(GetConsumableName(k).empty()) << k;
    for (int c = 0; c < kUnitClassCount; ++c)
        EXPECT_FALSE(GetUnitClassName(c).empty()) << c;
    for (int id = 0; id < kUnitNameCount; ++id)
        EXPECT_FALSE(GetUnitName(id).empty()) << id;
    // Five seasons and 30 weathers, so six weathers for each season.
    EXPECT_EQ(SeasonName.size(), 5u);
    EXPECT_EQ(WeatherName.size(), 30u);
}

TEST(NameTables, IndicesOutsideTheTablesGiveEmptyNames)
{
    // 87 is one past the last item code checked as valid (86). The bad indices cover a negative
    // value, the first value out of range and one far out.
    for (int bad : {-1, 87, 1000})
        EXPECT_TRUE(GetItemName(bad).empty()) << bad;
    EXPECT_TRUE(GetConsumableName(17).empty());
    EXPECT_TRUE(GetUnitClassName(53).empty());
    // Officer ids end at 173, so 174, the first id of the other unit names, has no officer name.
    EXPECT_TRUE(GetOfficerName(174).empty());
    EXPECT_TRUE(GetUnitName(217).empty());
    EXPECT_TRUE(GetUnitName(-1).empty());
    // Outside the table IsTreasure answers 0 rather than an empty name.
    EXPECT_EQ(IsTreasure(-1), 0);
    EXPECT_EQ(IsTreasure(87), 0);
}

TEST(NameTables, UnitNamesBeginWithTheRoster)
{
    // The first kOfficerCount unit ids are the officers, so both lookups must agree there.
    for (int i = 0; i < kOfficerCount; ++i)
        EXPECT_EQ(GetUnitName(i), GetOfficerName(i)) << i;
    EXPECT_EQ(GetOfficerName(0), "장수001");
    // Names are numbered from one: id 0 is 장수001 and id 173 is 장수174.
    EXPECT_EQ(GetOfficerName(173), "장수174");
    // The portrait (199) is named after a roster officer.
    EXPECT_NE(GetUnitName(199).find(GetOfficerName(0)), std::string_view::npos);
}

TEST(NameTables, ExactlyTheFiftyTreasures)
{
    std::set<int> expected;
    for (int c = 21; c <= 37; ++c)
        expected.insert(c);
    for (int c = 44; c <= 52; ++c)
        expected.insert(c);
    for (int c : {55, 56, 59, 60, 61, 62, 63, 66, 69})
        expected.insert(c);
    for (int c = 72; c <= 86; ++c)
        expected.insert(c);
    // The ranges 21 to 37 (17 codes) and 44 to 52 (9), the nine listed codes and 72 to 86 (15) add
    // up to 50. This assertion checks the expected set itself against kTreasureCount.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kTreasureCount));

    std::set<int> treasures;
    for (int c = 0; c < kItemCount; ++c) {
        // IsTreasure returns an int, so values other than 0 and 1 are rejected too.
        EXPECT_TRUE(IsTreasure(c) == 0 || IsTreasure(c) == 1) << c;
        if (IsTreasure(c))
            treasures.insert(c);
    }
    EXPECT_EQ(treasures, expected);
}

TEST(NameTables, ItemLevelCapByCodeGroup)
{
    // Each cap is checked at both ends of its code group, for example 0 and 20 for plain weapons
    // and 21 and 37 for treasure weapons.
    const struct {
        int code;
        int cap;
    } cases[] = {
        {0, 3},   {20, 3},  {38, 3},  {43, 3},   // plain weapons and armours
        {21, 9},  {37, 9},  {44, 9},  {52, 9},   // treasures among them
        {53, -1}, {55, -1}, {86, -1},            // auxiliary items have no level
        {87, 0},  {-1, 0},  {255, 0},            // no such code
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemLevelCap(c.code), c.cap) << c.code;
}

TEST(NameTables, FindItemCodeComparesWholeNamesByteForByte)
{
    const struct {
        std::string_view name;
        int code;
    } cases[] = {
        {"철보검 ", 20}, {"철보검", 0},   // without its trailing blank it matches nothing
        {"철 곤봉", 11}, {"철곤봉", 0}, {"단검", 0}, {"백호보옥", 86}, {"옥새", 82}, {"", 0}, {"옥새 ", 0},
    };
    // FindItemCode returns 0 both for no match and for 단검, whose code is 0, so the result alone
    // cannot tell a miss from the first item.
    for (const auto& c : cases)
        EXPECT_EQ(FindItemCode(c.name), c.code) << c.name;
    // A round trip over every code: if two codes shared a name, at most one of them could come
    // back.
    for (int code = 0; code < kItemCount; ++code)
        EXPECT_EQ(FindItemCode(GetItemName(code)), code) << "names must be distinct: " << code;
}

}   // namespace
