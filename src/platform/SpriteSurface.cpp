/*
 * Turns each sprite's picture into a raster (a drawn-pixel bit mask, horizontal runs and
 * premultiplied colours) used both to compose frames and to find colliding pairs. Rasters are
 * keyed by the image's cacheKey. rasterOf tries the sprite's own raster first, then a cache of
 * weak pointers shared by sprites with the same image, and builds a new raster only when both
 * miss. Update presents when the frame clock and the look() fingerprint allow, then snapshots the
 * colliding pairs and passes them to the handler. Each sprite holds a plain back pointer to its
 * surface, which is cleared on detach and when the surface is destroyed.
 */
#include "platform/SpriteSurface.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>

// What the surface keeps of one picture: which pixels are drawn (a bit mask
// for the overlap test, runs per row for drawing) and their premultiplied
// colours.
struct SpriteRaster
{
    // A horizontal span of drawn pixels in one row that is as long as possible; it is opaque when
    // every pixel in it has alpha 255, so it can be copied instead of blended.
    struct Run
    {
        int x;
        int length;
        bool opaque;
    };

    // The cacheKey of the image the raster was built from, compared in rasterOf.
    int64_t key = 0;
    int width = 0;
    int height = 0;
    QRect drawn; // tight bounds of the drawn pixels, picture coordinates
    // For example, width 100 needs 2 words per row; bits 100 to 127 stay 0.
    int wordsPerRow = 0;
    std::vector<uint64_t> bits;
    std::vector<Run> runs;
    std::vector<int> rowStart; // runs of row y: [rowStart[y], rowStart[y + 1])
    std::vector<uint32_t> pixels; // premultiplied ARGB, width * height

    const uint64_t *row(int y) const { return bits.data() + size_t(y) * size_t(wordsPerRow); }
};

namespace {

// Pixels with alpha 0 or with RGB all white are skipped, whatever the picture's transparent
// setting; for example, 0x80FFFFFF is not drawn.
inline bool isDrawn(QRgb p)
{
    return qAlpha(p) != 0 && (p & 0x00FFFFFFu) != 0x00FFFFFFu;
}

std::shared_ptr<SpriteRaster> buildRaster(const QImage &image)
{
    auto raster = std::make_shared<SpriteRaster>();
    raster->key = image.cacheKey();
    const QImage source = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    raster->width = w;
    raster->height = h;
    raster->wordsPerRow = (w + 63) / 64;
    raster->bits.assign(size_t(raster->wordsPerRow) * size_t(h), 0);
    raster->pixels.resize(size_t(w) * size_t(h));
    raster->rowStart.reserve(size_t(h) + 1);
    // The bounds start inverted, so maxX stays -1 when no pixel is drawn and drawn is left as an
    // empty QRect.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        // rowStart gets one entry before each row and one after the loop, h + 1 in all.
        raster->rowStart.push_back(int(raster->runs.size()));
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uint64_t *bits = raster->bits.data() + size_t(y) * size_t(raster->wordsPerRow);
        uint32_t *out = raster->pixels.data() + size_t(y) * size_t(w);
        int x = 0;
        while (x < w) {
            if (!isDrawn(line[x])) {
                out[x] = 0;
                ++x;
                continue;
            }
            const int start = x;
            bool opaque = true;
            while (x < w && isDrawn(line[x])) {
                const QRgb p = line[x];
                if (qAlpha(p) != 255)
                    opaque = false;
                out[x] = qPremultiply(p);
                // Bit x of a row sits in word x / 64 at position x % 64; for example, x = 70 is
                // word 1, bit 6.
                bits[x >> 6] |= uint64_t(1) << (x & 63);
                ++x;
            }
            raster->runs.push_back({start, x - start, opaque});
            minX = std::min(minX, start);
            maxX = std::max(maxX, x - 1);
            minY = std::min(minY, y);
            // Rows are visited in ascending order, so the latest row with a run is the bottom.
            maxY = y;
        }
    }
    raster->rowStart.push_back(int(raster->runs.size()));
    if (maxX >= 0)
        raster->drawn = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
    return raster;
}

