#pragma once
// File names as the system has them: bytes, mostly UTF-8, but not always (a
// file copied from an old Latin-1 system). A name is carried as Qt's text
// with each byte that is not UTF-8 kept as a character of its own, so that
// it opens in any locale and is printed escaped (Printable shows it as \xe9).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The name of bytes: their UTF-8 read as such, each other byte b as the
// lone surrogate U+DC00 + b, which no UTF-8 text holds.
QString FileNameOfBytes(QByteArrayView bytes);

// The bytes of a name as FileNameOfBytes took them.
QByteArray BytesOfFileName(const QString& name);

// Whether c stands for a byte that is not UTF-8, and which.
bool IsNameByte(char16_t c);
unsigned char NameByte(char16_t c);
