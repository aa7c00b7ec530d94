// SPDX-License-Identifier: AGPL-3.0-or-later
// The interface language table: its parsing, and the table the program
// carries.
#include "app/common/multilang.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(Parse_MultiLang, three_pieces_and_a_number)
{
    const std::string text =
        "\xEF\xBB\xBF"                          // a byte order mark before line 1
        "0001 :: Fill 객체 포함 :: Include Fill Object\r\n"
        "0002::a::b::c\r\n"                     // four pieces
        "0003::only two\r\n"
        "x4::k::e\r\n"                          // no number
        "\r\n"
        "0018::커브 분해 해상도:           mm::Curve Resolution :          mm\n"
        "22::k::e";                              // last line without a line end
    const auto lines = Parse_MultiLang(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].No, 1);
    EXPECT_EQ(lines[0].Korean, "Fill 객체 포함");
    EXPECT_EQ(lines[0].English, "Include Fill Object");
    // A single ":" belongs to the text; inner blanks stay.
    EXPECT_EQ(lines[1].No, 18);
    EXPECT_EQ(lines[1].Korean, "커브 분해 해상도:           mm");
    EXPECT_EQ(lines[1].English, "Curve Resolution :          mm");
    EXPECT_EQ(lines[2].No, 22);
}

TEST(Lang_Control_Name, numbers_with_and_without_control)
{
    EXPECT_EQ(Lang_Control_Name(1), "CB_Load_Inc_FillObj");
    EXPECT_EQ(Lang_Control_Name(12), "Lbl_Angle_Warnning");
    EXPECT_EQ(Lang_Control_Name(21), "CB_Load_PDF_Source");
    EXPECT_EQ(Lang_Control_Name(22), "");
    EXPECT_EQ(Lang_Control_Name(0), "");
}

TEST(MultiLang_Resource, carries_the_whole_table)
{
    QFile res(":/MULTILANG");
    ASSERT_TRUE(res.open(QIODevice::ReadOnly));
    const QByteArray bytes = res.readAll();
    // Every line ends with CR LF, the last one too.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    const auto lines = Parse_MultiLang(bytes.toStdString());
    // The 22 captions, then the messages from 1001 on, each in both
    // languages.
    ASSERT_GT(lines.size(), 22u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].No, i < 22 ? int(i) + 1 : int(i) - 22 + 1001);
        EXPECT_FALSE(lines[i].Korean.empty());
        EXPECT_FALSE(lines[i].English.empty());
    }
    EXPECT_EQ(lines[3].Korean, "(둘레  :           mm)");
    EXPECT_EQ(lines[3].English, "(Length :         mm)");
    EXPECT_EQ(lines[21].English, "Rotate 180deg");
}

TEST(Lang_Text, messages_by_their_english_text)
{
    const std::vector<TLang_Line> table{{3, "작은", "Nothing to cut"}, {1001, "자를 것이 없습니다", "Nothing to cut"},
                                        {1002, "%1 페이지", "Page %1"}};
    const struct {
        const char* English;
        bool In_English;
        const char* Shown;
    } cases[] = {
        {"Nothing to cut", true, "Nothing to cut"},
        // A caption's line (below 1001) is no message.
        {"Nothing to cut", false, "자를 것이 없습니다"},
        {"Page %1", false, "%1 페이지"},
        // A text the table lacks shows in English rather than not at all.
        {"Not in the table", false, "Not in the table"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lang_Text(table, c.English, c.In_English), c.Shown) << c.English;
}

}  // namespace
