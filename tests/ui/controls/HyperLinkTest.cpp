#include "widgets/HyperLink.h"
#include "ui/UiTestSupport.h"
#include "widgets/DialogTemplate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// A fixed background colour lets the drawing test compare a corner pixel of the link exactly.
const QColor kDialogColour(235, 235, 235);

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog = std::make_unique<QWidget>();
        m_dialog->resize(300, 150);
        QPalette colours = m_dialog->palette();
        colours.setColor(QPalette::Window, kDialogColour);
        m_dialog->setPalette(colours);
        m_dialog->setAutoFillBackground(true);
        m_static = new QLabel(QStringLiteral("quendrel.example"), m_dialog.get());
        // This is the id that AttachToStatic(1119, ...) is expected to find.
        m_static->setProperty("controlId", 1119);
        m_static->setGeometry(21, 73, 204, 20);
        ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
    }

    std::unique_ptr<QWidget> m_dialog;
    QLabel* m_static = nullptr;
    // Declared after m_dialog, so it is destroyed first. Once attached it is a child of the
    // dialog, and a QWidget leaves its parent on destruction, so the dialog never deletes this
    // non-heap member.
    CHyperLink m_link;   // a member of its dialog, as the about box keeps it
};

TEST_F(HyperLinkTest, TakesThePlaceOfTheStatic)
{
    ASSERT_TRUE(m_link.AttachToStatic(1119, m_dialog.get()));
    EXPECT_EQ(m_link.geometry(), QRect(21, 73, 204, 20));
    EXPECT_EQ(m_link.parentWidget(), m_dialog.get());
    EXPECT_TRUE(m_link.isVisible());
    EXPECT_EQ(m_link.Url(), QStringLiteral("quendrel.example"));
    EXPECT_EQ(FindControl<QLabel>(m_dialog.get(), 1119), nullptr) << "the static is gone";
    EXPECT_EQ(FindControl<QWidget>(m_dialog.get(), 1119), &m_link) << "the link carries the static's id";
    EXPECT_EQ(m_link.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HyperLinkTest, StaticInsideAFrameIsPlacedInDialogCoordinates)
{
    auto* frame = new QWidget(m_dialog.get());
    frame->setGeometry(5, 6, 200, 100);
    auto* inner = new QLabel(QStringLiteral("inner.example"), frame);
    inner->setProperty("controlId", 77);
    inner->setGeometry(10, 20, 90, 12);
    ASSERT_TRUE(m_link.AttachToStatic(77, m_dialog.get()));
    // The frame at (5, 6) plus the label at (10, 20) gives (15, 26), and the size of 90 by 12 is
    // kept.
    EXPECT_EQ(m_link.geometry(), QRect(15, 26, 90, 12));
}

TEST_F(HyperLinkTest, MissingStaticLeavesNoLinkUnlessOneExists)
{
    // An unknown id fails and leaves the link hidden, with no widget taking any place.
    EXPECT_FALSE(m_link.AttachToStatic(4242, m_dialog.get()));
    EXPECT_FALSE(m_link.isVisible());
    ASSERT_TRUE(m_link.AttachToStatic(1119, m_dialog.get()));
    EXPECT_TRUE(m_link.AttachToStatic(1119, m_dialog.get())) << "attached before, static already gone";
}

TEST_F(HyperLinkTest, ClickOpensTheAddressAndBeepsOnlyOnFailure)
{
    ASSERT_TRUE(m_link.AttachToStatic(1119, m_dialog.get()));
    struct {
        bool opens;
        QStringList log;
    } cases[] = {{true, {"url http://quendrel.example"}}, {false, {"url http://quendrel.example", "beep"}}};
    for (const auto& c : cases) {
        // A new recorder per case keeps the two cases' logs apart.
        PromptRecorder prompts;
        prompts.SetOpenResult(c.opens);
        // The point (5, 5) lies inside the 204 by 20 link.
        QTest::mouseClick(&m_link, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&m_link, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseClick(m_dialog.get(), Qt::LeftButton, {}, QPoint(10, 130));   // outside the link
        EXPECT_EQ(prompts.Log(), c.log);
    }
}

TEST_F(HyperLinkTest, DrawsBlueUnderlinedArialOverTheDialog)
{
    const QFont font = CHyperLink::LinkFont();
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.families().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(font.weight(), QFont::Normal);

    ASSERT_TRUE(m_link.AttachToStatic(1119, m_dialog.get()));
    const QImage shot = m_dialog->grab(m_link.geometry()).toImage();
    int blue = 0;
    int underlineRow = -1;
    for (int y = 0; y < shot.height(); ++y) {
        int rowBlue = 0;
        for (int x = 0; x < shot.width(); ++x)
            rowBlue += QColor(shot.pixel(x, y)) == CHyperLink::LinkColor();
        blue += rowBlue;
        // A row with more than 60 matching pixels is taken as the underline, and the last such row
        // is kept.
        if (rowBlue > 60)
            underlineRow = y;
    }
    EXPECT_GT(blue, 60) << "text in RGB(0, 0, 200)";
    EXPECT_GE(underlineRow, 8) << "a solid line under the text";
    // The bottom-right corner lies past the text, so it must show the dialog colour rather than a
    // background the link fills itself.
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() - 1)), kDialogColour)
        << "the dialog shows through beside the text";
}

}   // namespace
