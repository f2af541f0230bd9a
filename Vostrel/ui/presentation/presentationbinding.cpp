#include "Vostrel/ui/presentation/presentationbinding.h"

namespace Vostrel {

PresentationBinding::PresentationBinding(Reader identifier, Clearer clear)
    : m_read(std::move(identifier)), m_clear(std::move(clear))
{
}

PresentationBinding PresentationBinding::flag(std::function<bool()> read, std::function<void(bool)> write,
                                              const QString &flagIdentifier)
{
    return PresentationBinding(
        [read, flagIdentifier]() -> std::optional<QString> {
            if (read && read())
                return flagIdentifier;
            return std::nullopt;
        },
        [write] {
            if (write)
                write(false);
        });
}

std::optional<QString> PresentationBinding::identifier() const
{
    return m_read ? m_read() : std::nullopt;
}

void PresentationBinding::clear() const
{
    if (m_clear)
        m_clear();
}

} // namespace Vostrel
