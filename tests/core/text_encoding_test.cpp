/*
 * Checks that decodeLine reads a line as UTF-8 when it is valid and otherwise as Windows-1252, and
 * that splitLines cuts bytes into lines at CR LF, LF or a lone CR.
 */
#include "core/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf8AndWindows1252Lines) {
    EXPECT_EQ(decodeLine("plain"), QStringLiteral("plain"));
    EXPECT_EQ(decodeLine("caf\xc3\xa9"), QStringLiteral(u"café"));
    EXPECT_EQ(decodeLine("caf\xe9 \x80 \x96"), QStringLiteral(u"café € –"));
    // A line that starts with U+FEFF keeps it.
    EXPECT_EQ(decodeLine("\xEF\xBB\xBF"
                         "caf\xc3\xa9"),
              QStringLiteral(u"\uFEFFcafé"));
}

TEST(TextEncoding, SplitsAtEveryKindOfLineEnd) {
    const auto lines = splitLines("a\r\nb\nc\rd\r\n\r\ne");
    std::vector<QByteArray> got;
    for (auto l : lines)
        got.push_back(l.toByteArray());
    EXPECT_EQ(got, (std::vector<QByteArray>{"a", "b", "c", "d", "", "e"}));
    EXPECT_TRUE(splitLines("").empty());
    // A final line end closes the last line rather than starting an empty one after it.
    EXPECT_EQ(splitLines("x\r\n").size(), 1u);
}
