/*
 * Walks a JSON text byte by byte and returns its first fault with the offset, or nullopt once one
 * whole value has been read; it also turns such an offset into a line and column. The scanner is a
 * state machine: Run skips blanks, then Step picks a reader by what is expected next, and that
 * reader moves at_ forward and sets the next expectation. The stack open_ holds the containers
 * still open and so decides what may follow a value. A Scanner serves one Run, since at_ and open_
 * are not reset.
 */
#include "JsonSyntax.h"

#include <cstring>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct Fault {
    JsonFault fault;
    qsizetype offset;
};

// Walks the text once, with the open objects and arrays on a stack of its
// own: a deep file cannot exhaust the call stack.
class Scanner {
  public:
    explicit Scanner(const QByteArray& bytes) : text_(bytes.constData()), size_(bytes.size()) {}

    // A turn without a fault consumes at least one byte, so the loop ends. Running out of bytes is
    // success only in Done: "[1" stops in CommaOrEnd and is Truncated at offset 2, while "12 " is
    // complete.
    std::optional<JsonSyntaxError> Run() {
        if (size_ >= 3 && std::memcmp(text_, "\xEF\xBB\xBF", 3) == 0)
            at_ = 3;
        Expect expect = Expect::Value;
        while (true) {
            SkipBlanks();
            if (at_ == size_) {
                if (expect == Expect::Done)
                    return std::nullopt;
                return JsonSyntaxError{JsonFault::Truncated, size_};
            }
            if (const std::optional<Fault> fault = Step(expect))
                return JsonSyntaxError{fault->fault, fault->offset};
        }
    }

  private:
    enum class Expect {
        Value,           // the document's value, or one after ':'
        ValueAfterComma, // in an array, after ','
        FirstValue,      // after '['
        FirstKey,        // after '{'
        Key,             // in an object, after ','
        Colon,
        CommaOrEnd, // after a value inside an object or an array
        Done,       // after the document's value
    };

    void SkipBlanks() {
        while (at_ < size_ && (Here() == ' ' || Here() == '\t' || Here() == '\r' || Here() == '\n'))
            ++at_;
    }

    // Has no bounds check: the caller must know that at_ < size_.
    char Here() const { return text_[at_]; }

    std::optional<Fault> Step(Expect& expect) {
        switch (expect) {
        case Expect::Done:
            return Fault{JsonFault::TextAfterEnd, at_};
        case Expect::Colon:
            if (Here() != ':')
                return Fault{JsonFault::ExpectedColon, at_};
            ++at_;
            expect = Expect::Value;
            return std::nullopt;
        case Expect::CommaOrEnd:
            return AfterValue(expect);
        case Expect::FirstKey:
        case Expect::Key:
            return Key(expect);
        default:
            return Value(expect);
        }
    }

    std::optional<Fault> AfterValue(Expect& expect) {
        // CommaOrEnd is set only while a container is open, so back() has an element here.
        const bool inObject = open_.back() == '{';
        const char end = inObject ? '}' : ']';
        if (Here() == ',') {
            ++at_;
            expect = inObject ? Expect::Key : Expect::ValueAfterComma;
        } else if (Here() == end) {
            Close(expect);
        } else {
            return Fault{inObject ? JsonFault::ExpectedCommaOrBrace
                                  : JsonFault::ExpectedCommaOrBracket,
                         at_};
        }
        return std::nullopt;
    }

    std::optional<Fault> Key(Expect& expect) {
        // The '}' that closes "{}" is a fault after a comma: in {"a":1,} it is reported at offset
        // 7.
        if (Here() == '}') {
            if (expect == Expect::Key)
                return Fault{JsonFault::TrailingComma, at_};
            Close(expect);
            return std::nullopt;
        }
        if (Here() == '\'')
            return Fault{JsonFault::SingleQuotes, at_};
        if (Here() != '"')
            return Fault{JsonFault::UnquotedKey, at_};
        if (const std::optional<Fault> fault = String())
            return fault;
        expect = Expect::Colon;
        return std::nullopt;
    }

    std::optional<Fault> Value(Expect& expect) {
        const char c = Here();
        // Accepted just for "[]"; where a ']' follows a ':' or starts the document, it falls
        // through to Word and is an ExpectedValue.
        if (c == ']' && expect == Expect::FirstValue) {
            Close(expect);
            return std::nullopt;
        }
        if ((c == ']' || c == '}') && expect == Expect::ValueAfterComma)
            return Fault{JsonFault::TrailingComma, at_};
        if (c == '{' || c == '[') {
            // Checked before the push, so 512 nested containers pass and the opening bracket of
            // the 513th is the fault.
            if (open_.size() == kMaxJsonDepth)
                return Fault{JsonFault::TooDeep, at_};
            open_.push_back(c);
            ++at_;
            expect = c == '{' ? Expect::FirstKey : Expect::FirstValue;
            return std::nullopt;
        }
        std::optional<Fault> fault;
        if (c == '"')
            fault = String();
        else if (c == '-' || IsDigit(c))
            fault = Number();
        else if (c == '\'')
            fault = Fault{JsonFault::SingleQuotes, at_};
        else
            fault = Word();
        if (!fault)
            expect = open_.empty() ? Expect::Done : Expect::CommaOrEnd;
        return fault;
    }

