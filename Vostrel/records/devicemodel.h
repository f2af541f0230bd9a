#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The kind of hardware of a signed-in device, stored in lower case ("macbook").
enum class DeviceModel { macBook, iMac, macMini, macStudio, macPro, iPhone, iPad };

const QList<DeviceModel> &allDeviceModels();
QString toString(DeviceModel model);
// Exact, case-sensitive match of the stored text ("MacBook" names no model).
std::optional<DeviceModel> deviceModelFromString(QStringView text);
// The system symbol that pictures the model.
QString systemSymbolName(DeviceModel model);

inline size_t qHash(DeviceModel model, size_t seed = 0) noexcept
{
    return ::qHash(toString(model), seed);
}

} // namespace Vostrel
