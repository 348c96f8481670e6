// A player's whole sitting in the editor on a slot in battle: File > Open
// through the chooser, edits on every page and in every dialog, File > Save.
// Beside it, the three save files that sitting must leave, built from the
// demo folder's bytes and the offsets of the fields the player changed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/ConsumablesPage.h"
#include "items/FirstPage.h"
#include "items/WarehousePage.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "officers/BattlePage.h"
#include "officers/OfficerPage.h"
#include "ui/items/ItemsTestSupport.h"
#include "ui/officers/OfficerUi.h"

namespace sitting {

inline constexpr int kSlot = 2;   // a battle under way, with its battle file
inline const QString kSlotFile = QStringLiteral("SV02D.E5S");
inline const QString kBattleFile = QStringLiteral("SV02S.E5S");
inline const QString kCommonFile = QStringLiteral("SVCMN.E5S");
inline const QStringList kSavedFiles = {kSlotFile, kBattleFile, kCommonFile};

enum Tab { kFirstTab = 0, kWarehouseTab = 1, kConsumablesTab = 2, kOfficerTab = 3, kBattleTab = 4 };

// What the player adds and what the modified row (row 1, 청룡언월도 5/40)
// becomes; the two rows deleted after sorting by level.
inline const ItemSlot kAddedItem{30, 4, 17};
inline const ItemSlot kModifiedItem{25, 6, 12};
inline constexpr int kModifiedRow = 1;
inline const std::vector<int> kDeletedRows = {0, 2};

// The consumable whose count is typed after "All +10", and the count.
inline constexpr int kTypedConsumable = 3;
inline constexpr int kTypedCount = 5;

// The officer edited: reached from officer 0 by six steps forward and one back.
inline constexpr int kOfficer = 5;

// The battle unit edited in the detail dialog (row 3 is record 3).
inline constexpr int kUnitRecord = 3;

// Catalogue rows whose box the player clicks.
inline const std::vector<int> kToggledTreasureRows = {0, 5, 30, 49};

// One field the sitting changes: where it lies and what it must hold after
// the save.
struct FieldBytes {
    QString file;
    std::string field;
    int offset;
    QByteArray bytes;
};

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value & 0xFF));
    return bytes;
}

inline QByteArray Int16Bytes(int value)
{
    return Bytes({value, value >> 8});
}

inline QByteArray Int32Bytes(int value)
{
    return Bytes({value, value >> 8, value >> 16, value >> 24});
}

// The 50 treasure codes in catalogue order.
inline std::vector<int> TreasureCodes()
{
    std::vector<int> codes;
    for (int code = 0; code < kItemCount; ++code) {
        if (IsTreasure(code))
            codes.push_back(code);
    }
    return codes;
}

// The "Level" column as the warehouse list shows it.
inline QString LevelText(const ItemSlot& item)
{
    return item.Code >= kFirstAccessoryCode ? QStringLiteral("-") : QString::number(item.Level);
}

// The warehouse rows after the sitting, top to bottom: the file's items in
// slot order, one added at the end, one modified, sorted by "Level" (a new
// column sorts descending: by number, "-" counting 0, equal numbers by their
// text, rows equal in both keeping their order), then two rows deleted.
inline std::vector<ItemSlot> WarehouseAfterSitting(const QByteArray& slotFile)
{
    std::vector<ItemSlot> items = items_test::ListedItems(slotFile);
    items.push_back(kAddedItem);
    items[kModifiedRow] = kModifiedItem;
    std::stable_sort(items.begin(), items.end(), [](const ItemSlot& a, const ItemSlot& b) {
        const QString ta = LevelText(a), tb = LevelText(b);
        if (ta.toInt() != tb.toInt())
            return ta.toInt() > tb.toInt();
        return ta > tb;
    });
    for (auto row = kDeletedRows.rbegin(); row != kDeletedRows.rend(); ++row)
        items.erase(items.begin() + *row);
    return items;
}

