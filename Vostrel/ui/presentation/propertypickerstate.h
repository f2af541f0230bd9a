#pragma once

#include "Vostrel/navigation/propertypickerpresentation.h"

#include <QtCore/QMetaType>
#include <QtCore/QObject>

#include <functional>
#include <optional>

namespace Vostrel {

// The application's one optional property-picker request. The main window hands it to its
// content as the entry `propertyPickerPresentation`; the picker sheet shows while it is set.
class PropertyPickerState : public QObject
{
    Q_OBJECT
public:
    using Opener = std::function<void(std::optional<PropertyPicker>, const PropertyPickerTarget &)>;

    explicit PropertyPickerState(QObject *parent = nullptr) : QObject(parent) {}

    const std::optional<PropertyPickerPresentation> &presentation() const { return m_presentation; }
    // Announces a change of request (a new request for the same picker is a change: its id is new).
    void setPresentation(const std::optional<PropertyPickerPresentation> &presentation);
    // A new request for `picker` on `target`; without a picker nothing is asked for.
    void open(std::optional<PropertyPicker> picker, const PropertyPickerTarget &target);

    // The state the entry `propertyPickerPresentation` of `view` names; null outside the window.
    static PropertyPickerState *of(const QObject *view);
    // Runs the entry `openPropertyPickerModal` of `view`; does nothing when none is given.
    static void openPropertyPickerModal(const QObject *view, std::optional<PropertyPicker> picker,
                                        const PropertyPickerTarget &target);

Q_SIGNALS:
    void presentationChanged();

private:
    std::optional<PropertyPickerPresentation> m_presentation;
};

} // namespace Vostrel

Q_DECLARE_METATYPE(Vostrel::PropertyPickerState::Opener)
