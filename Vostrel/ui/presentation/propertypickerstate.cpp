#include "Vostrel/ui/presentation/propertypickerstate.h"

#include "Vostrel/ui/design/environment.h"

namespace Vostrel {

void PropertyPickerState::setPresentation(const std::optional<PropertyPickerPresentation> &presentation)
{
    const bool same = m_presentation.has_value() == presentation.has_value()
                      && (!m_presentation || m_presentation->id == presentation->id);
    m_presentation = presentation;
    if (!same)
        Q_EMIT presentationChanged();
}

void PropertyPickerState::open(std::optional<PropertyPicker> picker, const PropertyPickerTarget &target)
{
    if (!picker)
        return;
    PropertyPickerPresentation presentation;
    presentation.picker = *picker;
    presentation.target = target;
    setPresentation(presentation);
}

PropertyPickerState *PropertyPickerState::of(const QObject *view)
{
    return qobject_cast<PropertyPickerState *>(
        Environment::value(view, Environment::propertyPickerPresentation).value<QObject *>());
}

void PropertyPickerState::openPropertyPickerModal(const QObject *view, std::optional<PropertyPicker> picker,
                                                  const PropertyPickerTarget &target)
{
    const QVariant stored = Environment::value(view, Environment::openPropertyPickerModal);
    if (!stored.canConvert<Opener>())
        return;
    if (const Opener opener = stored.value<Opener>())
        opener(picker, target);
}

} // namespace Vostrel
