/*
 * Tests CNumericEdit on a shown window through real key clicks, clipboard pastes and setText
 * calls. The digit and length limits judge only what the user adds, while text set by the program
 * is kept whole. A table of TypingCase rows drives the typing checks. Each row sets the limits,
 * preloads text, may select all or press backspace, then types and compares the shown text. Other
 * tests watch the notified and textChanged signals and read Value(). The fixture adds a second
 * edit so the focus can move away and back.
 */
#include "widgets/NumericEdit.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

class NumericEditTest : public ::testing::Test {
protected:
    // Builds a shown, active window holding two edits; the second one is only a place to move the
    // focus to. The ASSERT ends the test early if the window cannot be shown and activated.
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new CNumericEdit(m_window.get());
        m_other = new CNumericEdit(m_window.get());
        layout->addWidget(m_edit);
        layout->addWidget(m_other);
        ASSERT_TRUE(ShowAndActivate(m_window.get()));
        m_edit->setFocus();
    }

    // The window owns both edits through Qt parenting, so the raw pointers stay valid only while
    // it lives.
    std::unique_ptr<QWidget> m_window;
    CNumericEdit* m_edit = nullptr;
    CNumericEdit* m_other = nullptr;
};

// One typing scenario. maxChars 0 means no length limit, as NoLimitTakesAnything and DigitsPass
// show. setByProgram goes in through setText, backspaces are pressed at the end of the text, and
// shown is the expected result.
struct TypingCase {
    const char* name;
    bool digitsOnly;
    int maxChars;
    const char* setByProgram;
    bool selectAll;
    int backspaces;
    const char* typed;
    const char* shown;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

class NumericEditTypingTest : public NumericEditTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumericEditTypingTest, LimitsRefuseOnlyWhatTheUserAdds)
{
    const TypingCase& c = GetParam();
    m_edit->SetDigitsOnly(c.digitsOnly);
    m_edit->SetMaxChars(c.maxChars);
    m_edit->setText(QString::fromUtf8(c.setByProgram));
    m_edit->setFocus();
    // Puts the cursor after the preloaded text, so backspaces and typing act at the end; false
    // means no selection is extended.
    m_edit->end(false);
    if (c.selectAll)
        QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < c.backspaces; ++i)
        QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTest::keyClicks(m_edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.shown));
}

// Example: NoGrowthBeyondLimit preloads "255" with a limit of 2; typing "1" would grow the text,
// so it is refused and "255" stays. In DeleteThenRetypeUpToLimit one backspace leaves "25", which
// is already at the limit, so "3" is refused too. The last argument names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericEditTypingTest,
    ::testing::Values(TypingCase{"DigitsPass", true, 0, "", false, 0, "0123456789", "0123456789"},
                      TypingCase{"LettersAndSignsRefused", true, 0, "", false, 0, "1a-2 +3.", "123"},
                      TypingCase{"NoLimitTakesAnything", false, 0, "", false, 0, "-MAX 1", "-MAX 1"},
                      TypingCase{"MaxCharsStopsTyping", true, 2, "", false, 0, "1234", "12"},
                      TypingCase{"MaxCharsOnPlainText", false, 3, "", false, 0, "abcdef", "abc"},
                      // A longer text set by the program stays, but takes no more characters.
                      TypingCase{"NoGrowthBeyondLimit", true, 2, "255", false, 0, "1", "255"},
                      TypingCase{"DeletingFromLongTextAllowed", true, 2, "12345", false, 2, "", "123"},
                      TypingCase{"ReplacingAllOfLongText", true, 2, "255", true, 0, "7", "7"},
                      TypingCase{"DeleteThenRetypeUpToLimit", true, 2, "255", false, 1, "3", "25"},
                      // Only the typed characters are judged, not what the program put there.
                      TypingCase{"DigitAfterProgramDash", true, 2, "-", false, 0, "5", "-5"},
                      TypingCase{"LetterAfterProgramDash", true, 0, "-", false, 0, "x", "-"},
                      TypingCase{"ReplaceDashByDigits", true, 2, "-", true, 0, "42", "42"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// setText bypasses both limits: with digits only and a limit of 2, texts of three or seven
// characters, a lone dash and letters all stay exactly as given.
TEST_F(NumericEditTest, ProgramTextIsNeverCutOrRefused)
{
    m_edit->SetDigitsOnly(true);
    m_edit->SetMaxChars(2);
    for (const QString& text : {QStringLiteral("255"), QStringLiteral("-"), QStringLiteral("1234567"),
                                QStringLiteral("MAX"), QStringLiteral("-56")}) {
        m_edit->setText(text);
        EXPECT_EQ(m_edit->text(), text);
    }
}

// The cases run in order on the same edit, each pasting at the end. "12a" holds a letter, so the
// whole paste is refused and the text stays empty. "12" then fits, "3" reaches the limit of 3, and
// "4" would make four characters, so it is refused.
TEST_F(NumericEditTest, PasteObeysTheLimits)
{
    m_edit->SetDigitsOnly(true);
    m_edit->SetMaxChars(3);
    struct {
        const char* clipboard;
        const char* shown;
    } cases[] = {{"12a", ""}, {"12", "12"}, {"3", "123"}, {"4", "123"}};
    for (const auto& c : cases) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        m_edit->end(false);
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.shown)) << "after pasting " << c.clipboard;
    }
}

