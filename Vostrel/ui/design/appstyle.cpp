#include "Vostrel/ui/design/appstyle.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/design/tooltiplook.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QHoverEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cstdlib>

namespace Vostrel {

namespace {

constexpr int rowInset = 8;     // from a row's edges to what it draws
constexpr int checkGap = 4;     // after the check column
constexpr int iconGap = 8;      // after the icon column
constexpr int shortcutGap = 24; // between a title and its shortcut label
constexpr int arrowSize = 10;
constexpr int arrowGap = 6;

QFont sectionFont()
{
    return AppFont::system(11, QFont::DemiBold);
}

bool isToolTip(const QWidget *widget)
{
    return widget && widget->inherits("QTipLabel");
}

// A picture in one colour with varying alpha: a symbol meant to take the colour of the text
// beside it, as template images do. Pictures in colour (logos, avatars) keep their colours.
bool isTemplateImage(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    bool seen = false;
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) < 32)
                continue;
            if (!seen) {
                seen = true;
                red = qRed(pixel);
                green = qGreen(pixel);
                blue = qBlue(pixel);
            } else if (std::abs(qRed(pixel) - red) > 24 || std::abs(qGreen(pixel) - green) > 24
                       || std::abs(qBlue(pixel) - blue) > 24) {
                return false;
            }
        }
    }
    return seen;
}

QPixmap tinted(const QPixmap &pixmap, const QColor &color)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

// The mask a window of `widget`'s kind is cut to when it is opaque; none when it is translucent.
bool maskFor(const QWidget *widget, const QStyleOption *option, QStyleHintReturn *returnData, int radius)
{
    auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData);
    if (!widget || !option || !mask || widget->testAttribute(Qt::WA_TranslucentBackground))
        return false;
    mask->region = WindowCompositing::roundedRegion(QRectF(option->rect), radius);
    return true;
}

} // namespace

AppStyle::AppStyle(const QString &baseStyle) : QProxyStyle(baseStyle)
{
}

void AppStyle::install(QApplication &application)
{
    if (qobject_cast<AppStyle *>(QApplication::style()))
        return;
    const QString base = QApplication::style() ? QApplication::style()->name() : QString();
    application.setStyle(new AppStyle(base));
    // Menus opened from anything but a menu bar count as context menus, which hide their
    // shortcut labels by default here.
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
    QGuiApplication::styleHints()->setShowShortcutsInContextMenus(true);
}

AppStyle::MenuRowLayout AppStyle::menuRowLayout(const QStyleOptionMenuItem &option)
{
    const QRect row = option.rect;
    MenuRowLayout layout;
    int left = row.left() + rowInset;
    const auto centred = [&row](int x, int side) {
        return QRect(x, row.top() + (row.height() - side) / 2, side, side);
    };
    if (option.menuHasCheckableItems) {
        layout.check = centred(left, menuIconSize);
        left += menuIconSize + checkGap;
    }
    if (option.maxIconWidth > 0) {
        layout.icon = centred(left, menuIconSize);
        left += menuIconSize + iconGap;
    }
    int right = row.right() + 1 - rowInset;
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        layout.arrow = centred(right - arrowSize, arrowSize);
        right -= arrowSize + arrowGap;
    }
    if (const qsizetype tab = option.text.indexOf(u'\t'); tab >= 0) {
        const int width = qMax(option.reservedShortcutWidth,
                               option.fontMetrics.horizontalAdvance(option.text.mid(tab + 1)));
        layout.shortcut = QRect(right - width, row.top(), width, row.height());
        right = layout.shortcut.left() - shortcutGap;
    }
    layout.text = QRect(left, row.top(), qMax(0, right - left), row.height());
    return layout;
}

void AppStyle::rememberHover()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : std::as_const(widgets)) {
            if (widget->window() == window && widget->testAttribute(Qt::WA_UnderMouse)
                && !m_hoveredBeforeMenu.contains(widget))
                m_hoveredBeforeMenu.append(widget);
        }
    }
}

