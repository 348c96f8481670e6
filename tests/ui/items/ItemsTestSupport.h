// The fixture of the item page tests: a fresh copy of the demo game folder,
// the real main window, a slot opened through the chooser, and the expected
// save files built from the fixture's bytes.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "items/ConsumablesPage.h"
#include "items/FirstPage.h"
#include "items/WarehousePage.h"
#include "model/ItemSlot.h"
#include "pages/IconLists.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace items_test {

// Where the item fields lie in a slot file.
inline constexpr int kMoneyOffset = 50;
inline constexpr int kShareOffset = 86;
inline constexpr int kWarehouseOffset = 87;
inline constexpr int kWarehouseBytes = 600;
inline constexpr int kConsumableOffset = 687;

inline QString SlotName(int slot)
{
    return QStringLiteral("SV0%1D.E5S").arg(slot);
}

inline int ByteAt(const QByteArray& bytes, int offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

inline void PutBytes(QByteArray& bytes, int offset, std::initializer_list<int> values)
{
    for (int value : values)
        bytes[offset++] = static_cast<char>(value);
}

inline void PutInt32(QByteArray& bytes, int offset, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    PutBytes(bytes, offset, {int(u & 0xFF), int(u >> 8 & 0xFF), int(u >> 16 & 0xFF), int(u >> 24)});
}

inline std::int32_t Int32At(const QByteArray& bytes, int offset)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(u);
}

// The warehouse bytes of these items packed from slot 0, the rest empty.
inline QByteArray WarehouseOf(const std::vector<ItemSlot>& items)
{
    QByteArray bytes(kWarehouseBytes, char(0xFF));
    int at = 0;
    for (const ItemSlot& item : items) {
        PutBytes(bytes, at, {item.Code, item.Level, item.Exp});
        at += 3;
    }
    return bytes;
}

// The items of a slot file's warehouse as the page lists them: slots whose
// code names an item, in slot order.
inline std::vector<ItemSlot> ListedItems(const QByteArray& file)
{
    std::vector<ItemSlot> items;
    for (int i = 0; i < 200; ++i) {
        const int at = kWarehouseOffset + 3 * i;
        if (ByteAt(file, at) < kItemCount)
            items.push_back({std::uint8_t(ByteAt(file, at)), std::uint8_t(ByteAt(file, at + 1)),
                             std::uint8_t(ByteAt(file, at + 2))});
    }
    return items;
}

inline void PutWarehouse(QByteArray& file, const std::vector<ItemSlot>& items)
{
    file.replace(kWarehouseOffset, kWarehouseBytes, WarehouseOf(items));
}

// Seven items for the warehouse tests, and the texts of their rows. Their
// names sort differently by CP949 bytes than by a locale's collation ("철 곤봉"
// with its blank), and their levels and experience repeat, with "MAX", "-"
// and "0" all reading 0.
inline const std::vector<ItemSlot> kSevenItems = {
    {40, 2, 50},      // 철갑옷
    {82, 255, 255},   // 옥새
    {11, 3, 255},     // 철 곤봉
    {20, 1, 0},       // "철보검 "
    {8, 3, 255},      // 철궁
    {53, 255, 255},   // 가죽방패
    {14, 2, 10},      // 철투석기
};
inline const QList<QStringList> kSevenRows = {
    {"철갑옷", "2", "50"}, {"옥새", "-", "-"},     {"철 곤봉", "3", "MAX"}, {"철보검 ", "1", "0"},
    {"철궁", "3", "MAX"},  {"가죽방패", "-", "-"}, {"철투석기", "2", "10"},
};

// The seven items at warehouse slots 0, 2, 4, 6, 8, 10 and 199 of a slot
// file's bytes, between them a code that names no item (slot 1) and an empty
// slot with leftover bytes (slot 3); every other slot empty.
inline void PlantSevenItems(QByteArray& file)
{
    file.replace(kWarehouseOffset, kWarehouseBytes, QByteArray(kWarehouseBytes, char(0xFF)));
    const int warehouseSlot[] = {0, 2, 4, 6, 8, 10, 199};
    for (int i = 0; i < 7; ++i) {
        const ItemSlot& item = kSevenItems[i];
        PutBytes(file, kWarehouseOffset + 3 * warehouseSlot[i], {item.Code, item.Level, item.Exp});
    }
    PutBytes(file, kWarehouseOffset + 3, {120, 1, 2});
    PutBytes(file, kWarehouseOffset + 9, {255, 7, 9});
}

class ItemsTest : public DemoFolderTest {
public:
    void SetUp() override
    {
        DemoFolderTest::SetUp();
        SortColumn = -1;
        SortDescending = true;
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
    }

    void TearDown() override
    {
        m_frame.reset();
        DemoFolderTest::TearDown();
    }

    // Opens the slot through the chooser and shows the tab.
    void Open(int slot, int tab = 0)
    {
        OpenSlot(*m_frame, m_prompts, slot);
        ASSERT_EQ(theSlotFile.GetSlotFilePath(), SlotName(slot).toStdString());
        Pages(*m_frame).setCurrentIndex(tab);
        // The chooser had the keyboard; the main window takes it back.
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
    }

    void Save() { m_frame->m_actSave->trigger(); }

    // Rewrites a file of the game folder before it is opened.
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Slot 0 with the seven items in its warehouse; returns the file's bytes.
    QByteArray PlantSevenItemsInSlot0()
    {
        QByteArray file = FixtureBytes(SlotName(0));
        PlantSevenItems(file);
        WriteFile(SlotName(0), file);
        return file;
    }

    QStringList RowOf(CReportList* list, int row)
    {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts.append(list->Text(row, column));
        return texts;
    }

    QList<QStringList> RowsOf(CReportList* list)
    {
        QList<QStringList> rows;
        for (int row = 0; row < list->RowCount(); ++row)
            rows.append(RowOf(list, row));
        return rows;
    }

    const CIconLists& Icons() { return m_frame->GetActiveView().m_icons; }

    CFirstPage& First() { return *Pages(*m_frame).m_firstPage; }
    CWarehousePage& Warehouse() { return *Pages(*m_frame).m_warehousePage; }
    CConsumablesPage& Consumables() { return *Pages(*m_frame).m_consumablesPage; }

    CReportList* WarehouseList() { return FindControl<CReportList>(&Warehouse(), 1005); }
    CReportList* ConsumableList() { return FindControl<CReportList>(&Consumables(), 1007); }

    // The slot file as a save right after the open writes it: money cut to
    // 0..999999, every consumable of 100 or more (as a byte) stored as 99,
    // the warehouse packed. Edits are patched on top of this.
    static QByteArray SavedUnchanged(QByteArray file)
    {
        PutInt32(file, kMoneyOffset, std::clamp(Int32At(file, kMoneyOffset), 0, 999999));
        for (int k = 0; k < 17; ++k) {
            if (ByteAt(file, kConsumableOffset + k) >= 100)
                PutBytes(file, kConsumableOffset + k, {99});
        }
        PutWarehouse(file, ListedItems(file));
        return file;
    }

    // The message boxes, sounds and dialogs from here on.
    PromptRecorder m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
};

// Whole files compared, with the first differing offset on failure.
inline ::testing::AssertionResult SameBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    auto result = ::testing::AssertionFailure();
    result << "sizes " << actual.size() << " and " << expected.size() << ", first difference at offset " << at;
    if (at < actual.size() && at < expected.size())
        result << ": " << ByteAt(actual, int(at)) << " instead of " << ByteAt(expected, int(at));
    return result;
}

}   // namespace items_test
