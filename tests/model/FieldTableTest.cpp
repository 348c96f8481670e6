// The field table against the model's accessors: every path is one field,
// every field's bytes are its own and are where its accessor reads them, and
// every field that can be set reads back what was set without touching any
// other field. And the check that reads the table finds what it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/FieldCheck.h"
#include "model/FieldPath.h"
#include "model/FieldTable.h"
#include "model/ModelTestSupport.h"

namespace {

using namespace model_test;

// Each entry drives one run of every FieldTableTest test: a save kind, its demo file and the head
// size that all of that kind's field regions must end within.
struct KindCase {
    const char* name;
    SaveKind kind;
    const char* file;   // of the demo folder
    std::size_t headSize;
};

const KindCase kKinds[] = {
    {"Slot", SaveKind::Slot, "SV02D.E5S", kSlotHeadSize},
    {"Battle", SaveKind::Battle, "SV02S.E5S", kBattleHeadSize},
    {"Common", SaveKind::Common, "SVCMN.E5S", kCommonHeadSize},
};

// Googletest finds this overload by argument-dependent lookup and uses it to print a parameter in
// messages, so a failing case shows only its short name.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns true only when the load succeeds. The common kind goes to content.common and succeeds on
// 0; the other kinds go to content.file, with the head size picked by kind. content.kind is set
// before either branch, so it is set even when the load fails.
bool Load(SaveContent& content, SaveKind kind, const Bytes& bytes)
{
    content.kind = kind;
    if (kind == SaveKind::Common)
        return content.common.LoadFromBytes("SVCMN.E5S", bytes) == 0;
    return content.file.LoadFromBytes("file", kind == SaveKind::Slot ? kSlotHeadSize : kBattleHeadSize, bytes)
           == kLoadOk;
}

// One field's value as read through its node's accessors. A node without get leaves number at 0
// and one without text leaves text empty, so a missing accessor compares as a constant.
struct Value {
    std::string path;
    std::int64_t number = 0;
    std::string text;
};

// Snapshots every field in the order ForEachValue walks them. Two snapshots of the same kind can
// therefore be compared index by index, once their sizes are shown to match.
std::vector<Value> Values(const SaveContent& content)
{
    std::vector<Value> values;
    ForEachValue(content, [&](const std::string& path, const FieldNode& node, FieldPlace place) {
        values.push_back({path, node.get ? node.get(content, place) : 0, node.text ? node.text(content, place) : ""});
    });
    return values;
}

class FieldTableTest : public ::testing::TestWithParam<KindCase> {
protected:
    // m_bytes keeps the raw file so a test can patch a copy and reload it, while m_content stays
    // the unpatched load. An ASSERT failing in SetUp stops the test before its body runs.
    void SetUp() override
    {
        m_bytes = ReadBytes(FixtureDir() / GetParam().file);
        ASSERT_TRUE(Load(m_content, GetParam().kind, m_bytes));
    }

