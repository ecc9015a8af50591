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
        m_surface->setPresenter([this](const QImage &frame) { present(frame); });
    }
}

SpriteView::~SpriteView()
{
    if (m_surface)
        m_surface->setPresenter({});
}

void SpriteView::present(const QImage &frame)
{
    m_frame = frame;
    if (isVisible())
        repaint();
}

void SpriteView::paintEvent(QPaintEvent *)
{
    if (m_frame.isNull() && m_surface)
        m_frame = m_surface->compose();
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
}
