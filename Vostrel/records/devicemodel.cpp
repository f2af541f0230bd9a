#include "Vostrel/records/devicemodel.h"

#include <QtCore/QFile>

namespace Vostrel {

const QList<DeviceModel> &allDeviceModels()
{
    static const QList<DeviceModel> models{DeviceModel::macBook,   DeviceModel::iMac,   DeviceModel::macMini,
                                           DeviceModel::macStudio, DeviceModel::macPro, DeviceModel::iPhone,
                                           DeviceModel::iPad};
    return models;
}

QString toString(DeviceModel model)
{
    switch (model) {
    case DeviceModel::macBook:
        return QStringLiteral("macbook");
    case DeviceModel::iMac:
        return QStringLiteral("imac");
    case DeviceModel::macMini:
        return QStringLiteral("macmini");
    case DeviceModel::macStudio:
        return QStringLiteral("macstudio");
    case DeviceModel::macPro:
        return QStringLiteral("macpro");
    case DeviceModel::iPhone:
        return QStringLiteral("iphone");
    case DeviceModel::iPad:
        return QStringLiteral("ipad");
    }
    return {};
}

std::optional<DeviceModel> deviceModelFromString(QStringView text)
{
    for (DeviceModel model : allDeviceModels()) {
        if (toString(model) == text)
            return model;
    }
    return std::nullopt;
}

QString systemSymbolName(DeviceModel model)
{
    switch (model) {
    case DeviceModel::macBook:
        return QStringLiteral("macbook");
    case DeviceModel::iMac:
        return QStringLiteral("desktopcomputer");
    case DeviceModel::macMini:
        return QStringLiteral("macmini.fill");
    case DeviceModel::macStudio:
        return QStringLiteral("macstudio.fill");
    case DeviceModel::macPro:
        return QStringLiteral("macpro.gen3.fill");
    case DeviceModel::iPhone:
        return QStringLiteral("iphone");
    case DeviceModel::iPad:
        return QStringLiteral("ipad");
    }
    return QStringLiteral("macbook");
}

DeviceModel deviceModelForChassisType(std::optional<int> chassisType)
{
    if (!chassisType)
        return DeviceModel::macBook;
    switch (*chassisType) {
    case 8:  // portable
    case 9:  // laptop
    case 10: // notebook
    case 11: // hand held
    case 14: // sub notebook
    case 30: // tablet
    case 31: // convertible
    case 32: // detachable
        return DeviceModel::macBook;
    case 13: // all in one
        return DeviceModel::iMac;
    case 35: // mini PC
    case 36: // stick PC
        return DeviceModel::macMini;
    case 7:  // tower
    case 17: // main server chassis
    case 23: // rack mount
    case 25: // multi-system chassis
    case 28: // blade
        return DeviceModel::macPro;
    case 3:  // desktop
    case 4:  // low profile desktop
    case 5:  // pizza box
    case 6:  // mini tower
    case 15: // space-saving
        return DeviceModel::iMac;
    default:
        return DeviceModel::macBook;
    }
}

DeviceModel currentDeviceModel()
{
    static const DeviceModel model = [] {
        QFile file(QStringLiteral("/sys/class/dmi/id/chassis_type"));
        std::optional<int> type;
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int value = file.readAll().trimmed().toInt(&ok);
            if (ok)
                type = value;
        }
        return deviceModelForChassisType(type);
    }();
    return model;
}

} // namespace Vostrel