// 64 mask bits of `row` starting at bit `offset` (bits past the row read 0).
inline uint64_t bitsAt(const uint64_t *row, int wordsPerRow, int offset)
{
    // For offset 70, bits 70 to 127 come from word 1 shifted down by 6, and the next word, if any,
    // supplies the top 6 bits. At shift 0 no second word is read, because shifting by 64 is
    // undefined.
    const int word = offset >> 6;
    const int shift = offset & 63;
    uint64_t value = row[word] >> shift;
    if (shift != 0 && word + 1 < wordsPerRow)
        value |= row[word + 1] << (64 - shift);
    return value;
}

// Whether rasters a (at ax, ay) and b (at bx, by) share a drawn pixel inside
// the field rectangle [left, right) x [top, bottom).
bool masksMeet(const SpriteRaster &a, int64_t ax, int64_t ay, const SpriteRaster &b, int64_t bx, int64_t by,
               int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    // The caller must keep the rectangle inside both rasters' drawn bounds, so that y - ay, y - by
    // and the x offsets index real rows and words.
    for (int64_t y = top; y < bottom; ++y) {
        const uint64_t *rowA = a.row(int(y - ay));
        const uint64_t *rowB = b.row(int(y - by));
        for (int64_t x = left; x < right; x += 64) {
            const int64_t length = std::min<int64_t>(64, right - x);
            // For example, with 10 columns left, keep is the low 10 bits; a full 64 is handled
            // apart because 1 << 64 is undefined.
            const uint64_t keep = length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1;
            if (bitsAt(rowA, a.wordsPerRow, int(x - ax)) & bitsAt(rowB, b.wordsPerRow, int(x - bx)) & keep)
                return true;
        }
    }
    return false;
}

