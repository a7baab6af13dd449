#include "FileNames.h"
#include "Messages.h"

#include <gtest/gtest.h>

namespace {

// Every name comes back as the bytes it was, UTF-8 or not, and is printed
// with the bytes that are no UTF-8 escaped.
TEST(FileNames, BytesComeBackWholeAndPrintEscaped) {
    const struct {
        QByteArray bytes;
        const char* printed;
    } cases[] = {
        {"machine.json", "machine.json"},
        {"r\xC3\xA9sum\xC3\xA9.json", "r\xC3\xA9sum\xC3\xA9.json"}, // UTF-8
        {"m\xE9.json", "m\\xe9.json"},                              // Latin-1
        {"\xFF\xFE", "\\xff\\xfe"},                                 // no text at all
        {"a\xC3", "a\\xc3"},                                        // UTF-8 cut short
        {"\xED\xB3\xA9", "\\xed\\xb3\\xa9"},                        // a surrogate in UTF-8
        {"\xC0\xAF", "\\xc0\\xaf"},                                 // overlong
        {"\xF0\x9F\x98\x80\xE9", "\xF0\x9F\x98\x80\\xe9"},          // beside a pair
        {"dir/\x80\x81/f", "dir/\\x80\\x81/f"},
    };
    for (const auto& c : cases) {
        const QString name = FileNameOfBytes(c.bytes);
        EXPECT_EQ(BytesOfFileName(name), c.bytes) << c.bytes.toHex().toStdString();
        EXPECT_EQ(Printable(name).toStdString(), c.printed) << c.bytes.toHex().toStdString();
    }
}

} // namespace