    Bytes m_bytes;
    SaveContent m_content;
};

TEST_P(FieldTableTest, EveryPathNamesOneField)
{
    std::set<std::string> seen;
    for (const Value& value : Values(m_content))
        EXPECT_TRUE(seen.insert(value.path).second) << value.path;
    // The lower bound stops an empty or near-empty walk from passing without checking anything.
    EXPECT_GT(seen.size(), 10u);
}

TEST_P(FieldTableTest, RegionsLieInTheHeadAndNeverOverlap)
{
    const std::vector<FieldRegion>& regions = FieldRegions(GetParam().kind);
    ASSERT_FALSE(regions.empty());
    // Regions must come sorted by offset: each starts at or after the previous end. For example,
    // regions at offset 0 width 4 and offset 4 width 2 move end to 4 and then 6, and the last end
    // must not pass the head size.
    std::int64_t end = 0;
    for (const FieldRegion& region : regions) {
        EXPECT_GE(region.offset, end) << region.path << " overlaps the field before it";
        EXPECT_GT(region.width, 0) << region.path;
        end = region.offset + region.width;
    }
    EXPECT_LE(end, std::int64_t(GetParam().headSize));
}

// A byte changed in a field's region changes that field's value: the region
// is where the accessor reads.
TEST_P(FieldTableTest, EveryRegionIsWhereItsValueIsRead)
{
    // The unpatched values by path, so each region can look up the value its bytes should affect.
    const std::map<std::string, Value> before = [this] {
        std::map<std::string, Value> byPath;
        for (const Value& value : Values(m_content))
            byPath[value.path] = value;
        return byPath;
    }();
    int checked = 0;
    for (const FieldRegion& region : FieldRegions(GetParam().kind)) {
        const auto found = before.find(region.path);
        if (found == before.end())
            continue;   // a list without fixed places (the warehouse)
        // For each byte, a fresh copy of the file has only that byte changed and is loaded anew,
        // so any difference in the value comes from that byte alone.
        for (std::int64_t b = 0; b < region.width; ++b) {
            Bytes bytes = m_bytes;
            std::uint8_t& byte = bytes[std::size_t(region.offset + b)];
            // The new byte always differs from the old one: 0 becomes 1, 1 becomes 0, and any
            // other byte has its top bit flipped, so 0x41 becomes 0xC1.
            byte = byte == 0 ? 1 : std::uint8_t(byte == 1 ? 0 : byte ^ 0x80);
            SaveContent changed;
            ASSERT_TRUE(Load(changed, GetParam().kind, bytes));
            const FoundField field = FindValue(changed, region.path);
            ASSERT_TRUE(field.node) << region.path;
            // Text fields compare by text and others by number, the same way Value recorded them.
            const bool differs = field.node->text ? field.node->text(changed, field.place) != found->second.text
                                                  : field.node->get(changed, field.place) != found->second.number;
            // A text ends at its first NUL: a byte after it is no part of the value.
            if (field.node->type != FieldType::Text) {
                EXPECT_TRUE(differs) << region.path << " byte " << b;
            }
            // Text bytes are counted although they are not asserted, so the final check only shows
            // that at least one region was matched to a value.
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// A value to set that the field does not hold: within its allowed values
// where it can be.
std::int64_t OtherValue(const FieldNode& node, const CAllowedValues& allowed, std::int64_t current)
{
    if (node.type == FieldType::Flag)
        return current == 0 ? 1 : 0;
    // The candidates are tried in order: the lowest allowed, the highest allowed, one above the
    // current value, one below it. The first that differs from the current value and is allowed
    // wins. With allowed 0..99 and current 0, the lowest equals the current value, so 99 is
    // chosen.
    for (std::int64_t candidate : {allowed.Lowest(), allowed.Highest(), current + 1, current - 1})
        if (candidate != current && allowed.Contains(candidate))
            return candidate;
    // When no candidate qualifies, the value toggles between 0 and 1 whether or not that is
    // allowed.
    return current == 0 ? 1 : 0;
}

TEST_P(FieldTableTest, EverySettableFieldReadsBackWhatWasSetAndNothingElseChanges)
{
    // Setting the turn writes the turn counted from 0 as well.
    const std::map<std::string, std::string> alsoWritten = {{"currentTurn", "turnIndex"}};
    // Taken once from m_content, which is never changed, because each field is set on a fresh load
    // of its own.
    const std::vector<Value> before = Values(m_content);
    int set = 0;
    ForEachValue(m_content, [&](const std::string& path, const FieldNode& node, FieldPlace place) {
        if (!node.settable || !node.set)
            return;
        // Every seventh field of the long lists keeps the run short; the
        // header fields are all taken.
        if (set++ % 7 != 0 && path.find('[') != std::string::npos)
            return;
        // A fresh load per field keeps earlier sets from leaking into this field's comparison.
        SaveContent content;
        ASSERT_TRUE(Load(content, GetParam().kind, m_bytes));
        const FoundField field = FindValue(content, path);
        // The path must resolve back to the very node the walk handed over, which shows that the
        // path and the node agree.
        ASSERT_EQ(field.node, &node) << path;
        const std::int64_t current = node.get(content, place);
        // The record that FindValue returned gives AllowedAt what it needs to report the range the
        // new value is picked from.
        const std::int64_t value = OtherValue(node, node.AllowedAt(content, place, *field.record), current);
        node.set(content, place, value);
        EXPECT_EQ(node.get(content, place), value) << path;
        const std::vector<Value> after = Values(content);
        // Equal sizes mean index v names the same field in both snapshots. A set that changed the
        // number of fields stops the comparison here.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t v = 0; v < after.size(); ++v) {
            if (after[v].path == path)
                continue;
            const auto also = alsoWritten.find(path);
            if (also != alsoWritten.end() && also->second == after[v].path)
                continue;
            EXPECT_EQ(after[v].number, before[v].number) << "setting " << path << " changed " << after[v].path;
            EXPECT_EQ(after[v].text, before[v].text) << "setting " << path << " changed " << after[v].path;
        }
    });
    // set counts visited settable fields, so this only shows that at least one was reached.
    EXPECT_GT(set, 0);
}

// Each instantiation is named by its kind, as in EveryPathNamesOneField/Slot.
INSTANTIATE_TEST_SUITE_P(Kinds, FieldTableTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ElementPath appends "[index]" and MemberPath joins with a dot. An empty parent gives just the
// member name.
TEST(FieldPathTest, ElementsAndMembers)
{
    EXPECT_EQ(ElementPath("officers", 3), "officers[3]");
    EXPECT_EQ(MemberPath(ElementPath("officers", 3), "level"), "officers[3].level");
    EXPECT_EQ(MemberPath("", "money"), "money");
    EXPECT_EQ(ElementPath(MemberPath("officers[0]", "stats"), 9), "officers[0].stats[9]");
}

TEST(FieldPathTest, FindValueRefusesWhatNamesNoValue)
{
    SaveContent content;
    ASSERT_TRUE(Load(content, SaveKind::Slot, ReadBytes(FixtureDir() / "SV02D.E5S")));
    // The refused paths are: an index one past officers[173]; paths stopping at an element, a list
    // or the weapon group; indexing or dotting into the plain value money; an unknown name; a
    // negative index; an empty path; and stats[10] where stats[9] is the last.
    for (const char* path : {"officers[174].level", "officers[3]", "officers", "money[0]", "money.low", "gold",
                             "officers[3].weapon", "officers[-1].level", "", "officers[3].stats[10]"})
        EXPECT_EQ(FindValue(content, path).node, nullptr) << path;
    for (const char* path : {"money", "officers[173].accessory.exp", "officers[0].stats[9]", "consumables[16]"})
        EXPECT_NE(FindValue(content, path).node, nullptr) << path;
}

// ---- the check ------------------------------------------------------------------

struct CheckCase {
    const char* name;
    SaveKind kind;
    const char* file;
    // Each pair is a file offset and the bytes copied there. Pairs are applied in order, so a
    // later one overwrites an earlier one where they overlap.
    std::vector<std::pair<std::size_t, Bytes>> patches;
    std::vector<std::string> expected;   // "PATH: VALUE is RULE"
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// Formats a finding the way the expected strings read. A finding without a value prints "-" where
// the number would be.
std::string Line(const FieldFinding& finding)
{
    return finding.path + ": " + (finding.value ? std::to_string(*finding.value) : "-") + " is " + finding.rule;
}

// Officer i's records are 32 bytes apart, so Officer(1, 14) = 5344 + 32 + 14 = 5390.
constexpr std::size_t Officer(int i, int field)
{
    return 5344 + 32 * std::size_t(i) + std::size_t(field);
}
// Units are 26 bytes apart, so Unit(0, 6) = 1301 + 6 = 1307.
constexpr std::size_t Unit(int k, int field)
{
    return 1301 + 26 * std::size_t(k) + std::size_t(field);
}

class FieldCheckTest : public ::testing::TestWithParam<CheckCase> {};

std::vector<std::string> Lines(SaveKind kind, const Bytes& bytes)
{
    SaveContent content;
    // EXPECT rather than ASSERT, because googletest's ASSERT macros only compile in functions
    // returning void.
    EXPECT_TRUE(Load(content, kind, bytes));
    std::vector<std::string> lines;
    for (const FieldFinding& finding : CheckFields(content))
        lines.push_back(Line(finding));
    return lines;
}

// The demo files hold faults of their own: a case expects the findings its
// patches add, in the order the check gives them.
TEST_P(FieldCheckTest, FindsExactlyTheFaultsPlanted)
{
    const CheckCase& c = GetParam();
    const Bytes original = ReadBytes(FixtureDir() / c.file);
    Bytes bytes = original;
    for (const auto& [offset, patch] : c.patches)
        std::copy(patch.begin(), patch.end(), bytes.begin() + std::ptrdiff_t(offset));
    // Findings the unpatched demo file already gives are removed. Lines compare as whole strings,
    // so a field already at fault that now shows a new value counts as added.
    const std::vector<std::string> before = Lines(c.kind, original);
    std::vector<std::string> added;
    for (const std::string& line : Lines(c.kind, bytes))
        if (std::find(before.begin(), before.end(), line) == before.end())
            added.push_back(line);
    // Comparing vectors makes order and count matter, so an extra finding or a reordered one
    // fails.
    EXPECT_EQ(added, c.expected);
}

// Cases with an empty expected list require the patch to add no finding. For example, a deployable
// count of 99 in SV05D.E5S adds nothing, while 16 in SV01D.E5S gives a range finding.
INSTANTIATE_TEST_SUITE_P(
    Faults, FieldCheckTest,
    ::testing::Values(
        CheckCase{"Nothing", SaveKind::Slot, "SV05D.E5S", {}, {}},
        CheckCase{"AnyDeployableCountOutsideAPreparation", SaveKind::Slot, "SV05D.E5S", {{65, {99}}}, {}},
        CheckCase{"DeployableCountWhilePreparing",
                  SaveKind::Slot,
                  "SV01D.E5S",
                  {{65, {16}}},
                  {"deployableUnits: 16 is out of range 1..15"}},
        CheckCase{"InTheOrderOfTheFile",
                  SaveKind::Slot,
                  "SV05D.E5S",
                  {{86, {101}}, {50, {0x40, 0x42, 0x0F, 0x00}}, {687 + 16, {100}}},
                  {"money: 1000000 is out of range 0..999999", "historicalPercent: 101 is out of range 0..100",
                   "consumables[16]: 100 is out of range 0..99"}},
        // A level out of range leaves nothing to judge the experience by.
        CheckCase{"ExperienceTiedToTheLevel",
                  SaveKind::Slot,
                  "SV05D.E5S",
                  {{Officer(0, 14), {60, 7}}, {Officer(1, 14), {50, 7}}, {Officer(2, 14), {49, 255}}},
                  {"officers[0].level: 60 is out of range 1..50", "officers[1].exp: 7 is out of range 255 at level 50",
                   "officers[2].exp: 255 is out of range 0..99 below level 50"}},
        // A code that does not fit the slot leaves nothing to judge its level by.
        CheckCase{"EquipmentTiedToItsCode",
                  SaveKind::Slot,
                  "SV05D.E5S",
                  {{Officer(3, 16), {40, 1, 0}}, {Officer(4, 19), {255, 1, 255}}, {Officer(5, 22), {60, 1, 255}}},
                  {"officers[3].weapon.code: 40 is out of range 0..37 or 255",
                   "officers[4].armour.level: 1 is out of range 255 when code is 255",
                   "officers[5].accessory.level: 1 is out of range 255 for an accessory"}},
        CheckCase{"UnknownWarehouseCodeByItsSlot",
                  SaveKind::Slot,
                  "SV05D.E5S",
                  {{87 + 3 * 199, {90, 1, 1}}},
                  {"warehouse: 90 is an unknown item code (not 0..86) in slot 199"}},
        CheckCase{"TurnBeyondItsLimit",
                  SaveKind::Battle,
                  "SV02S.E5S",
                  {{2, {250}}},
                  {"currentTurn: 250 is beyond the turn limit 25"}},
        CheckCase{"TurnIndexOneLess",
                  SaveKind::Battle,
                  "SV02S.E5S",
                  {{37, {0}}},
                  {"turnIndex: 0 is not one less than currentTurn 25"}},
        CheckCase{"UnitWithoutItsSlotFile",
                  SaveKind::Battle,
                  "SV02S.E5S",
                  {{Unit(0, 2), {0x00, 0x80}}, {Unit(0, 6), {150}}},
                  {"units[0].hp: -32768 is out of range 0..32767", "units[0].slot: 150 is out of range 0..149"}},
        CheckCase{"CommonFlagsAreNeverWrong", SaveKind::Common, "SVCMN.E5S", {{0, {7}}, {3 + 21, {200}}}, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(FieldCheckTest, UnitsHeldToTheirOfficersInTheSlotFile)
{
    SaveContent slot;
    ASSERT_TRUE(Load(slot, SaveKind::Slot, ReadBytes(FixtureDir() / "SV02D.E5S")));
    Bytes bytes = ReadBytes(FixtureDir() / "SV02S.E5S");
    SaveContent battle;
    ASSERT_TRUE(Load(battle, SaveKind::Battle, bytes));
    // Unit 0's id picks the officer in the slot file whose full HP is the bound for that unit's
    // hp.
    const int unitId = battle.file.GetUnitId(0);
    const int fullHp = slot.file.GetOfficerHp(unitId);
    battle.file.SetUnitHp(0, fullHp + 1);
    // Given the slot file as owner, the check bounds unit hp by the officer's full HP there. One
    // above that bound must give exactly one finding, naming the officer and the slot file.
    const FieldFindings findings = CheckFields(battle, BattleOwner{&slot.file, "SV02D.E5S"});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(Line(findings[0]), "units[0].hp: " + std::to_string(fullHp + 1) + " is out of range 0.."
                                     + std::to_string(fullHp) + " (officer " + std::to_string(unitId)
                                     + "'s full HP in SV02D.E5S)");
}

}   // namespace
