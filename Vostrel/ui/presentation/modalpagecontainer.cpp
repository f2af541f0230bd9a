#include "Vostrel/ui/presentation/modalpagecontainer.h"

#include "Vostrel/ui/presentation/modalheader.h"
#include "Vostrel/ui/presentation/presentationeffect.h"

#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

ModalPageContainer::ModalPageContainer(const QString &title, QWidget *root, PageTitle pageTitle,
                                       PageContent pageContent, std::function<void()> closePage, QWidget *parent)
    : QWidget(parent), m_title(title), m_root(root), m_pageTitle(std::move(pageTitle)),
      m_pageContent(std::move(pageContent)), m_closePage(std::move(closePage)), m_rootPresence(1), m_pagePresence(0)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ModalHeader(title, {}, {}, this);
    layout->addWidget(m_header);
    layout->addWidget(m_root, 1);
    m_rootEffect = new PresentationEffect(m_root);
    m_root->setGraphicsEffect(m_rootEffect);
    connect(&m_rootPresence, &AnimatedValue::valueChanged, this, &ModalPageContainer::applyRoot);
    connect(&m_pagePresence, &AnimatedValue::valueChanged, this, &ModalPageContainer::applyPage);
}

void ModalPageContainer::setPage(const std::optional<QString> &page, const Animation &animation)
{
    if (page == m_page)
        return;
    const bool wasSet = m_page.has_value();
    m_page = page;
    if (m_pageView) {
        // Removal is immediate.
        m_pageView->hide();
        m_pageView->deleteLater();
        m_pageView = nullptr;
        m_pageEffect = nullptr;
    }
    if (page) {
        m_header->setTitle(m_pageTitle ? m_pageTitle(*page) : QString());
        m_header->setOnClose(m_closePage ? m_closePage : [] {});
        m_root->setEnabled(false);
        m_rootPresence.setValue(0);
        QWidget *view = m_pageContent ? m_pageContent(*page) : nullptr;
        if (view) {
            view->setParent(this);
            m_pageView = view;
            m_pageEffect = new PresentationEffect(view);
            view->setGraphicsEffect(m_pageEffect);
            view->setGeometry(m_root->geometry());
            view->show();
            view->raise();
            if (!wasSet) {
                m_pagePresence.setValue(0);
                m_pagePresence.animateTo(1, animation);
            } else {
                m_pagePresence.setValue(1);
            }
            applyPage();
        }
    } else {
        m_header->setTitle(m_title);
        m_header->setOnClose({});
        m_root->setEnabled(true);
        m_rootPresence.animateTo(1, animation);
    }
    applyRoot();
}

void ModalPageContainer::applyRoot()
{
    const qreal p = m_rootPresence.value();
    m_rootEffect->setPivot(QPointF(0, 0));
    m_rootEffect->setScale(0.9 + 0.1 * p);
    m_rootEffect->setOpacity(p);
}

void ModalPageContainer::applyPage()
{
    if (!m_pageView || !m_pageEffect)
        return;
    const qreal p = m_pagePresence.value();
    m_pageEffect->setPivot(QPointF(m_pageView->width(), m_pageView->height()));
    m_pageEffect->setScale(0.925 + 0.075 * p);
    m_pageEffect->setOpacity(p);
}

void ModalPageContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_pageView)
        m_pageView->setGeometry(m_root->geometry());
}

} // namespace Vostrel
