#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QProxyStyle>

class QApplication;
class QMenu;
class QStyleOptionMenuItem;

namespace Vostrel {

// The application's widget style: the desktop's own style for everything it does not draw
// itself, with every menu drawn as the application's popovers and pickers are (a rounded card,
// rounded hover rows, an icon column only where a row has an icon, shortcut labels beside the
// titles) and every toolkit tooltip drawn as the application's help tooltips. Menus and tooltips
// take the colours of the scheme of the window they belong to. A menu that closes leaves no
// hover behind: the widgets under the pointer when it opened are told that the pointer has left
// them, which the toolkit does not fully do while a menu holds the pointer.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int menuCornerRadius = 10;
    static constexpr int menuPadding = 6;
    static constexpr int menuRowHeight = 28;
    static constexpr int menuSeparatorHeight = 9;
    static constexpr int menuSectionHeight = 24;
    static constexpr int menuRowCornerRadius = 6;
    static constexpr int menuIconSize = 16;

    // A proxy over the style named `baseStyle` (the desktop's when empty).
    explicit AppStyle(const QString &baseStyle = QString());

    // Makes this the application's style, over the style it has now, and shows shortcut labels
    // in every menu (the platform hides them in menus that no menu bar opened). Does nothing
    // when it is the style already.
    static void install(QApplication &application);

    // Where the parts of a menu row go, in the row's coordinates (the option's rectangle).
    struct MenuRowLayout
    {
        QRect check;    // empty when no row of the menu can be checked
        QRect icon;     // empty when no row of the menu has an icon
        QRect text;     // the title
        QRect shortcut; // the shortcut label, right-aligned; empty when the row has none
        QRect arrow;    // the submenu arrow; empty for other rows
    };
    static MenuRowLayout menuRowLayout(const QStyleOptionMenuItem &option);

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawMenuItem(const QStyleOptionMenuItem &option, QPainter *painter, const QWidget *widget) const;
    void rememberHover();
    void clearStaleHover();

    // The widgets under the pointer when a menu opened, until no menu is open.
    QList<QPointer<QWidget>> m_hoveredBeforeMenu;
};

} // namespace Vostrel
