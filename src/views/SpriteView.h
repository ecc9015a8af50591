#pragma once
// A widget that shows a SpriteSurface: it becomes the surface's presenter and
// repaints synchronously with every frame the surface presents, painting the
// surface's own frame (no copy). Hidden or on the offscreen platform it paints
// nothing; the surface keeps the last frame.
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
    const QImage &frame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void present();

    SpriteSurface *m_surface;
};
