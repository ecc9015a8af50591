#pragma once
// The playing field's sprite surface: sprites (a picture at a position, with a
// drawing priority and a collision group) over a backdrop picture.
//
// Drawing: the backdrop at (0, 0), then the attached sprites by ascending
// Priority, sprites of equal priority in attach order. The pure white pixels
// (#FFFFFF) of a sprite's picture are never drawn, whatever the picture's
// transparent setting.
//
// Collisions: two attached sprites collide when both have a non-zero Group,
// the groups differ, and a drawn (non-white) pixel of one lies on a drawn pixel
// of the other. A diagonal wall therefore acts only along its lines, never
// across its bounding box. Sprites without a picture never collide.
//
// Update() takes one snapshot of the overlapping pairs up front and then calls
// the collision handler once per pair, synchronously, before it returns. Pairs
// come as (later-attached, earlier-attached); the later-attached sprites are
// walked in attach order, and each one's partners in attach order too. So the
// ball (attached after the cup) arrives as (ball, cup), and every hole object
// (attached after the ball) as (object, ball). A handler may move sprites,
// change pictures, attach, close and call Update() again: the outer call goes
// on through its own snapshot.
//
// Presenting is separate from the collision pass: Update() composes and hands
// the frame to the presenter at most once every 14 ms (every 15 ms step of a
// rolling ball, with room for timing jitter); Present() does it at once (call
// it at the end of a loop). An idle update may also skip the frame when
// nothing drawn changed since the last one presented. The surface needs no widget and
// no window system; SpriteView shows its frames on screen.
#include "platform/Picture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class SpriteSurface;
struct SpriteRaster;

class Sprite
{
public:
    Sprite() = default;
    ~Sprite();
    Sprite(const Sprite &) = delete;
    Sprite &operator=(const Sprite &) = delete;

    // The picture, or none (a sprite without a picture is neither drawn nor
    // collides). Pictures may be swapped or repainted at any time.
    PicturePtr Image;
    int X = 0;        // top-left corner, field pixels
    int Y = 0;
    int Priority = 0; // higher is drawn over lower
    int Group = 0;    // 0: takes no part in collisions

    // Takes the sprite off its surface; it may be attached again later.
    void Close();
    bool attached() const { return m_surface != nullptr; }
    SpriteSurface *surface() const { return m_surface; }

    int width() const { return Image ? Image->width() : 0; }
    int height() const { return Image ? Image->height() : 0; }

private:
    friend class SpriteSurface;
    SpriteSurface *m_surface = nullptr;
    // Mask and drawable pixels of the current picture, rebuilt when the
    // picture or its pixels change.
    std::shared_ptr<const SpriteRaster> m_raster;
};

using SpritePtr = std::shared_ptr<Sprite>;

class SpriteSurface
{
public:
    using CollisionHandler = std::function<void(Sprite *first, Sprite *second)>;
    using Presenter = std::function<void(const QImage &frame)>;
    using FrameClock = std::function<int64_t()>; // microseconds

    explicit SpriteSurface(int width = 500, int height = 400);
    ~SpriteSurface();
    SpriteSurface(const SpriteSurface &) = delete;
    SpriteSurface &operator=(const SpriteSurface &) = delete;

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QSize size() const { return m_size; }

    // The backdrop, drawn at (0, 0) at its own size; none gives a white field.
    void setBackdrop(PicturePtr picture) { m_backdrop = std::move(picture); }
    const PicturePtr &backdrop() const { return m_backdrop; }

    // Attaching an attached sprite changes nothing (it keeps its place in the
    // attach order); a sprite attached to another surface moves here.
    void Attach(const SpritePtr &sprite);
    // Same as sprite->Close().
    void Close(Sprite *sprite);
    // The attached sprites in attach order.
    const std::vector<SpritePtr> &sprites() const { return m_sprites; }

    void setCollisionHandler(CollisionHandler handler) { m_collision = std::move(handler); }

    enum class Presentation
    {
        WhenDue,    // whenever the throttle allows
        WhenChanged // ... and only when the field looks different from the last frame presented
    };
    // The collision pass (and, when due, a presentation of the frame).
    void Update(Presentation presentation = Presentation::WhenDue);
    // Every overlapping pair, in the order Update() reports them.
    std::vector<std::pair<SpritePtr, SpritePtr>> collidingPairs();
    // Whether two sprites overlap by their drawn pixels (attached or not).
    static bool overlaps(Sprite &a, Sprite &b);

    // The field as it is drawn now.
    QImage compose();
    void composeInto(QImage &frame);

    // Receives composed frames. With none, Update() never composes.
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    bool hasPresenter() const { return bool(m_presenter); }
    // Least time between two frames presented by Update(); default 14 ms.
    void setPresentInterval(int64_t microseconds) { m_presentInterval = microseconds; }
    // Replaces the monotonic clock the presentation throttle reads.
    void setFrameClock(FrameClock clock);
    // Composes and presents now, whatever the throttle says.
    void Present();
    // The last frame presented (null before the first).
    const QImage &lastFrame() const { return m_frame; }

private:
    friend class Sprite;
    void detach(Sprite *sprite);
    void presentNow(uint64_t look);
    // A fingerprint of everything drawn: backdrop and sprites, their
    // pictures' contents, places and priorities.
    uint64_t look() const;
    const SpriteRaster *rasterOf(Sprite &sprite);

    QSize m_size;
    PicturePtr m_backdrop;
    std::vector<SpritePtr> m_sprites;
    CollisionHandler m_collision;
    Presenter m_presenter;
    FrameClock m_clock;
    int64_t m_presentInterval = 14000;
    int64_t m_lastPresent = 0;
    bool m_presentedOnce = false;
    uint64_t m_presentedLook = 0;
    QImage m_frame;
    // Shared rasters by picture contents, so sprites with the same picture
    // (hills of one kind, animation frames) build their mask once.
    std::unordered_map<int64_t, std::weak_ptr<const SpriteRaster>> m_rasterCache;
    size_t m_rasterCacheLimit = 256;

    // Scratch for the collision pass.
    struct Entry
    {
        size_t index; // in m_sprites
        const SpriteRaster *raster;
        int64_t x, y;
        int64_t left, top, right, bottom; // drawn-pixel bounds on the field, right/bottom exclusive
        int group;
    };
    struct Bucket
    {
        int group;
        std::vector<size_t> members; // indices into m_entries, ascending
    };
    std::vector<Entry> m_entries;
    std::vector<Bucket> m_buckets;
};
