// Qt's own texts in Korean once the translation is loaded: the standard
// buttons of a message box and the buttons of Qt's folder dialog.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "widgets/QtTranslation.h"

namespace {

// Loaded for one test: deleting the translator takes it off the application,
// so the other tests see Qt as it is without it.
class QtTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_translator.reset(LoadQtKoreanTranslation(*qApp));
        ASSERT_NE(m_translator, nullptr) << "qtbase_ko.qm neither built in nor installed";
    }

    std::unique_ptr<QTranslator> m_translator;
};

TEST_F(QtTranslationTest, MessageBoxButtonsReadKorean)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Talvenor"), QStringLiteral("저장되었습니다."),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("확인"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("취소"));
    // The editor's own texts stay as they are.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Talvenor"));
    EXPECT_EQ(box.text(), QStringLiteral("저장되었습니다."));
}

TEST_F(QtTranslationTest, FolderDialogReadsKorean)
{
    QFileDialog dialog(nullptr, QStringLiteral("Velmora 게임 폴더를 선택하세요"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (QAbstractButton* button : buttons->buttons())
        texts << button->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("취소"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("선택(&C)"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Velmora 게임 폴더를 선택하세요"));
}

TEST(QtWithoutTranslationTest, MessageBoxButtonsStayEnglish)
{
    // What the tests above tell apart: without the translation Qt's buttons
    // are English.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Talvenor"), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}   // namespace
