#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace Vostrel {

// A two-way link to the optional item a popover or sheet shows: reads the item's identifier
// (none when nothing is to be shown) and writes "nothing". The default binding is a constant
// empty one. The flag form adapts a Bool: set reads as one item with `flagIdentifier`, and
// clearing writes false.
class PresentationBinding
{
public:
    using Reader = std::function<std::optional<QString>()>;
    using Clearer = std::function<void()>;

    PresentationBinding() = default;
    PresentationBinding(Reader identifier, Clearer clear);
    static PresentationBinding flag(std::function<bool()> read, std::function<void(bool)> write,
                                    const QString &flagIdentifier);

    std::optional<QString> identifier() const;
    void clear() const;
    bool isConstant() const { return !m_read; }

private:
    Reader m_read;
    Clearer m_clear;
};

} // namespace Vostrel