void AppStyle::clearStaleHover()
{
    // While a menu holds the pointer, the toolkit tells the widgets it leaves that the pointer
    // left, but not that their hover ended, so they go on drawing their hover; a widget may not
    // even be told that the pointer left. Either way it keeps its hover until it is told here.
    const QPoint cursor = QCursor::pos();
    QWidget *under = QApplication::widgetAt(cursor);
    QList<QPointer<QWidget>> stale;
    for (const QPointer<QWidget> &widget : std::as_const(m_hoveredBeforeMenu)) {
        if (widget && !(under && (widget == under || widget->isAncestorOf(under))))
            stale.append(widget);
    }
    if (!QApplication::activePopupWidget())
        m_hoveredBeforeMenu.clear();
    // Innermost first, as the pointer leaves them.
    const auto depth = [](const QWidget *widget) {
        int levels = 0;
        for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
            ++levels;
        return levels;
    };
    std::stable_sort(stale.begin(), stale.end(),
                     [&depth](const QPointer<QWidget> &a, const QPointer<QWidget> &b) { return depth(a) > depth(b); });
    for (const QPointer<QWidget> &widget : std::as_const(stale)) {
        if (widget && widget->testAttribute(Qt::WA_UnderMouse)) {
            widget->setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
        if (widget && widget->testAttribute(Qt::WA_Hover)) {
            QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(cursor),
                                   widget->mapFromGlobal(QPointF(cursor)));
            QCoreApplication::sendEvent(widget, &hoverLeave);
        }
        if (widget)
            widget->update();
    }
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // Rounded corners: clear pixels where something composites the window, else a window
        // cut to the card's shape (clear pixels would show black).
        if (WindowCompositing::isActive())
            menu->setAttribute(Qt::WA_TranslucentBackground);
        if (!menu->testAttribute(Qt::WA_SetFont))
            menu->setFont(AppFont::style(AppFont::TextStyle::body));
        menu->installEventFilter(this);
    } else if (isToolTip(widget)) {
        if (WindowCompositing::isActive())
            widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->setFont(TooltipLook::textFont());
        const QColor text = TooltipLook::textColor(Theme::scheme(widget));
        QPalette palette = widget->palette();
        palette.setColor(QPalette::ToolTipText, text);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
        widget->setPalette(palette);
        // The label adds a margin of one plus the frame width around its text and an indent of
        // one before it; the rest of the help tooltips' side padding comes from the contents
        // margins. The label draws its text from the top, so the top margin centres one line in
        // the help tooltips' height, which is kept as the least height whatever the font's
        // ascent and descent; a longer text still grows the label.
        const QFontMetrics metrics(TooltipLook::textFont());
        const int margin = 1 + pixelMetric(PM_ToolTipLabelFrameWidth, nullptr, widget);
        const int top = qMax(0, (int(TooltipLook::height) - metrics.height() - 2 * margin) / 2);
        const int side = int(TooltipLook::sidePadding) - margin;
        widget->setContentsMargins(side - 1, top, side, 0);
        widget->setMinimumHeight(int(TooltipLook::height));
    }
}

void AppStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QMenu *>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QMenu *>(watched)) {
        if (event->type() == QEvent::Show)
            rememberHover();
        else if (event->type() == QEvent::Hide)
            // Once the menu is gone and the window system has settled who is under the pointer.
            QTimer::singleShot(0, this, [this] { clearStaleHover(); });
    }
    return QProxyStyle::eventFilter(watched, event);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu: {
        // The card of the application's popovers, with a pixel-wide border.
        const ColorScheme scheme = Theme::scheme(widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), menuCornerRadius - 0.5,
                            menuCornerRadius - 0.5);
        painter->fillPath(card, Theme::named(u"SourceBackground", scheme));
        painter->setPen(QPen(Theme::named(u"Border2", scheme), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(card);
        painter->restore();
        return;
    }
    case PE_FrameMenu:
        return;
    case PE_PanelTipLabel:
        TooltipLook::paintBubble(*painter, QRectF(option->rect), Theme::scheme(widget));
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            drawMenuItem(*item, painter, widget);
            return;
        }
        break;
    case CE_MenuEmptyArea:
        // The card is drawn whole as the panel; filling the rest would square its corners.
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawMenuItem(const QStyleOptionMenuItem &option, QPainter *painter, const QWidget *widget) const
{
    const ColorScheme scheme = Theme::scheme(widget);
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        if (option.text.isEmpty()) {
            painter->setPen(QPen(Theme::named(u"RowSeparator", scheme), 1));
            const qreal y = row.top() + row.height() / 2 + 0.5;
            painter->drawLine(QPointF(row.left() + rowInset, y), QPointF(row.right() + 1 - rowInset, y));
        } else {
            // A section title, as the sidebar's section headers.
            painter->setFont(sectionFont());
            painter->setPen(Theme::secondary(scheme));
            painter->drawText(row.adjusted(rowInset, 0, -rowInset, -2),
                              Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, option.text);
        }
        painter->restore();
        return;
    }
    const bool enabled = option.state & State_Enabled;
    if (enabled && (option.state & State_Selected)) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(row), menuRowCornerRadius, menuRowCornerRadius);
        painter->fillPath(highlight, Theme::named(u"RowHover", scheme));
    }
    const QColor text = enabled ? Theme::primary(scheme) : Theme::label(Theme::Label::tertiary, scheme);
    const QColor glyph = enabled ? Theme::secondary(scheme) : Theme::label(Theme::Label::tertiary, scheme);
    const MenuRowLayout layout = menuRowLayout(option);
    if (!layout.check.isEmpty() && option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked)
        ButtonGlyph::paint(*painter, QRectF(layout.check), QStringLiteral("ryx.checkmark"), 12, text);
    if (!layout.icon.isEmpty() && !option.icon.isNull()) {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = option.icon.pixmap(layout.icon.size(), ratio, enabled ? QIcon::Normal : QIcon::Disabled);
        if (!picture.isNull()) {
            if (isTemplateImage(picture.toImage()))
                picture = tinted(picture, glyph);
            const QSizeF size = picture.deviceIndependentSize();
            const QPointF at(layout.icon.left() + (layout.icon.width() - size.width()) / 2,
                             layout.icon.top() + (layout.icon.height() - size.height()) / 2);
            painter->drawPixmap(at, picture);
        }
    }
    const qsizetype tab = option.text.indexOf(u'\t');
    const QString title = tab >= 0 ? option.text.left(tab) : option.text;
    painter->setFont(option.font);
    painter->setPen(text);
    const QFontMetrics metrics(option.font);
    painter->drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic,
                      metrics.elidedText(title, Qt::ElideRight, layout.text.width(), Qt::TextShowMnemonic));
    if (!layout.shortcut.isEmpty()) {
        painter->setPen(Theme::secondary(scheme));
        painter->drawText(layout.shortcut, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          option.text.mid(tab + 1));
    }
    if (!layout.arrow.isEmpty())
        ButtonGlyph::paint(*painter, QRectF(layout.arrow), QStringLiteral("ryx.chevron.right"), arrowSize, glyph);
    painter->restore();
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                 const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                if (item->text.isEmpty())
                    return QSize(2 * rowInset, menuSeparatorHeight);
                return QSize(QFontMetrics(sectionFont()).horizontalAdvance(item->text) + 2 * rowInset,
                             menuSectionHeight);
            }
            int width = size.width() + 2 * rowInset;
            if (item->menuHasCheckableItems)
                width += menuIconSize + checkGap;
            if (item->maxIconWidth > 0)
                width += menuIconSize + iconGap;
            // The menu adds its widest shortcut label itself.
            if (item->text.contains(u'\t'))
                width += shortcutGap;
            if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
                width += arrowSize + arrowGap;
            return QSize(width, qMax(menuRowHeight, size.height()));
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        return 0;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return menuPadding;
    case PM_ToolTipLabelFrameWidth:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_Menu_Mask:
        if (qobject_cast<const QMenu *>(widget))
            return maskFor(widget, option, returnData, menuCornerRadius);
        break;
    case SH_ToolTip_Mask:
        if (isToolTip(widget))
            return maskFor(widget, option, returnData, int(TooltipLook::cornerRadius));
        return 0;
    case SH_Menu_SupportsSections:
        return 1;
    case SH_Menu_FlashTriggeredItem:
    case SH_Menu_FadeOutOnHide:
    case SH_Menu_AllowActiveAndDisabled:
        return 0;
    case SH_ToolTipLabel_Opacity:
        return 255;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace Vostrel
