#include "Vostrel/ui/presentation/alertcontent.h"

namespace Vostrel {

QStringList AlertContent::buttonTitles() const
{
    QStringList titles;
    for (const Button &button : buttons)
        titles.append(button.title);
    return titles;
}

} // namespace Vostrel
