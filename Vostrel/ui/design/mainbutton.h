#pragma once

#include "Vostrel/ui/design/layercache.h"
#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// The pill-shaped text button of actions in modals, pickers, onboarding and the update screen:
// an optional glyph and a title on an accent (primary) or neutral (secondary) pill. It shows no
// pressed or hover state; disabled it draws at 0.65.
class MainButton : public StyledWidget
{
    Q_OBJECT
public:
    struct Importance
    {
        enum class Kind { secondary, primary };
        Kind kind = Kind::secondary;
        bool transparent = false; // secondary only

        static Importance primary() { return {Kind::primary, false}; }
        static Importance secondary(bool transparent = false) { return {Kind::secondary, transparent}; }
        bool operator==(const Importance &other) const
        {
            return kind == other.kind && (kind == Kind::primary || transparent == other.transparent);
        }
    };
    enum class Size { small, large };

    MainButton(const QString &title, Importance importance = Importance::secondary(), Size size = Size::large,
               QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setSymbol(const QString &symbol);
    void setFullWidth(bool fullWidth);

    QColor fillColor() const;
    QColor strokeColor() const;
    QColor textColor() const;
    QFont font() const;

    static qreal spacing(Size size) { return size == Size::small ? 5 : 7.5; }
    static qreal horizontalPadding(Size size) { return size == Size::small ? 5 : 20; }
    static qreal pillHeight(Size size) { return size == Size::small ? 28 : 33; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_symbol;
    LayerCache m_pill;
    Importance m_importance;
    Size m_size;
    bool m_fullWidth = false;
};

} // namespace Vostrel
