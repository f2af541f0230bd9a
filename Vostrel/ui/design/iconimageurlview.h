#pragma once

#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/styledwidget.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>

namespace Vostrel {

class ArcSpinner;
class ImageRequest;

// A picture at a web address drawn as an icon: scaled down to 105 points wide in the pipeline,
// filling the icon's square, clipped to its corner radius. Red when it cannot be loaded; a
// spinner on a faint tile while it loads. Loads while shown, cancels when hidden.
class IconImageUrlView : public StyledWidget
{
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    IconImageUrlView(const QString &imageUrl, IconSize size, QWidget *parent = nullptr);

    State state() const { return m_state; }
    qreal spinnerSize() const { return m_size.metrics().side <= 30 ? 10 : 16; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setState(State state);

    QString m_url;
    IconSize m_size;
    State m_state = State::loading;
    QImage m_image;
    QPointer<ImageRequest> m_request;
    ArcSpinner *m_spinner;
};

} // namespace Vostrel