// Every field of the three files the sitting changes, in the order they
// must be applied to the originals (a later entry wins where two overlap).
inline std::vector<FieldBytes> SittingFields(const QByteArray& slotFile, const QByteArray& battleFile,
                                             const QByteArray& commonFile)
{
    namespace of = officer_field;
    namespace uf = unit_field;
    std::vector<FieldBytes> fields = {
        {kSlotFile, "money", items_test::kMoneyOffset, Int32Bytes(777777)},
        {kSlotFile, "historical share", items_test::kShareOffset, Bytes({73})},
        {kSlotFile, "officer 5 level", OfficerOffset(kOfficer, of::kLevel), Bytes({45})},
        {kSlotFile, "officer 5 experience, reset by the typed level", OfficerOffset(kOfficer, of::kExp), Bytes({0})},
        {kSlotFile, "officer 5 attack", OfficerOffset(kOfficer, of::kAttack), Bytes({180})},
        {kSlotFile, "officer 5 force, typed doubled", OfficerOffset(kOfficer, of::kForce), Bytes({45})},
        {kSlotFile, "officer 5 full HP", OfficerOffset(kOfficer, of::kHp), Int16Bytes(321)},
        {kSlotFile, "officer 5 unit class", OfficerOffset(kOfficer, of::kUnitClass), Bytes({7})},
        {kSlotFile, "officer 5 weapon", OfficerOffset(kOfficer, of::kWeapon), Bytes({5, 2, 40})},
        {kSlotFile, "officer 5 accessory", OfficerOffset(kOfficer, of::kAccessory), Bytes({53, 255, 255})},
        {kBattleFile, "current turn", 2, Bytes({7})},
        {kBattleFile, "turn index", 37, Bytes({6})},
        {kBattleFile, "season", 44, Bytes({2})},
        {kBattleFile, "weather", 45, Bytes({5})},
        {kCommonFile, "endings seen", 0, Bytes({1, 0, 1})},
    };

    // The whole warehouse is rewritten from the list, packed from slot 0;
    // items without levels are kept with level and experience 255.
    std::vector<ItemSlot> items = WarehouseAfterSitting(slotFile);
    for (ItemSlot& item : items) {
        if (item.Code >= kFirstAccessoryCode)
            item.Level = item.Exp = 255;
    }
    fields.push_back({kSlotFile, "warehouse", items_test::kWarehouseOffset, items_test::WarehouseOf(items)});

    // "All +10" stops at 99, also for counts that were above it; then one
    // count is typed.
    QByteArray counts;
    for (int k = 0; k < kConsumableCount; ++k)
        counts.append(
            static_cast<char>(std::min(items_test::ByteAt(slotFile, items_test::kConsumableOffset + k) + 10, 99)));
    counts[kTypedConsumable] = static_cast<char>(kTypedCount);
    fields.push_back({kSlotFile, "consumable counts", items_test::kConsumableOffset, counts});

    // "확인" in the catalogue writes every treasure flag as 0 or 1.
    const std::vector<int> codes = TreasureCodes();
    for (int row = 0; row < int(codes.size()); ++row) {
        const bool toggled = std::count(kToggledTreasureRows.begin(), kToggledTreasureRows.end(), row) > 0;
        const bool found = (items_test::ByteAt(commonFile, 3 + codes[row]) != 0) != toggled;
        fields.push_back({kCommonFile, "treasure flag of code " + std::to_string(codes[row]), 3 + codes[row],
                          Bytes({found ? 1 : 0})});
    }

    // The unit shown at opening (record 0) is stored by the click on the
    // edited unit's row, and the edited unit by "확인": both as the dialog
    // shows them, then the player's edits on top.
    BytePatches stores = PlainUnitStore(battleFile, 0);
    Merge(stores, PlainUnitStore(battleFile, kUnitRecord));
    for (const auto& [offset, value] : stores)
        fields.push_back({kBattleFile, "unit record stored as shown", offset, Bytes({value})});
    fields.push_back({kBattleFile, "unit record 3 HP", UnitOffset(kUnitRecord, uf::kHp), Int16Bytes(10)});
    fields.push_back(
        {kBattleFile, "unit record 3 attack level, raised", UnitOffset(kUnitRecord, uf::kAttackLevel), Bytes({7})});
    fields.push_back(
        {kBattleFile, "unit record 3 ailments, poison cleared", UnitOffset(kUnitRecord, uf::kStatus), Bytes({14})});
    return fields;
}

