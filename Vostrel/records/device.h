#pragma once

#include "Vostrel/records/devicemodel.h"
#include "Vostrel/values/icon.h"
#include "platform/rowcursor.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <expected>
#include <optional>

namespace Vostrel {

// One of the user's signed-in devices, as the devices table holds it.
class Device
{
public:
    explicit Device(QString id, std::optional<QString> platform = std::nullopt,
                    std::optional<QString> name = std::nullopt, std::optional<DeviceModel> model = std::nullopt,
                    std::optional<bool> allowsRemoteControl = std::nullopt);

    // One row of "SELECT * FROM devices": "device_id" is required; "platform", "name",
    // "model" and "remote_control" may be null. A model text that names no model gives none.
    static std::expected<Device, Platform::RowError> fromRow(const Platform::RowCursor &cursor);

    QString id() const { return m_id; }
    std::optional<QString> platform() const { return m_platform; }
    std::optional<QString> name() const { return m_name; }
    std::optional<DeviceModel> model() const { return m_model; }
    // Whether the user lets other devices message agents on this one.
    std::optional<bool> allowsRemoteControl() const { return m_allowsRemoteControl; }

    // The system symbol of the model, "macbook" when the model is unknown.
    QString systemSymbolName() const;

    // Answers as an entry of the searchable pickers.
    static QString pickerTitle();                 // "Runs on"
    static Icon pickerIcon();                     // symbol "ryx.route.fill"
    QString pickerEntryTitle() const;             // the name, or "Mac"
    std::optional<QString> pickerSubtitle() const { return std::nullopt; }
    std::optional<Icon> pickerEntryIcon() const;  // the model's system symbol
    QString selectedTitle() const { return pickerEntryTitle(); }
    std::optional<Icon> selectedIcon() const { return pickerEntryIcon(); }
    std::optional<QColor> tint() const { return std::nullopt; }

    bool operator==(const Device &) const = default;

private:
    QString m_id;
    std::optional<QString> m_platform;
    std::optional<QString> m_name;
    std::optional<DeviceModel> m_model;
    std::optional<bool> m_allowsRemoteControl;
};

size_t qHash(const Device &device, size_t seed = 0) noexcept;

// What this computer's row of "devices" should say now.
struct DeviceFacts
{
    std::optional<QString> name; // the computer name, none when the system has none
    DeviceModel model = DeviceModel::macBook;
    bool allowsRemoteControl = false;

    bool operator==(const DeviceFacts &) const = default;
};

// Whether this computer's row must be written again: there is none, its name differs (two
// absent names are equal), it has no model or another one, or it has a remote-control value
// that differs. A row without a remote-control value (another client wrote it) is not
// rewritten for that alone.
bool deviceRowIsStale(const std::optional<Device> &stored, const DeviceFacts &current);

} // namespace Vostrel