inline uint32_t blend(uint32_t source, uint32_t destination)
{
    // Source-over for a premultiplied source: each channel is s + d * (255 - a) / 255, rounded and
    // capped at 255. For example, red 64 at alpha 128 over red 255 gives 64 + 127 = 191. The
    // result is always opaque, because the frame is RGB32.
    const uint32_t inverse = 255 - qAlpha(source);
    auto channel = [&](int shift) {
        const uint32_t s = (source >> shift) & 0xFF;
        const uint32_t d = (destination >> shift) & 0xFF;
        return std::min<uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

int64_t steadyMicroseconds()
{
    // This timer is separate from the Clock service; tests replace it through setFrameClock.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

} // namespace

// ---------------------------------------------------------------------------

Sprite::~Sprite() = default;

void Sprite::Close()
{
    // Closing a sprite that is not attached does nothing.
    if (m_surface)
        m_surface->detach(this);
}

// ---------------------------------------------------------------------------

SpriteSurface::SpriteSurface(int width, int height)
    : m_size(std::max(0, width), std::max(0, height))
    , m_clock(steadyMicroseconds)
{
}

SpriteSurface::~SpriteSurface()
{
    // Back pointers are cleared so that a sprite outliving the surface does not reach it on a
    // later Close().
    for (const SpritePtr &sprite : m_sprites)
        sprite->m_surface = nullptr;
}

void SpriteSurface::Attach(const SpritePtr &sprite)
{
    if (!sprite || sprite->m_surface == this)
        return;
    // A sprite on another surface is taken off that surface first.
    if (sprite->m_surface)
        sprite->m_surface->detach(sprite.get());
    sprite->m_surface = this;
    m_sprites.push_back(sprite);
}

void SpriteSurface::Close(Sprite *sprite)
{
    if (sprite && sprite->m_surface == this)
        detach(sprite);
}

void SpriteSurface::detach(Sprite *sprite)
{
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [sprite](const SpritePtr &s) { return s.get() == sprite; });
    // The back pointer is cleared before the erase, because the erase may destroy the sprite.
    sprite->m_surface = nullptr;
    if (it != m_sprites.end())
        m_sprites.erase(it); // may release the last reference: touch nothing after this
}

void SpriteSurface::setFrameClock(FrameClock clock)
{
    // An empty clock restores the default timer.
    m_clock = clock ? std::move(clock) : FrameClock(steadyMicroseconds);
}

const SpriteRaster *SpriteSurface::rasterOf(Sprite &sprite)
{
    if (!sprite.Image || sprite.Image->isNull()) {
        sprite.m_raster.reset();
        return nullptr;
    }
    const QImage &image = sprite.Image->image();
    const int64_t key = image.cacheKey();
    // If the image's cacheKey is unchanged, the sprite's own raster is reused without a map
    // lookup.
    if (sprite.m_raster && sprite.m_raster->key == key)
        return sprite.m_raster.get();
    auto cached = m_rasterCache.find(key);
    if (cached != m_rasterCache.end()) {
        // The cache holds weak pointers, so a raster dies with its last sprite; an expired entry
        // falls through to a rebuild.
        if (auto raster = cached->second.lock()) {
            sprite.m_raster = std::move(raster);
            return sprite.m_raster.get();
        }
    }
    std::shared_ptr<const SpriteRaster> raster = buildRaster(image);
    // When the cache is full, expired entries are pruned and the limit becomes twice the live
    // count, at least 256; for example, 300 live entries give a limit of 600.
    if (m_rasterCache.size() >= m_rasterCacheLimit) {
        std::erase_if(m_rasterCache, [](const auto &item) { return item.second.expired(); });
        m_rasterCacheLimit = std::max<size_t>(256, m_rasterCache.size() * 2);
    }
    m_rasterCache[key] = raster;
    sprite.m_raster = std::move(raster);
    return sprite.m_raster.get();
}

bool SpriteSurface::overlaps(Sprite &a, Sprite &b)
{
    if (!a.Image || !b.Image || a.Image->isNull() || b.Image->isNull())
        return false;
    // Being static, this builds fresh rasters on every call rather than using a surface's cache.
    auto rasterA = buildRaster(a.Image->image());
    auto rasterB = buildRaster(b.Image->image());
    if (rasterA->drawn.isEmpty() || rasterB->drawn.isEmpty())
        return false;
    // The drawn bounds are intersected in 64-bit field coordinates, so a position plus an offset
    // cannot overflow int.
    const int64_t left = std::max<int64_t>(int64_t(a.X) + rasterA->drawn.left(), int64_t(b.X) + rasterB->drawn.left());
    const int64_t top = std::max<int64_t>(int64_t(a.Y) + rasterA->drawn.top(), int64_t(b.Y) + rasterB->drawn.top());
    const int64_t right = std::min<int64_t>(int64_t(a.X) + rasterA->drawn.right() + 1, int64_t(b.X) + rasterB->drawn.right() + 1);
    const int64_t bottom = std::min<int64_t>(int64_t(a.Y) + rasterA->drawn.bottom() + 1, int64_t(b.Y) + rasterB->drawn.bottom() + 1);
    if (left >= right || top >= bottom)
        return false;
    return masksMeet(*rasterA, a.X, a.Y, *rasterB, b.X, b.Y, left, top, right, bottom);
}

std::vector<std::pair<SpritePtr, SpritePtr>> SpriteSurface::collidingPairs()
{
    std::vector<std::pair<SpritePtr, SpritePtr>> pairs;
    m_entries.clear();
    for (size_t index = 0; index < m_sprites.size(); ++index) {
        Sprite &sprite = *m_sprites[index];
        if (sprite.Group == 0)
            continue;
        const SpriteRaster *raster = rasterOf(sprite);
        if (!raster || raster->drawn.isEmpty())
            continue;
        const int64_t left = int64_t(sprite.X) + raster->drawn.left();
        const int64_t top = int64_t(sprite.Y) + raster->drawn.top();
        // The index into m_sprites lets each pair be returned as owning SpritePtrs.
        m_entries.push_back({index, raster, sprite.X, sprite.Y, left, top, left + raster->drawn.width(),
                             top + raster->drawn.height(), sprite.Group});
    }
    if (m_entries.size() < 2)
        return pairs;

    // Entries by group, each bucket in attach order. A sprite meets only the
    // earlier entries of the other groups.
    for (Bucket &bucket : m_buckets)
        bucket.members.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        auto bucket = std::find_if(m_buckets.begin(), m_buckets.end(),
                                   [&](const Bucket &b) { return b.group == m_entries[i].group; });
        if (bucket == m_buckets.end()) {
            // Members are cleared on every pass, so empty buckets belong to groups absent from
            // this pass; they are pruned only when a new group arrives and there are more than 16
            // buckets.
            if (m_buckets.size() > 16) // groups seen long ago
                std::erase_if(m_buckets, [](const Bucket &b) { return b.members.empty(); });
            m_buckets.push_back({m_entries[i].group, {}});
            bucket = m_buckets.end() - 1;
        }
        bucket->members.push_back(i);
    }
    // With fewer than two groups present, no pair of different groups can exist.
    if (std::count_if(m_buckets.begin(), m_buckets.end(), [](const Bucket &b) { return !b.members.empty(); }) < 2)
        return pairs;

    std::vector<size_t> hits;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const Entry &later = m_entries[i];
        hits.clear();
        for (const Bucket &bucket : m_buckets) {
            if (bucket.group == later.group)
                continue;
            for (size_t j : bucket.members) {
                // Members are ascending entry indices, so the scan stops at the first entry at or
                // after the later one.
                if (j >= i)
                    break;
                const Entry &earlier = m_entries[j];
                const int64_t left = std::max(later.left, earlier.left);
                const int64_t right = std::min(later.right, earlier.right);
                // A cheap bounds test runs before the mask test.
                if (left >= right)
                    continue;
                const int64_t top = std::max(later.top, earlier.top);
                const int64_t bottom = std::min(later.bottom, earlier.bottom);
                if (top >= bottom)
                    continue;
                if (masksMeet(*later.raster, later.x, later.y, *earlier.raster, earlier.x, earlier.y, left, top,
                              right, bottom))
                    hits.push_back(j);
            }
        }
        // Hits arrive bucket by bucket; sorting by entry index restores attach order among the
        // partners.
        if (hits.size() > 1)
            std::sort(hits.begin(), hits.end());
        for (size_t j : hits)
            pairs.emplace_back(m_sprites[later.index], m_sprites[m_entries[j].index]);
    }
    return pairs;
}

