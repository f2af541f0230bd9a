#pragma once

#include "Vostrel/navigation/propertypicker.h"
#include "Vostrel/navigation/propertypickertarget.h"

#include <QtCore/QUuid>

namespace Vostrel {

// One request to show a property picker for a target; identified by its own id.
struct PropertyPickerPresentation
{
    QUuid id = QUuid::createUuid();
    PropertyPicker picker = PropertyPicker::list;
    PropertyPickerTarget target = PropertyPickerTarget::newSession();
};

} // namespace Vostrel
