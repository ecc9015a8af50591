#pragma once
// A widget that shows a SpriteSurface: it becomes the surface's presenter and
// repaints synchronously with every frame the surface presents. Hidden or on
// the offscreen platform it keeps the last frame and paints nothing.
#include <QImage>
#include <QWidget>

class SpriteSurface;

class SpriteView : public QWidget
{
public:
    // The surface must outlive the view; the view stops presenting when destroyed.
    explicit SpriteView(SpriteSurface *surface, QWidget *parent = nullptr);
    ~SpriteView() override;

    SpriteSurface *surface() const { return m_surface; }
    // The last frame the surface presented (null before the first).
    const QImage &frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void present(const QImage &frame);

    SpriteSurface *m_surface;
    QImage m_frame;
};
