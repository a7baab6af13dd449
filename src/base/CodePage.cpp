/*
 * Converts text between Windows-1252, UTF-8 and code points with iconv. One class owns the iconv
 * descriptor and does each conversion. The two lookup tables are built with it, one byte at a
 * time, on first use and then kept for the life of the process. Driver strings are first tested as
 * UTF-8 and go through the table only when that test fails.
 */
#include "CodePage.h"

#include "Messages.h"

#include <QByteArrayView>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace CodePage {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor never
        // runs, so iconv_close is not called on that value.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Failure("CodePage", "iconv cannot convert from %1 to %2", from, to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; returns false if any of it cannot be converted.
    bool Convert(std::string_view input, std::string& output) {
        // Puts the descriptor back in its initial state, since the table builders reuse one
        // converter for 256 calls, some of which fail.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> in(input.begin(), input.end());
        // Four bytes per input byte is enough for UTF-32; the euro sign, one byte here, takes
        // three in UTF-8.
        output.assign(input.size() * 4 + 4, '\0');
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = output.data();
        size_t outLeft = output.size();
        const bool ok = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
        // Drops the unused tail. After a failure, output still holds what was converted before the
        // bad byte.
        output.resize(output.size() - outLeft);
        return ok && inLeft == 0;
    }

  private:
    iconv_t cd_;
};

std::array<char32_t, 256> BuildCodePointTable() {
    std::array<char32_t, 256> table{};
    // Naming the byte order keeps iconv from writing a byte order mark, so each code gives exactly
    // four bytes.
    Converter toUtf32("UTF-32LE", "WINDOWS-1252");
    std::string utf32;
    for (unsigned code = 0; code < table.size(); ++code) {
        const char byte = static_cast<char>(code);
        if (!toUtf32.Convert(std::string_view(&byte, 1), utf32) || utf32.size() != 4)
            continue;
        const auto unit = [&](int i) {
            return static_cast<char32_t>(static_cast<unsigned char>(utf32[i]));
        };
        // Code 0x80 arrives as AC 20 00 00 and becomes 0x20AC, whatever the machine's byte order.
        table[code] = unit(0) | unit(1) << 8 | unit(2) << 16 | unit(3) << 24;
    }
    return table;
}

std::array<std::string, 256> BuildUtf8Table() {
    std::array<std::string, 256> table;
    Converter toUtf8("UTF-8", "WINDOWS-1252");
    for (unsigned code = 0; code < table.size(); ++code) {
        const char byte = static_cast<char>(code);
        if (!toUtf8.Convert(std::string_view(&byte, 1), table[code]))
            table[code] = "\uFFFD";
    }
    return table;
}

} // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    Converter toCp1252("WINDOWS-1252", "UTF-8");
    std::string bytes;
    if (!toCp1252.Convert(utf8, bytes))
        throw std::invalid_argument("text has no Windows-1252 form: " + std::string(utf8));
    return bytes;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    static const std::array<std::string, 256> table = BuildUtf8Table();
    std::string utf8;
    utf8.reserve(bytes.size());
    // Where char is signed, a byte from 0x80 up would index negatively without the cast.
    for (const char byte : bytes)
        utf8 += table[static_cast<unsigned char>(byte)];
    return utf8;
}

std::string DriverStringToUtf8(std::string_view bytes) {
    if (QByteArrayView(bytes.data(), qsizetype(bytes.size())).isValidUtf8())
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

QString FromDriverString(std::string_view bytes) {
    return QString::fromStdString(DriverStringToUtf8(bytes));
}

std::string PrintableDriverString(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c < '\x7f'; }))
        return std::string(bytes);
    return Printable(FromDriverString(bytes)).toStdString();
}

const std::array<char32_t, 256>& Windows1252CodePoints() {
    static const std::array<char32_t, 256> table = BuildCodePointTable();
    return table;
}

} // namespace CodePage
