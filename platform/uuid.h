#pragma once

#include <QtCore/QString>

namespace Platform {

// MD5 of the UTF-8 bytes as 32 lowercase hex digits grouped 8-4-4-4-12; no version bits,
// so equal texts give equal ids on every device.
QString uuidStringFromMD5(const QString &text);

// A fresh random id as lower-case text without braces.
QString newUuidString();

} // namespace Platform
