#pragma once

#include "localruntime/failure.h"

#include <QtCore/QString>

#include <expected>

class QByteArray;

namespace LocalRuntime {

// The lower-case hexadecimal SHA-256 of a whole file (64 characters), read a mebibyte at a time
// so memory stays bounded whatever the file's size.
std::expected<QString, Failure> sha256Hex(const QString &path);
// The same of bytes already in memory.
QString sha256Hex(const QByteArray &bytes);
// 64 lower-case hexadecimal characters: the only form a digest is compared in.
bool isDigestText(const QString &text);

} // namespace LocalRuntime
