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

// The model that stands for a computer of this SMBIOS chassis type (laptops macBook,
// all-in-ones iMac, mini PCs macMini, towers and servers macPro, other desktops iMac);
// macBook when the type is unknown. Always the same answer for the same type, so the
// device row written from it stays current.
DeviceModel deviceModelForChassisType(std::optional<int> chassisType);
// This computer's model, read once from /sys/class/dmi/id/chassis_type.
DeviceModel currentDeviceModel();

inline size_t qHash(DeviceModel model, size_t seed = 0) noexcept
{
    return ::qHash(toString(model), seed);
}

} // namespace Vostrel
