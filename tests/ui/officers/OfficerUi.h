// Shared by the officer, battle page and battle unit dialog tests: the main
// window opened on a slot of a fresh demo folder, the page controls by id,
// and the expected bytes of a file as the fixture with a few bytes patched.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "model/SaveFile.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"
#include "widgets/DropList.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

// Byte offsets of the fields the tests look at.
inline int OfficerOffset(int officer, int field)
{
    return 5344 + 32 * officer + field;
}

inline int UnitOffset(int record, int field)
{
    return 1301 + 26 * record + field;
}

namespace officer_field {
constexpr int kAttack = 0, kDefence = 1, kSpirit = 2, kAgility = 3, kMorale = 4;
constexpr int kForce = 5, kCommand = 6, kIntelligence = 7, kDexterity = 8, kLuck = 9;
constexpr int kHp = 10, kMp = 12, kUnitClass = 13, kLevel = 14, kExp = 15;
constexpr int kWeapon = 16, kArmour = 19, kAccessory = 22;
}   // namespace officer_field

namespace unit_field {
constexpr int kId = 0, kHp = 2, kMp = 4, kSlot = 6, kAction = 15;
constexpr int kAttackLevel = 18, kDefenceLevel = 19, kSpiritLevel = 20, kAgilityLevel = 21, kMoraleLevel = 22;
constexpr int kStatus = 24;
}   // namespace unit_field

// Offset -> byte value.
using BytePatches = std::map<int, int>;

inline void Patch(QByteArray& bytes, const BytePatches& patches)
{
    for (const auto& [offset, value] : patches)
        bytes[offset] = static_cast<char>(value & 0xFF);
}

// A 16-bit little-endian value as two patches.
inline void PatchInt16(BytePatches& patches, int offset, int value)
{
    patches[offset] = value & 0xFF;
    patches[offset + 1] = (value >> 8) & 0xFF;
}

// Where two files differ, for readable failures: "offset: expected -> actual".
inline std::string Differences(const QByteArray& expected, const QByteArray& actual)
{
    if (expected.size() != actual.size())
        return "sizes differ: " + std::to_string(expected.size()) + " expected, " + std::to_string(actual.size())
               + " on disk";
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < expected.size() && shown < 12; ++i) {
        if (expected[i] == actual[i])
            continue;
        out += std::to_string(i) + ": " + std::to_string(quint8(expected[i])) + " -> "
               + std::to_string(quint8(actual[i])) + "; ";
        ++shown;
    }
    return out;
}

// What storing a battle unit exactly as the dialog shows it writes into its
// record, where that differs from the bytes: levels 0..2 become 0, 4..9 the
// value "증가" writes (7 for attack and defence, 6 for the others), 10 and
// more stay; HP and MP at or above the officer's full values become them;
// action state 8 becomes 0 and any other acted state 6; ailment bits other
// than 2, 4, 8 and "16 or more" are dropped.
inline BytePatches PlainUnitStore(const QByteArray& battle, int record)
{
    using namespace unit_field;
    const auto byte = [&](int field) { return int(quint8(battle[UnitOffset(record, field)])); };
    const auto int16 = [&](int field) { return int(qint16(quint16(byte(field) | (byte(field + 1) << 8)))); };
    const int id = int16(kId);
    BytePatches patches;
    const auto expect = [&](int field, int value) {
        if (byte(field) != (value & 0xFF))
            patches[UnitOffset(record, field)] = value & 0xFF;
    };
    const auto expect16 = [&](int field, int value) {
        expect(field, value);
        expect(field + 1, value >> 8);
    };
    constexpr int kRaisedValue[] = {7, 7, 6, 6, 6};
    for (int g = 0; g < 5; ++g) {
        const int level = byte(kAttackLevel + g);
        expect(kAttackLevel + g, level < 3 ? 0 : level == 3 ? 3 : level < 10 ? kRaisedValue[g] : level);
    }
    expect16(kHp, std::min(int16(kHp), theSlotFile.GetOfficerHp(id)));
    expect16(kMp, std::min(int16(kMp), theSlotFile.GetOfficerMp(id)));
    expect(kAction, byte(kAction) == 0 || byte(kAction) == 8 ? 0 : 6);
    const int status = byte(kStatus);
    expect(kStatus, (status >= 16 ? 16 : 0) + ((status >= 16 ? status - 16 : status) & 14));
    return patches;
}

inline void Merge(BytePatches& into, const BytePatches& from)
{
    for (const auto& [offset, value] : from)
        into[offset] = value;
}

class OfficerUiTest : public DemoFolderTest {
protected:
    void TearDown() override
    {
        m_frame.reset();
        DemoFolderTest::TearDown();
    }

    // The fixture file with some bytes changed, written to the test folder
    // before the slot is opened.
    void PatchOnDisk(const QString& name, const BytePatches& patches)
    {
        QByteArray bytes = DiskBytes(name);
        Patch(bytes, patches);
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Puts the fixture's file back, as it was before any save.
    void RestoreFixture(const QString& name)
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = FixtureBytes(name);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The main window, shown and active, with the slot opened through the
    // chooser and the tab with this index shown.
    void OpenOnTab(int slot, int tab)
    {
        if (!m_frame) {
            m_frame = std::make_unique<CMainFrame>();
            ASSERT_TRUE(ShowAndActivate(m_frame.get()));
        }
        OpenSlot(*m_frame, m_prompts, slot);
        ASSERT_TRUE(SlotLoaded);
        // The chooser took the activation; a user's next click brings it back.
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
        ShowTab(tab);
    }

    void ShowTab(int tab)
    {
        QTabBar* bar = Pages(*m_frame).tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(Pages(*m_frame).currentIndex(), tab);
    }

    // File > Save; the save must report success.
    void Save()
    {
        m_frame->m_actSave->trigger();
        ASSERT_FALSE(m_prompts.MessageTexts().isEmpty());
        EXPECT_EQ(m_prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));
    }

    // The item pages rewrite parts of every slot file they save (they pack
    // the warehouse and cap the money), so a slot file is compared with the
    // file as an unedited save writes it: the slot is opened and saved once,
    // and the result becomes the reference of ExpectFile.
    void SaveUneditedAsReference(int slot, int tab)
    {
        OpenOnTab(slot, tab);
        Save();
        const QString name = QString::fromStdString(SlotFileName(slot));
        m_reference[name] = DiskBytes(name);
    }

    // The file on disk equals its reference (the fixture file unless one was
    // saved) with exactly these bytes changed.
    void ExpectFile(const QString& name, const BytePatches& patches)
    {
        const auto reference = m_reference.find(name);
        QByteArray expected = reference != m_reference.end() ? reference->second : FixtureBytes(name);
        Patch(expected, patches);
        const QByteArray actual = DiskBytes(name);
        EXPECT_TRUE(actual == expected) << name.toStdString() << " differs: " << Differences(expected, actual);
    }

    CPageTabCtrl& Tabs() { return Pages(*m_frame); }

    template <class T = CNumericEdit> T* Control(QWidget* page, int id)
    {
        T* control = FindControl<T>(page, id);
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    PromptRecorder m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
    std::map<QString, QByteArray> m_reference;
};