void SpriteSurface::Update(Presentation presentation)
{
    if (m_presenter) {
        const int64_t now = m_clock();
        // The first presentation always happens; after that, for example, interval 14000, last
        // 100000 and now 113000 is not yet due.
        if (!m_presentedOnce || now - m_lastPresent >= m_presentInterval) {
            const uint64_t current = look();
            // WhenChanged skips a due frame whose fingerprint equals the one last presented.
            if (presentation == Presentation::WhenDue || !m_presentedOnce || current != m_presentedLook) {
                m_lastPresent = now;
                presentNow(current);
            }
        }
    }
    if (!m_collision)
        return;
    const auto pairs = collidingPairs();
    // A copy is called, because a handler that replaces m_collision would otherwise destroy the
    // function while it runs.
    const CollisionHandler handler = m_collision; // a handler may replace it
    // The pairs hold SpritePtrs, so sprites closed by the handler stay alive until the loop ends.
    for (const auto &[first, second] : pairs)
        handler(first.get(), second.get());
}

void SpriteSurface::Present()
{
    if (m_presenter) {
        m_lastPresent = m_clock();
        presentNow(look());
    }
}

void SpriteSurface::presentNow(uint64_t look)
{
    m_presentedOnce = true;
    m_presentedLook = look;
    composeInto(m_frame);
    m_presenter(m_frame);
}

