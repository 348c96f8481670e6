// The compiled-in pictures, icons and sounds: every id the editor loads is
// present under its path, with the size and format the icon lists and the
// sound player rely on.

#include "TalvenorResources.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
constexpr QRgb Key = 0xFFF700FFu;   // RGB(247, 0, 255), keyed out by the icon lists

class ResourcesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InitTalvenorResources(); }

    static QImage Load(const QString& path)
    {
        QImage image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        return image;
    }
};

TEST_F(ResourcesTest, KeyedIconsHaveTheirSizeAKeyedBackgroundAndADrawing)
{
    struct SRange {
        int first;
        int count;
        int size;
    };
    for (const SRange r : {SRange{300, 87, 16}, SRange{400, 87, 32}, SRange{500, 17, 16}, SRange{520, 17, 32}}) {
        for (int id = r.first; id < r.first + r.count; ++id) {
            SCOPED_TRACE(id);
            const QImage image = Load(QStringLiteral(":/bitmaps/%1.png").arg(id));
            ASSERT_EQ(image.size(), QSize(r.size, r.size));
            int keyed = 0;
            for (int y = 0; y < r.size; ++y)
                for (int x = 0; x < r.size; ++x) {
                    const QRgb p = image.pixel(x, y);
                    ASSERT_EQ(qAlpha(p), 255) << "transparency must come from the key colour alone";
                    keyed += p == Key;
                }
            EXPECT_EQ(image.pixel(0, 0), Key);
            EXPECT_GT(keyed, r.size * r.size / 8);
            EXPECT_LT(keyed, r.size * r.size * 7 / 8);
        }
    }
}

TEST_F(ResourcesTest, IconsOfOneListAreAllDifferent)
{
    for (const auto& [first, count] :
         {std::pair{300, 87}, std::pair{400, 87}, std::pair{500, 17}, std::pair{520, 17}}) {
        QSet<QByteArray> seen;
        for (int id = first; id < first + count; ++id) {
            const QImage image = Load(QStringLiteral(":/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
            const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
            EXPECT_FALSE(seen.contains(bits)) << "bitmap " << id << " repeats an earlier one";
            seen.insert(bits);
        }
    }
}

TEST_F(ResourcesTest, TitlePictureIs343By264InAtMost256Colours)
{
    const QImage image = Load(":/bitmaps/157.png");
    ASSERT_EQ(image.size(), QSize(343, 264));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 256);
}

TEST_F(ResourcesTest, WindowIconsAreTransparentAroundTheDrawing)
{
    for (const auto& [path, size] : {std::pair{":/icons/133.png", 32}, std::pair{":/icons/133-16.png", 16},
                                     std::pair{":/icons/133-48.png", 48}, std::pair{":/icons/141.png", 32}}) {
        SCOPED_TRACE(path);
        const QImage image = Load(path);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

// The start picture and the icon lists are decoded at every start; as
// true-colour PNGs they took several times as long (the start picture alone
// 8 of the editor's 100 million start-up instructions).
TEST_F(ResourcesTest, BitmapsAreStoredWithAPalette)
{
    QDirIterator bitmaps(QStringLiteral(":/bitmaps"));
    int seen = 0;
    while (bitmaps.hasNext()) {
        const QString path = bitmaps.next();
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QImageReader(path).imageFormat(), QImage::Format_Indexed8);
        ++seen;
    }
    EXPECT_EQ(seen, 1 + 2 * 87 + 2 * 17);
}

TEST_F(ResourcesTest, SoundCuesAreShortMono16BitPcm)
{
    for (const int id : {158, 159, 161, 162}) {
        SCOPED_TRACE(id);
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray wav = file.readAll();
        ASSERT_GE(wav.size(), 44);
        const auto u16 = [&wav](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&wav](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(u32(4), quint32(wav.size() - 8));
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1) << "PCM";
        EXPECT_EQ(u16(22), 1) << "mono";
        const quint32 rate = u32(24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(u16(34), 16);
        EXPECT_EQ(wav.mid(36, 4), "data");
        const quint32 bytes = u32(40);
        EXPECT_EQ(bytes, quint32(wav.size() - 44));
        const double seconds = double(bytes) / 2 / rate;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.4);
    }
}
}   // namespace
