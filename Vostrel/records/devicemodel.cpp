#include "Vostrel/records/devicemodel.h"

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

} // namespace Vostrel
