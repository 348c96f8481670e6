// A player's session from File > Open to File > Save across the item pages
// and the treasure catalogue: on disk exactly the bytes the edits stand for
// change, in the slot file and the common file, and no other file.
#include <QDir>

#include "model/NameTables.h"
#include "ui/items/ItemsTestSupport.h"
#include "widgets/NiceSliderCtrl.h"

namespace {

using namespace items_test;

using PlayerSessionTest = ItemsTest;

TEST_F(PlayerSessionTest, EditsOnEveryItemPageReachTheDiskAndNothingElse)
{
    const QStringList others = QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files);
    Open(3, 0);   // battle over, share 100

    // First page: money typed, the share dragged to 0 on the slider.
    TypeInto(FindControl<QLineEdit>(&First(), 1083), QStringLiteral("424242"));
    auto* slider = FindControl<CNiceSliderCtrl>(&First(), 1082);
    QTest::mouseClick(FindControl<QLineEdit>(&First(), 1084), Qt::LeftButton);
    const QRect channel = slider->ChannelRect();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(channel.left(), channel.center().y()));
    QCoreApplication::processEvents();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(channel.left(), channel.center().y()));
    QCoreApplication::processEvents();
    ASSERT_EQ(FindControl<QLineEdit>(&First(), 1085)->text(), QStringLiteral("100"));

    // Treasure catalogue: everything found, the middle ending seen too.
    m_prompts.OnNextModal([](QDialog& dialog) {
        ClickButton(FindControl<QAbstractButton>(&dialog, 1189));
        ClickButton(FindControl<QAbstractButton>(&dialog, 1192));
        ClickButton(FindControl<QAbstractButton>(&dialog, 1187));
    });
    ClickButton(FindControl<QAbstractButton>(&First(), 1182));

    // Warehouse: the second row deleted, a 학창 added at level 5.
    Pages(*m_frame).setCurrentIndex(1);
    ClickRow(WarehouseList(), 1);
    QTest::keyClick(WarehouseList(), Qt::Key_Delete);
    m_prompts.OnNextModal([](QDialog& dialog) {
        PickEntry(FindControl<QComboBox>(&dialog, 1055), 50);
        TypeInto(FindControl<QLineEdit>(&dialog, 1057), QStringLiteral("5"));
        TypeInto(FindControl<QLineEdit>(&dialog, 1121), QStringLiteral("33"));
        ClickButton(FindControl<QAbstractButton>(&dialog, 1056));
    });
    ClickButton(FindControl<QAbstractButton>(&Warehouse(), 1006));

    // Consumables: all up by ten, then the first set to 99 through the prompt.
    Pages(*m_frame).setCurrentIndex(2);
    ClickButton(FindControl<QAbstractButton>(&Consumables(), 1094));
    m_prompts.OnNextModal([](QDialog& dialog) {
        ClickButton(FindControl<QAbstractButton>(&dialog, 1073));
        ClickButton(FindControl<QAbstractButton>(&dialog, 1008));
    });
    ClickRow(ConsumableList(), 0);

    // Until Save, the pages hold the edits and the slot in memory is as loaded.
    const QByteArray fixture = FixtureBytes(SlotName(3));
    EXPECT_EQ(theSlotFile.GetMoney(), Int32At(fixture, kMoneyOffset));
    EXPECT_EQ(theSlotFile.GetHistoricalPercent(), 100);
    EXPECT_EQ(theSlotFile.GetConsumableCount(0), static_cast<signed char>(fixture[kConsumableOffset]));
    EXPECT_EQ(theSlotFile.GetWarehouseSlot(1).Code, ByteAt(fixture, kWarehouseOffset + 3));
    EXPECT_EQ(DiskBytes(SlotName(3)), fixture);

    Save();
    EXPECT_EQ(m_prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));

    QByteArray slot = fixture;
    PutInt32(slot, kMoneyOffset, 424242);
    PutBytes(slot, kShareOffset, {0});
    std::vector<ItemSlot> items = ListedItems(fixture);
    items.erase(items.begin() + 1);
    items.push_back({50, 5, 33});
    PutWarehouse(slot, items);
    for (int k = 0; k < 17; ++k)
        PutBytes(slot, kConsumableOffset + k, {std::min(ByteAt(fixture, kConsumableOffset + k) + 10, 99)});
    PutBytes(slot, kConsumableOffset, {99});
    EXPECT_TRUE(SameBytes(DiskBytes(SlotName(3)), slot));

    QByteArray common = FixtureBytes(QStringLiteral("SVCMN.E5S"));
    PutBytes(common, 0, {1, 1, 0});
    for (int code = 0; code < kItemCount; ++code) {
        if (IsTreasure(code))
            PutBytes(common, 3 + code, {1});
    }
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SVCMN.E5S")), common));

    for (const QString& name : others) {
        if (name != SlotName(3) && name != QStringLiteral("SVCMN.E5S")) {
            EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString();
        }
    }
}

TEST_F(PlayerSessionTest, ASecondSaveWithoutEditsWritesTheSameBytes)
{
    Open(0, 1);
    ClickRow(WarehouseList(), 0);
    QTest::keyClick(WarehouseList(), Qt::Key_Delete);
    Save();
    const QByteArray first = DiskBytes(SlotName(0));
    Save();
    EXPECT_EQ(DiskBytes(SlotName(0)), first);

    // Opening the saved slot again shows what was saved.
    Open(0, 1);
    std::vector<ItemSlot> items = ListedItems(FixtureBytes(SlotName(0)));
    items.erase(items.begin());
    EXPECT_EQ(WarehouseList()->RowCount(), int(items.size()));
    EXPECT_EQ(ListedItems(DiskBytes(SlotName(0))), items);
    EXPECT_EQ(WarehouseList()->Text(0, 0), QStringLiteral("청룡언월도"));
}

}   // namespace