    // Needs an open container and at_ on its end bracket. Closing the outermost one completes the
    // document; closing an inner one completes a value of the container around it.
    void Close(Expect& expect) {
        open_.pop_back();
        ++at_;
        expect = open_.empty() ? Expect::Done : Expect::CommaOrEnd;
    }

    std::optional<Fault> String() {
        ++at_;
        while (at_ < size_) {
            // Unsigned, because as a signed char a UTF-8 byte from 0x80 up would be negative and
            // pass for a control character.
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return std::nullopt;
            }
            if (c < 0x20)
                return Fault{JsonFault::ControlInString, at_};
            if (c == '\\') {
                if (const std::optional<Fault> fault = Escape())
                    return fault;
                continue;
            }
            ++at_;
        }
        return Fault{JsonFault::Truncated, size_};
    }

    std::optional<Fault> Escape() {
        const qsizetype start = at_++;
        if (at_ == size_)
            return Fault{JsonFault::Truncated, size_};
        // strchr also finds the zero that ends its list, so a zero byte after the backslash has to
        // be ruled out first.
        if (text_[at_] != '\0' && std::strchr("\"\\/bfnrt", text_[at_])) {
            ++at_;
            return std::nullopt;
        }
        if (text_[at_] != 'u')
            return Fault{JsonFault::UnknownEscape, start};
        for (int i = 1; i <= 4; ++i) {
            if (at_ + i == size_)
                return Fault{JsonFault::Truncated, size_};
            if (!IsHexDigit(text_[at_ + i]))
                return Fault{JsonFault::UnknownEscape, start};
        }
        at_ += 5;
        return std::nullopt;
    }

    // Digits after a sign, a point or an exponent: at least one.
    std::optional<Fault> Digits(qsizetype start) {
        // A text that ends where a digit is due, such as "1.", is cut short; "1.," has gone wrong
        // and is reported at the number's first byte.
        if (at_ == size_)
            return Fault{JsonFault::Truncated, size_};
        if (!IsDigit(Here()))
            return Fault{JsonFault::IncompleteNumber, start};
        while (at_ < size_ && IsDigit(Here()))
            ++at_;
        return std::nullopt;
    }

    std::optional<Fault> Number() {
        const qsizetype start = at_;
        if (Here() == '-')
            ++at_;
        // A zero must be the whole integer part. "-012" is a LeadingZero at the '-', since start
        // was taken before the sign.
        if (at_ < size_ && Here() == '0') {
            ++at_;
            if (at_ < size_ && (Here() == 'x' || Here() == 'X'))
                return Fault{JsonFault::HexNumber, start};
            if (at_ < size_ && IsDigit(Here()))
                return Fault{JsonFault::LeadingZero, start};
        } else if (const std::optional<Fault> fault = Digits(start)) {
            return fault;
        }
        if (at_ < size_ && Here() == '.') {
            ++at_;
            if (const std::optional<Fault> fault = Digits(start))
                return fault;
        }
        if (at_ < size_ && (Here() == 'e' || Here() == 'E')) {
            ++at_;
            if (at_ < size_ && (Here() == '+' || Here() == '-'))
                ++at_;
            if (const std::optional<Fault> fault = Digits(start))
                return fault;
        }
        // Qt reads numbers in the C locale whatever the user's, as JSON has them.
        bool inRange = false;
        (void)QByteArray::fromRawData(text_ + start, at_ - start).toDouble(&inRange);
        // The number is well formed by now, so a failed conversion is down to its size.
        if (!inRange)
            return Fault{JsonFault::NumberOutOfRange, start};
        return std::nullopt;
    }

    // true, false or null; a text that ends within one of them is cut short.
    std::optional<Fault> Word() {
        for (const char* word : {"true", "false", "null"}) {
            const qsizetype length = static_cast<qsizetype>(std::strlen(word));
            // Comparing no further than the text goes lets a final "tru" match as a prefix and
            // count as Truncated, while "trux" matches no word. What follows a full word is left
            // to the next Step: in "truex" the 'x' is TextAfterEnd.
            const qsizetype available = std::min(length, size_ - at_);
            if (std::memcmp(text_ + at_, word, static_cast<size_t>(available)) != 0)
                continue;
            if (available < length)
                return Fault{JsonFault::Truncated, size_};
            at_ += length;
            return std::nullopt;
        }
        return Fault{JsonFault::ExpectedValue, at_};
    }

    const char* text_;
    qsizetype size_;
    qsizetype at_ = 0;
    std::vector<char> open_; // '{' and '[' of the objects and arrays not yet closed
};

} // namespace

std::optional<JsonSyntaxError> FindJsonSyntaxError(const QByteArray& bytes) {
    return Scanner(bytes).Run();
}

TextPosition PositionOf(const QByteArray& bytes, qsizetype offset) {
    TextPosition position;
    const qsizetype end = std::min(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            ++position.column;
        }
    }
    return position;
}
