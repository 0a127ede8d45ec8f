// The bytes of a string literal that holds NULs, without the literal's own terminator.
#pragma once

#include <QByteArray>
#include <cstddef>

template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}