// "99" is already at the limit of 2, so "1" and "2" are refused for length and "x" for being a
// letter.
TEST_F(NumericEditTest, TypingAfterARefusalIsStillChecked)
{
    // The refusal of one key must not let the next invalid key through.
    m_edit->SetDigitsOnly(true);
    m_edit->SetMaxChars(2);
    m_edit->setText(QStringLiteral("99"));
    m_edit->end(false);
    QTest::keyClicks(m_edit, QStringLiteral("1x2"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("99"));
}

// The counts build up across the steps: a setText and a typed key each give one change and one
// notice. SetText with the unchanged "105" still raises textChanged. Moving the focus away and
// back adds one notice each time without a change.
TEST_F(NumericEditTest, EveryChangeAndFocusMoveNotifies)
{
    QSignalSpy notices(m_edit, &CNumericEdit::notified);
    QSignalSpy changes(m_edit, &QLineEdit::textChanged);

    m_edit->setText(QStringLiteral("10"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(notices.count(), 1);

    QTest::keyClicks(m_edit, QStringLiteral("5"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(notices.count(), 2);

    // SetText notifies also when the text stays the same.
    m_edit->SetText(QStringLiteral("105"));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("105"));
    EXPECT_EQ(notices.count(), 3);

    m_other->setFocus();
    EXPECT_EQ(notices.count(), 4) << "losing the focus";
    m_edit->setFocus();
    EXPECT_EQ(notices.count(), 5) << "gaining the focus";
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(NumericEditTest, RefusedKeyRaisesNoNotice)
{
    m_edit->SetDigitsOnly(true);
    m_edit->setText(QStringLiteral("1"));
    // The spy is created after setText, so only the refused key could count.
    QSignalSpy notices(m_edit, &CNumericEdit::notified);
    QTest::keyClicks(m_edit, QStringLiteral("x"));
    EXPECT_EQ(notices.count(), 0);
}

// Value reads an optional sign and the leading digits, skipping leading spaces, so " 7x" gives 7.
// It returns 0 when there are no digits, as for a lone dash, and a number beyond int saturates at
// 2147483647.
TEST_F(NumericEditTest, ValueReadsTheTextAsADecimal)
{
    struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {" 7x", 7}, {"-", 0}, {"-56", -56}, {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        m_edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(m_edit->Value(), c.value) << c.text;
    }
}

}   // namespace
