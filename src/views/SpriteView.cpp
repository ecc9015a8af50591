/*
 * Shows a SpriteSurface by registering as its presenter. Each presented frame triggers an
 * immediate repaint, and paintEvent draws the surface's last frame, or a freshly composed one
 * before anything has been presented. The destructor clears the presenter so the surface stops
 * calling into a destroyed view.
 */
#include "views/SpriteView.h"

#include "platform/SpriteSurface.h"

#include <QPainter>

SpriteView::SpriteView(SpriteSurface *surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_surface) {
        setFixedSize(m_surface->size());
        m_surface->setPresenter([this](const QImage &) { present(); });
    }
}

SpriteView::~SpriteView()
{
    if (m_surface)
        m_surface->setPresenter({});
}

const QImage &SpriteView::frame() const
{
    static const QImage none;
    return m_surface ? m_surface->lastFrame() : none;
}

void SpriteView::present()
{
    if (isVisible())
        repaint();
}

void SpriteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_surface)
        return;
    if (m_surface->lastFrame().isNull())
        painter.drawImage(0, 0, m_surface->compose()); // nothing presented yet
    else
        painter.drawImage(0, 0, m_surface->lastFrame());
}
