#include "Vostrel/records/device.h"

#include "platform/try.h"

namespace Vostrel {

Device::Device(QString id, std::optional<QString> platform, std::optional<QString> name,
               std::optional<DeviceModel> model, std::optional<bool> allowsRemoteControl)
    : m_id(std::move(id)), m_platform(std::move(platform)), m_name(std::move(name)), m_model(model),
      m_allowsRemoteControl(allowsRemoteControl)
{
}

std::expected<Device, Platform::RowError> Device::fromRow(const Platform::RowCursor &cursor)
{
    QString id = VTRY(cursor.getString(u"device_id"));
    std::optional<QString> platform = VTRY(cursor.getStringOptional(u"platform"));
    std::optional<QString> name = VTRY(cursor.getStringOptional(u"name"));
    const std::optional<QString> modelText = VTRY(cursor.getStringOptional(u"model"));
    const std::optional<bool> remoteControl = VTRY(cursor.getBoolOptional(u"remote_control"));
    std::optional<DeviceModel> model;
    if (modelText)
        model = deviceModelFromString(*modelText);
    return Device(std::move(id), std::move(platform), std::move(name), model, remoteControl);
}

QString Device::systemSymbolName() const
{
    return m_model ? Vostrel::systemSymbolName(*m_model) : QStringLiteral("macbook");
}

QString Device::pickerTitle()
{
    return QStringLiteral("Runs on");
}

Icon Device::pickerIcon()
{
    return Icon::symbol(QStringLiteral("ryx.route.fill"));
}

QString Device::pickerEntryTitle() const
{
    return m_name.value_or(QStringLiteral("Mac"));
}

std::optional<Icon> Device::pickerEntryIcon() const
{
    return Icon::systemSymbol(systemSymbolName());
}

size_t qHash(const Device &device, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, device.id());
    seed = combine(seed, device.platform().value_or(QString()));
    seed = combine(seed, device.platform().has_value());
    seed = combine(seed, device.name().value_or(QString()));
    seed = combine(seed, device.name().has_value());
    seed = combine(seed, device.model() ? static_cast<int>(*device.model()) : -1);
    seed = combine(seed, device.allowsRemoteControl() ? int(*device.allowsRemoteControl()) : -1);
    return seed;
}

bool deviceRowIsStale(const std::optional<Device> &stored, const DeviceFacts &current)
{
    if (!stored)
        return true;
    if (stored->name() != current.name)
        return true;
    if (stored->model() != current.model)
        return true;
    const std::optional<bool> remoteControl = stored->allowsRemoteControl();
    return remoteControl && *remoteControl != current.allowsRemoteControl;
}

} // namespace Vostrel
