// The program's constant name tables. Trailing blanks are part of the names.
#include "model/NameTables.h"

#include <algorithm>

#include "model/ItemSlot.h"
#include "model/OfficerRoster.h"

namespace {

// Codes 0..37 weapons, 38..52 armours, 53..86 auxiliary items.
constexpr std::array<std::string_view, kItemCount> ItemName = {
    "단검",     "대검",         "강검",         "단창",     "장창",       "강창",       "반궁",     "대궁",
    "철궁",     "나무곤봉",     "구리곤봉",     "철 곤봉",  "나무투석기", "구리투석기", "철투석기", "죽선",
    "군선",     "철선",         "돌보검",       "구리보검", "철보검 ",    "자웅일대검", "청공검",   "의천검",
    "고정도",   "청룡언월도",   "사모",         "방천화극", "여포궁",     "이광궁",     "유성추",   "쌍편",
    "금화관포", "파초선",       "오화신염선",   "백우선",   "칠성검",     "성자보검",   "가죽갑옷", "구리갑옷",
    "철갑옷",   "무명옷",       "가죽옷",       "전투복",   "거울갑옷",   "황금갑옷",   "연환갑옷", "백은갑옷",
    "용린갑옷", "비룡도복",     "학창",         "칠흑도복", "봉황깃옷",   "가죽방패",   "구리방패", "백은방패",
    "풍신방패", "가죽기마갑옷", "구리기마갑옷", "바람바퀴", "조황비전",   "절영",       "적토마",   "적로",
    "가죽투구", "구리투구",     "철투구",       "복건",     "관건",       "제갈건",     "무명장갑", "가죽장갑",
    "몰우전",   "손자병법서",   "맹덕신서",     "청낭서",   "태평청령서", "태평요술서", "둔갑천서", "육도",
    "삼략",     "콩주머니",     "옥새",         "청룡보옥", "주작보옥",   "현무보옥",   "백호보옥",
};

// 1 for the items listed in the treasure catalogue.
constexpr std::array<int, kItemCount> TreasureFlag = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0..9
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 10..19
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 20..29
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0,   // 30..39
    0, 0, 0, 0, 1, 1, 1, 1, 1, 1,   // 40..49
    1, 1, 1, 0, 0, 1, 1, 0, 0, 1,   // 50..59
    1, 1, 1, 1, 0, 0, 1, 0, 0, 1,   // 60..69
    0, 0, 1, 1, 1, 1, 1, 1, 1, 1,   // 70..79
    1, 1, 1, 1, 1, 1, 1,            // 80..86
};

// Indexed by the same k as the consumable counts, 0..16.
constexpr std::array<std::string_view, 17> ConsumableName = {
    "회복의 콩",  "회복의 쌀",    "회복의 복숭아", "신비로운물", "신비로운술", "해독약",
    "각성약",     "도포약",       "양치약",        "만능약",     "인수",       "무력의열매",
    "지력의열매", "통솔력의열매", "민첩의열매",    "운의열매",   "경험의열매",
};

// Indexed by the unit class byte; 53 entries, for 0..52.
constexpr std::array<std::string_view, kUnitClassCount> UnitClassName = {
    "군웅",    "영웅",   "패왕",   "경보병",   "중보병",   "근위병",   "궁병",     "노병",     "연노병",
    "경기병",  "중기병", "친위대", "궁기병 ",  "노기병",   "연노기병", "경포차 ",  "중포차",   "벽력차",
    "무도가 ", "권사",   "권성",   "적병",     "의적",     "호걸",     "책사",     "참모",     "군사",
    "풍술사",  "방술사", "선술사", "도사",     "환술사",   "요술사",   "기마책사", "기마참모", "기마군사",
    "무용수",  "무희",   "무녀",   "서량기병", "황건적",   "해적",     "곰부대",   "맹호대",   "제독",
    "주술사",  "선인",   "물자대", "식량대",   "나무인형", "흙인형",   "황제",     "민중",
};

