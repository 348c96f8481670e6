// The four icon lists of the main view: every picture at its index, with the
// key colour RGB(247, 0, 255) fully transparent and every other pixel as
// drawn, whether the lists were decoded on the worker thread or not.
#include <gtest/gtest.h>

#include <QImage>

#include "model/ItemSlot.h"
#include "model/SaveFile.h"
#include "pages/IconLists.h"
#include "shell/MainFrame.h"
#include "shell/TalvenorView.h"

namespace {

constexpr QRgb kKey = 0xFFF700FFu;

struct ListCase {
    const char* name;
    QList<QPixmap> CIconLists::*list;
    int firstId;
    int count;
    int side;
};
const ListCase kLists[] = {{"item small", &CIconLists::m_imgItemSmall, 300, kItemCount, 16},
                           {"item large", &CIconLists::m_imgItemLarge, 400, kItemCount, 32},
                           {"consumable small", &CIconLists::m_imgConsumableSmall, 500, kConsumableCount, 16},
                           {"consumable large", &CIconLists::m_imgConsumableLarge, 520, kConsumableCount, 32}};

// Compares each list with the resource pictures pixel by pixel; counts the
// keyed-out pixels so that a test cannot pass on pictures without any.
void ExpectKeyedPictures(const CIconLists& icons, int& keyedPixels)
{
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        const QList<QPixmap>& list = icons.*c.list;
        ASSERT_EQ(list.size(), c.count);
        for (int k = 0; k < c.count; ++k) {
            const QImage drawn =
                QImage(QStringLiteral(":/bitmaps/%1.png").arg(c.firstId + k)).convertToFormat(QImage::Format_ARGB32);
            const QImage shown = list[k].toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(shown.size(), QSize(c.side, c.side)) << "picture " << k;
            int wrong = 0;
            for (int y = 0; y < c.side; ++y) {
                for (int x = 0; x < c.side; ++x) {
                    const QRgb source = drawn.pixel(x, y);
                    const bool keyed = source == kKey;
                    keyedPixels += keyed;
                    wrong += keyed ? qAlpha(shown.pixel(x, y)) != 0 : shown.pixel(x, y) != source;
                }
            }
            EXPECT_EQ(wrong, 0) << "picture " << k << " (resource " << c.firstId + k << ")";
        }
    }
}

TEST(IconListsTest, TheMainViewHoldsEveryPictureKeyedOutWhenItIsBuilt)
{
    CMainFrame frame;
    int keyed = 0;
    ExpectKeyedPictures(frame.GetActiveView().m_icons, keyed);
    EXPECT_GT(keyed, 0);
}

TEST(IconListsTest, LoadingWithoutTheWorkerGivesTheSamePictures)
{
    CIconLists direct;
    direct.Load();
    int keyed = 0;
    ExpectKeyedPictures(direct, keyed);
    EXPECT_GT(keyed, 0);

    // A second load replaces the lists instead of adding to them.
    direct.StartLoading();
    direct.Load();
    EXPECT_EQ(direct.m_imgItemSmall.size(), kItemCount);
    EXPECT_EQ(direct.m_imgConsumableLarge.size(), kConsumableCount);
}

TEST(IconListsTest, AMissingBitmapGivesANullPicture)
{
    EXPECT_TRUE(LoadKeyedBitmap(399).isNull());
    EXPECT_FALSE(LoadKeyedBitmap(157).isNull());
}

}   // namespace
