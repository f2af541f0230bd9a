#include "Vostrel/ui/design/iconsize.h"

#include "Vostrel/ui/design/appfont.h"

namespace Vostrel {

IconSize::Metrics IconSize::metrics() const
{
    using S = AppFont::TextStyle;
    switch (m_kind) {
    case Kind::fixed:
        return {AppFont::system(m_points), AppFont::system(m_points - 1.5), m_points, 3};
    case Kind::extraSmall:
        return {AppFont::system(9), AppFont::system(8), 11, 3};
    case Kind::propertyButton:
        return {AppFont::system(16), AppFont::system(14), 16, 3};
    case Kind::small:
        return {AppFont::style(S::callout), AppFont::style(S::subheadline), 14.5, 5};
    case Kind::medium:
        return {AppFont::style(S::title3), AppFont::style(S::title3), 18, 5};
    case Kind::large:
        return {AppFont::system(30), AppFont::system(31), 30, 8};
    }
    return {AppFont::system(13), AppFont::system(13), 13, 3};
}

} // namespace Vostrel