uint64_t SpriteSurface::look() const
{
    // FNV-1a over the values that decide the picture.
    uint64_t hash = 14695981039346656037ull;
    // Mixes the 8 bytes of a value, low byte first.
    const auto mix = [&hash](uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    const auto mixPicture = [&mix](const PicturePtr &picture) {
        // Both object identity and cacheKey are mixed, so swapping a picture and repainting it
        // both change the fingerprint.
        mix(reinterpret_cast<uintptr_t>(picture.get()));
        mix(picture ? uint64_t(picture->image().cacheKey()) : 0);
    };
    mixPicture(m_backdrop);
    for (const SpritePtr &sprite : m_sprites) {
        mix(reinterpret_cast<uintptr_t>(sprite.get()));
        mixPicture(sprite->Image);
        // X and Y are packed into one 64-bit value.
        mix(uint64_t(uint32_t(sprite->X)) << 32 | uint32_t(sprite->Y));
        mix(uint64_t(uint32_t(sprite->Priority)));
    }
    return hash;
}

QImage SpriteSurface::compose()
{
    QImage frame;
    composeInto(frame);
    return frame;
}

void SpriteSurface::composeInto(QImage &frame)
{
    const int W = m_size.width();
    const int H = m_size.height();
    // The frame is reallocated only when its size or format differs, so m_frame is reused between
    // presentations.
    if (frame.size() != m_size || frame.format() != QImage::Format_RGB32)
        frame = QImage(m_size, QImage::Format_RGB32);
    if (W == 0 || H == 0)
        return;

    // Backdrop, drawn whole; white where it does not reach.
    int covered = 0;
    int coveredRows = 0;
    if (m_backdrop && !m_backdrop->isNull()) {
        const QImage &image = m_backdrop->image();
        // The backdrop's alpha is ignored: each pixel is forced opaque.
        const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
        covered = std::min(W, source.width());
        coveredRows = std::min(H, source.height());
        for (int y = 0; y < coveredRows; ++y) {
            const auto *in = reinterpret_cast<const uint32_t *>(source.constScanLine(y));
            auto *out = reinterpret_cast<uint32_t *>(frame.scanLine(y));
            for (int x = 0; x < covered; ++x)
                out[x] = in[x] | 0xFF000000u;
        }
    }
    for (int y = 0; y < H; ++y) {
        auto *out = reinterpret_cast<uint32_t *>(frame.scanLine(y));
        // Rows below the backdrop are filled whole; rows it covers are filled only to the right of
        // it.
        const int from = y < coveredRows ? covered : 0;
        std::fill(out + from, out + W, 0xFFFFFFFFu);
    }

    // Sprites by ascending priority, ties in attach order (m_sprites is in attach order).
    std::vector<Sprite *> order;
    order.reserve(m_sprites.size());
    for (const SpritePtr &sprite : m_sprites)
        order.push_back(sprite.get());
    // The stable sort keeps attach order among sprites of equal priority.
    std::stable_sort(order.begin(), order.end(), [](const Sprite *a, const Sprite *b) { return a->Priority < b->Priority; });

    for (Sprite *sprite : order) {
        const SpriteRaster *raster = rasterOf(*sprite);
        if (!raster || raster->drawn.isEmpty())
            continue;
        const int64_t sx = sprite->X;
        const int64_t sy = sprite->Y;
        // Rows are clipped to the frame; for example, sy = -5 and drawn.top() = 2 start at raster
        // row 5, which is field row 0.
        const int64_t firstRow = std::max<int64_t>(raster->drawn.top(), -sy);
        const int64_t lastRow = std::min<int64_t>(raster->drawn.bottom() + 1, int64_t(H) - sy);
        for (int64_t r = firstRow; r < lastRow; ++r) {
            auto *out = reinterpret_cast<uint32_t *>(frame.scanLine(int(sy + r)));
            const uint32_t *in = raster->pixels.data() + size_t(r) * size_t(raster->width);
            for (int k = raster->rowStart[size_t(r)]; k < raster->rowStart[size_t(r) + 1]; ++k) {
                const SpriteRaster::Run &run = raster->runs[size_t(k)];
                // Runs are clipped to [0, W); for example, sx = 490 and a run at x 5 of length 20
                // with W = 500 give x0 = 495 and x1 = 500.
                const int64_t x0 = std::max<int64_t>(sx + run.x, 0);
                const int64_t x1 = std::min<int64_t>(sx + run.x + run.length, W);
                if (x0 >= x1)
                    continue;
                const uint32_t *src = in + (x0 - sx);
                // A premultiplied pixel with alpha 255 equals its straight value, so an opaque run
                // is copied as is.
                if (run.opaque) {
                    std::memcpy(out + x0, src, size_t(x1 - x0) * sizeof(uint32_t));
                } else {
                    for (int64_t x = x0; x < x1; ++x, ++src)
                        out[x] = blend(*src, out[x]);
                }
            }
        }
    }
}
