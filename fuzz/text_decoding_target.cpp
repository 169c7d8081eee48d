// Text decoding: valid UTF-8 decodes exactly, anything else as
// Windows-1252, and the line splitter covers its input.

#include "core/text_encoding.h"
#include "fuzz_check.h"

#include <optional>

namespace {

// UTF-8 as the standard defines it: no overlong forms, no surrogates,
// nothing beyond U+10FFFF. Decoded here by hand, apart from Qt's decoder.
std::optional<QString> strictUtf8(QByteArrayView bytes) {
    QString out;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b < 0x80) {
            length = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            cp = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            cp = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            cp = b & 0x07;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > n)
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        // By code unit: QString::fromUcs4 would drop a byte-order mark.
        if (cp < 0x10000) {
            out += QChar(static_cast<char16_t>(cp));
        } else {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        }
        i += length;
    }
    return out;
}

// Windows-1252: Latin-1 but for 0x80..0x9F; its five unassigned bytes
// stand for the C1 control characters of the same number.
char16_t windows1252(unsigned char b) {
    switch (b) {
    case 0x80:
        return 0x20AC;
    case 0x82:
        return 0x201A;
    case 0x83:
        return 0x0192;
    case 0x84:
        return 0x201E;
    case 0x85:
        return 0x2026;
    case 0x86:
        return 0x2020;
    case 0x87:
        return 0x2021;
    case 0x88:
        return 0x02C6;
    case 0x89:
        return 0x2030;
    case 0x8A:
        return 0x0160;
    case 0x8B:
        return 0x2039;
    case 0x8C:
        return 0x0152;
    case 0x8E:
        return 0x017D;
    case 0x91:
        return 0x2018;
    case 0x92:
        return 0x2019;
    case 0x93:
        return 0x201C;
    case 0x94:
        return 0x201D;
    case 0x95:
        return 0x2022;
    case 0x96:
        return 0x2013;
    case 0x97:
        return 0x2014;
    case 0x98:
        return 0x02DC;
    case 0x99:
        return 0x2122;
    case 0x9A:
        return 0x0161;
    case 0x9B:
        return 0x203A;
    case 0x9C:
        return 0x0153;
    case 0x9E:
        return 0x017E;
    case 0x9F:
        return 0x0178;
    default:
        return b;
    }
}

void checkDecoding(QByteArrayView bytes) {
    const QString decoded = decodeLine(bytes);
    if (const auto utf8 = strictUtf8(bytes)) {
        FUZZ_CHECK(decoded == *utf8,
                   "valid UTF-8 decodes as " + shown(decoded) + ", expected " + shown(*utf8));
        return;
    }
    QString expected(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        expected[i] = QChar(windows1252(static_cast<unsigned char>(bytes[i])));
    FUZZ_CHECK(decoded == expected, "invalid UTF-8 decodes as " + shown(decoded) +
                                        ", expected Windows-1252 " + shown(expected));
}

// The lines lie end to end over the input, each followed by one line end
// (CR LF, LF or a lone CR) and none holding one; only the last line may
// lack its end, and a final line end starts no line.
void checkLines(QByteArrayView bytes) {
    const auto lines = splitLines(bytes);
    qsizetype at = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const QByteArrayView line = lines[k];
        const std::string where = "line " + std::to_string(k) + " at byte " + std::to_string(at);
        FUZZ_CHECK(line.data() == bytes.data() + at,
                   where + " does not start where the last ended");
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'), where + " holds a line end");
        at += line.size();
        if (at == bytes.size()) {
            FUZZ_CHECK(k + 1 == lines.size(), where + " ends the input but more lines follow");
            break;
        }
        FUZZ_CHECK(bytes[at] == '\r' || bytes[at] == '\n', where + " ends before no line end");
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            at += 2;
        else
            ++at; // LF or a lone CR: the only bytes a line can end before
        FUZZ_CHECK(k + 1 < lines.size() || at == bytes.size(),
                   where + ": text after the last line end is no line");
    }
    FUZZ_CHECK(at == bytes.size(), "the lines cover " + std::to_string(at) + " of " +
                                       std::to_string(bytes.size()) + " bytes");
    FUZZ_CHECK(!bytes.isEmpty() || lines.empty(), "an empty input gives a line");
}

} // namespace

void fuzzTextDecoding(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkDecoding(bytes);
    checkLines(bytes);
    // Each line as the files decode it.
    for (const QByteArrayView line : splitLines(bytes))
        checkDecoding(line);
}