// The file as the sitting must leave it: the original with the fields' bytes.
inline QByteArray Expected(const QString& name, const QByteArray& original, const std::vector<FieldBytes>& fields)
{
    QByteArray bytes = original;
    for (const FieldBytes& field : fields) {
        if (field.file == name)
            bytes.replace(field.offset, field.bytes.size(), field.bytes);
    }
    return bytes;
}

// Whole files compared; on failure every differing offset (up to a dozen)
// with the field that covers it, or none: a byte no edit may touch.
inline ::testing::AssertionResult SameFile(const QString& name, const QByteArray& actual, const QByteArray& expected,
                                           const std::vector<FieldBytes>& fields)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << name.toStdString() << ": ";
    if (actual.size() != expected.size())
        return failure << actual.size() << " bytes instead of " << expected.size();
    int shown = 0;
    for (qsizetype at = 0; at < actual.size() && shown < 12; ++at) {
        if (actual[at] == expected[at])
            continue;
        std::string covering = "no field";
        for (const FieldBytes& field : fields) {
            if (field.file == name && at >= field.offset && at < field.offset + field.bytes.size())
                covering = field.field;
        }
        failure << "offset " << at << " (" << covering << ") holds " << items_test::ByteAt(actual, int(at))
                << " instead of " << items_test::ByteAt(expected, int(at)) << "; ";
        ++shown;
    }
    return failure;
}

// The fixture: a fresh demo folder and the real main window, driven through
// its widgets.
class SittingTest : public items_test::ItemsTest {
protected:
    // The files as the sitting must leave them, by name.
    std::map<QString, QByteArray> ExpectedFiles() const
    {
        const auto fields = Fields();
        std::map<QString, QByteArray> files;
        for (const QString& name : kSavedFiles)
            files[name] = Expected(name, FixtureBytes(name), fields);
        return files;
    }

    std::vector<FieldBytes> Fields() const
    {
        return SittingFields(FixtureBytes(kSlotFile), FixtureBytes(kBattleFile), FixtureBytes(kCommonFile));
    }

    // Everything the player does before saving. Call it wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    void PlaySitting()
    {
        OpenSlot(*m_frame, m_prompts, kSlot);
        ASSERT_TRUE(SlotLoaded);
        // The chooser had the keyboard; the player's next click brings the
        // main window back.
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
        ASSERT_NO_FATAL_FAILURE(EditFirstPage());
        ASSERT_NO_FATAL_FAILURE(EditWarehouse());
        ASSERT_NO_FATAL_FAILURE(EditConsumables());
        ASSERT_NO_FATAL_FAILURE(EditOfficer());
        ASSERT_NO_FATAL_FAILURE(EditBattle());
        ASSERT_NO_FATAL_FAILURE(TickTreasures());
    }

