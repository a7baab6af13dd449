#include "FileNames.h"

namespace {

constexpr char16_t kFirstNameByte = 0xDC80; // bytes below 0x80 are ASCII, always UTF-8

// The length of the UTF-8 sequence at the start of bytes, or 0 where it is none.
qsizetype Utf8SequenceAt(QByteArrayView bytes) {
    const unsigned char lead = static_cast<unsigned char>(bytes.front());
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length > bytes.size() || !bytes.first(length).isValidUtf8())
        return 0;
    return length;
}

} // namespace

QString FileNameOfBytes(QByteArrayView bytes) {
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    while (!bytes.isEmpty()) {
        const qsizetype length = Utf8SequenceAt(bytes);
        if (length == 0) {
            name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.front())));
            bytes = bytes.sliced(1);
            continue;
        }
        name += QString::fromUtf8(bytes.first(length));
        bytes = bytes.sliced(length);
    }
    return name;
}

bool IsNameByte(char16_t c) {
    return c >= kFirstNameByte && c <= 0xDCFF;
}

unsigned char NameByte(char16_t c) {
    return static_cast<unsigned char>(c - 0xDC00);
}

QByteArray BytesOfFileName(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0; // the start of the characters not yet written
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool afterHigh = i > 0 && name[i - 1].isHighSurrogate();
        if (!IsNameByte(name[i].unicode()) || afterHigh)
            continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        bytes += char(NameByte(name[i].unicode()));
        run = i + 1;
    }
    return bytes + QStringView(name).mid(run).toUtf8();
}