// Unit ids 174..216; id 199 is a roster portrait (OfficerRoster.h).
constexpr int kPortraitUnitId = 199;
// Index is unitId minus 174: unit 200 is entry 26. Entry 25 (unit 199) stays empty because
// GetUnitName answers that id before it reaches this table.
constexpr std::array<std::string_view, kUnitNameCount - kRosterSize> GenericUnitName = {
    "부호1", "부호2", "부호3", "농민1",  "농민2",   "농민3",   "농민4",  "병사1", "병사2",
    "병사3", "병사4", "병사5", "병사6",  "황건적1", "황건적2", "시녀1",  "시녀2", "시녀3",
    "문관1", "문관2", "문관3", "문관4",  "문관5",   "문관6",   "적토마",
    "",   // 199
    "대기",  "경대",  "상인",  "젊은이", "남자애",  "여자",    "아이1",  "아이2", "보병1",
    "보병2", "보병3", "보병4", "보병5",  "보병6",   "보병7",   "보병8",  "보병9",
};

// Entry index of a table, or an empty name outside it: callers pass only the
// documented ranges, but a bad index must never read outside the table.
template <std::size_t N> std::string_view Entry(const std::array<std::string_view, N>& table, int index)
{
    // The index is compared against zero before the cast, so a negative index cannot wrap into a
    // large valid one.
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                             : std::string_view();
}

}   // namespace

// Visible outside this file, unlike the tables above; indexed by season, 0..4.
const std::array<std::string_view, kSeasonCount> SeasonName = {
    "봄-가을", "아주맑음", "장마", "맑은겨울", "흐린겨울",
};

// Six weathers per season, in the order of the Weather byte.
const std::array<std::string_view, kSeasonCount* kWeatherPerSeason> WeatherName = {
    "맑음", "맑음", "맑음", "흐림", "비 ",  "비 ",   // 봄-가을
    "맑음", "맑음", "맑음", "맑음", "흐림", "비 ",   // 아주맑음
    "맑음", "흐림", "비 ",  "비 ",  "비 ",  "비 ",   // 장마
    "맑음", "맑음", "흐림", "흐림", "눈 ",  "눈 ",   // 맑은겨울
    "맑음", "흐림", "눈 ",  "눈 ",  "눈 ",  "눈 ",   // 흐린겨울
};

// Empty name for a code outside 0..86.
std::string_view GetItemName(int code)
{
    return Entry(ItemName, code);
}

int IsTreasure(int code)
{
    // Example: code 20 gives 0 and code 21 gives 1; ItemLevelCap turns that into a cap of 3 or 9.
    return code >= 0 && code < kItemCount ? TreasureFlag[static_cast<std::size_t>(code)] : 0;
}

int FindItemCode(std::string_view name)
{
    // An exact, whole-name comparison: the name at code 20 ends in a blank, so the same text
    // without the blank finds nothing.
    const auto found = std::find(ItemName.begin(), ItemName.end(), name);
    // A miss and a match of the first weapon both return 0.
    return found == ItemName.end() ? 0 : static_cast<int>(found - ItemName.begin());
}

std::string_view GetConsumableName(int k)
{
    return Entry(ConsumableName, k);
}
std::string_view GetUnitClassName(int unitClass)
{
    return Entry(UnitClassName, unitClass);
}
std::string_view GetOfficerName(int officer)
{
    return Entry(OfficerRoster, officer);
}

std::string_view GetUnitName(int unitId)
{
    // Checked first: id 199 is at least 174, so it would otherwise land on the empty generic
    // entry.
    if (unitId == kPortraitUnitId)
        return PortraitUnitName;
    // Ids 0..173 use the roster; a negative id also goes this way and gets an empty name from
    // Entry.
    if (unitId < kRosterSize)
        return GetOfficerName(unitId);
    // Ids 174..216 index the generic table; 217 and above give an empty name.
    return Entry(GenericUnitName, unitId - kRosterSize);
}