    // File > Save, as the player gives it: Ctrl+S in the main window, which
    // has the keyboard back once the last dialog has closed.
    void PressSave()
    {
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), m_frame.get());
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    }

    void ShowTab(int tab)
    {
        QTabBar* bar = Pages(*m_frame).tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(Pages(*m_frame).currentIndex(), tab);
    }

    template <class T> static T* Ctl(const QWidget* parent, int id)
    {
        T* control = FindControl<T>(parent, id);
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    static void Click(const QWidget* parent, int id) { ClickButton(Ctl<QAbstractButton>(parent, id)); }

    // A click on the check box at the left of a catalogue row.
    static void ClickCheckBox(CReportList* list, int row)
    {
        list->scrollToItem(list->topLevelItem(row));
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + margin + box / 2, cell.center().y()));
    }

    void EditFirstPage()
    {
        ShowTab(kFirstTab);
        QWidget* page = Pages(*m_frame).m_firstPage;
        TypeInto(Ctl<QLineEdit>(page, 1083), QStringLiteral("777777"));
        TypeInto(Ctl<QLineEdit>(page, 1084), QStringLiteral("73"));
    }

    void EditWarehouse()
    {
        ShowTab(kWarehouseTab);
        QWidget* page = Pages(*m_frame).m_warehousePage;
        CReportList* list = Ctl<CReportList>(page, 1005);
        m_prompts.OnNextModal([](QDialog& add) {
            PickEntry(Ctl<QComboBox>(&add, 1055), kAddedItem.Code);
            TypeInto(Ctl<QLineEdit>(&add, 1057), QString::number(kAddedItem.Level));
            TypeInto(Ctl<QLineEdit>(&add, 1121), QString::number(kAddedItem.Exp));
            Click(&add, 1056);
        });
        Click(page, 1006);
        m_prompts.OnNextModal([](QDialog& modify) {
            TypeInto(Ctl<QLineEdit>(&modify, 1061), QString::number(kModifiedItem.Level));
            TypeInto(Ctl<QLineEdit>(&modify, 1122), QString::number(kModifiedItem.Exp));
            Click(&modify, 1063);
        });
        DoubleClickRow(list, kModifiedRow);
        QHeaderView* header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        ClickRow(list, kDeletedRows[0]);
        ClickRow(list, kDeletedRows[1], Qt::ControlModifier);
        ASSERT_EQ(list->SelectedRows(), QList<int>(kDeletedRows.begin(), kDeletedRows.end()));
        QTest::keyClick(list, Qt::Key_Delete);
    }

    void EditConsumables()
    {
        ShowTab(kConsumablesTab);
        QWidget* page = Pages(*m_frame).m_consumablesPage;
        Click(page, 1094);   // All +10
        m_prompts.OnNextModal([](QDialog& prompt) {
            TypeInto(Ctl<QLineEdit>(&prompt, 1071), QString::number(kTypedCount));
            Click(&prompt, 1008);
        });
        ClickRow(Ctl<CReportList>(page, 1007), kTypedConsumable);
    }

    void EditOfficer()
    {
        ShowTab(kOfficerTab);
        QWidget* page = Pages(*m_frame).m_officerPage;
        for (int step = 0; step < kOfficer + 1; ++step)
            Click(page, 1003);   // 다음장수>
        Click(page, 11031);      // <이전장수
        ASSERT_EQ(Ctl<CDropList>(page, 1027)->Selection(), kOfficer);
        TypeInto(Ctl<QLineEdit>(page, 11001), QStringLiteral("45"));
        TypeInto(Ctl<QLineEdit>(page, 11004), QStringLiteral("180"));
        TypeInto(Ctl<QLineEdit>(page, 11009), QStringLiteral("90"));
        TypeInto(Ctl<QLineEdit>(page, 11002), QStringLiteral("321"));
        PickEntry(Ctl<CDropList>(page, 1028), 7);   // unit class
        PickEntry(Ctl<CDropList>(page, 1029), 5);   // weapon 강창
        TypeInto(Ctl<QLineEdit>(page, 11014), QStringLiteral("2"));
        TypeInto(Ctl<QLineEdit>(page, 11016), QStringLiteral("40"));
        PickEntry(Ctl<CDropList>(page, 1031), 0);   // accessory, code 53
    }

    void EditBattle()
    {
        ShowTab(kBattleTab);
        QWidget* page = Pages(*m_frame).m_battlePage;
        m_prompts.OnNextModal([](QDialog& units) {
            ClickRow(Ctl<CReportList>(&units, 1190), kUnitRecord);
            TypeInto(Ctl<QLineEdit>(&units, 1131), QStringLiteral("10"));
            Click(&units, 1506);   // attack: 증가
            Click(&units, 1165);   // 독: cleared
            Click(&units, 1);      // 확인
        });
        Click(page, 1125);   // 상세 편집
        TypeInto(Ctl<QLineEdit>(page, 1105), QStringLiteral("7"));
        PickEntry(Ctl<CDropList>(page, 1111), 2);
        PickEntry(Ctl<CDropList>(page, 1112), 5);
    }

    void TickTreasures()
    {
        ShowTab(kFirstTab);
        m_prompts.OnNextModal([](QDialog& catalogue) {
            CReportList* list = Ctl<CReportList>(&catalogue, 1184);
            for (int row : kToggledTreasureRows)
                ClickCheckBox(list, row);
            Click(&catalogue, 1193);   // 가상 엔딩
            Click(&catalogue, 1187);   // 확인
        });
        Click(Pages(*m_frame).m_firstPage, 1182);
    }
};

}   // namespace sitting
