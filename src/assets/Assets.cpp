/*
 * Holds every picture, sound effect and course text of the game in three macro tables, and expands
 * each table several times: into one file-scope record per row, into a pointer array over those
 * records, and into an accessor function named after the row. Each accessor hands its record to a
 * loader that reads the file from the resources folder on first use and keeps the result in the
 * record, so later calls return the same shared object. The pointer arrays feed the by-name
 * lookups, the catalog listing, the start-up sound pass and the test reset, all in table order.
 */
#include "assets/Assets.h"

#include "platform/Folders.h"

#include <QFile>
#include <QHash>

// The item tables: accessor name, file name (exact case), and for pictures
// whether the accessor makes white transparent once the file has loaded.
#define VIRA_PICTURE_ITEMS(X)                     \
    /* interface pictures */                      \
    X(Grass, "Grass.bmp", false)                  \
    X(SPORTS18, "SPORTS18.BMP", false)            \
    X(pFinalScore, "pFinalScore.bmp", false)      \
    X(phole, "phole.bmp", false)                  \
    X(pPbar, "pPbar.bmp", false)                  \
    X(turbo, "turbo.bmp", false)                  \
    X(pOpening, "pOpening.bmp", false)            \
    X(AllMask, "All-Mask.bmp", false)             \
    X(AllDeze, "All-Vira.bmp", false)             \
    X(SPORTS18Flip, "SPORTS18Flip.bmp", false)    \
    X(pStatsBackdrop, "pStatsBackdrop.bmp", false)\
    X(pMat, "pMat.bmp", false)                    \
    X(networkteeblock, "networkteeblock.bmp", false) \
    X(pClub, "pClub.bmp", false)                  \
    X(SPORTS18nosky, "SPORTS18nosky.bmp", false)  \
    X(HostGame, "HostGame.bmp", false)            \
    X(JoinGame, "JoinGame.bmp", false)            \
    X(helppic, "helppic.bmp", false)              \
    X(EasterEggs, "EasterEggs.bmp", false)        \
    X(DuffShot, "DuffShot.bmp", true)             \
    X(TextHolder, "TextHolder.bmp", true)         \
    X(Numbers, "numbers.bmp", false)              \
    X(Strokes, "strokes.bmp", false)              \
    X(HoleInOne, "holeinone.bmp", false)          \
    X(pOOB, "pOOB.bmp", false)                    \
    X(pPar, "pPar.bmp", false)                    \
    X(pbogey, "pbogey.bmp", false)                \
    X(pbirdie, "pbirdie.bmp", false)              \
    X(pEagle, "pEagle.bmp", false)                \
    X(pPlayGame, "PlayGame.bmp", false)           \
    X(pDesignGame, "pDesignGame.bmp", false)      \
    X(pBallButton, "pBallButton.bmp", false)      \
    X(tvButton, "tvButton.bmp", false)            \
    X(TVScreenMask, "TVScreenMask.bmp", false)    \
    X(helppic2, "helppic2.bmp", false)            \
    X(DezeHoleRender, "DezeHoleRender.bmp", false) \
    X(SPORTS18Dim, "SPORTS18Dim.BMP", false)      \
    X(VMKLogo2x1, "VMKLogo2x1.bmp", true)         \
    X(Castle16, "Castle16.bmp", true)             \
    X(gopherpop16, "gopherpop16.bmp", true)       \
    X(HillSouthWest16, "HillSouthWest16.bmp", false) \
    X(littlewater16, "littlewater16.bmp", true)   \
    X(brick16, "brick16.bmp", true)               \
    X(pMat16, "pMat16.bmp", false)                \
    X(phole16, "phole16.bmp", true)               \
    X(wall16, "wall16.bmp", false)                \
    X(pFrameFlipU, "pFrameFlipU.bmp", true)       \
    X(pFrameL, "pFrameL.bmp", false)              \
    X(pFrameSquare, "pFrameSquare.bmp", true)     \
    X(pFrameRectVert, "pFrameRectVert.bmp", false) \
    X(pFrameRectHorz, "pFrameRectHorz.bmp", false) \
    X(pFrameDiamond, "pFrameDiamond.bmp", false)  \
    X(pballaqua, "pballaqua.bmp", true)           \
    X(pballBlack, "pballBlack.bmp", true)         \
    X(pballorange, "pballorange.bmp", true)       \
    X(pballpurple, "pballpurple.bmp", true)       \
    X(pballred, "pballred.bmp", true)             \
    X(pballPink, "pballPink.bmp", true)           \
    X(pballblue, "pballblue.bmp", true)           \
    X(pballyellow, "pballyellow.bmp", true)       \
    X(pball, "pball.bmp", false)                  \
    /* hard hazards */                            \
    X(rock3, "rock3.bmp", false)                  \
    X(Rock2, "Rock2.bmp", false)                  \
    X(brick1, "brick1.bmp", false)                \
    X(brick2, "brick2.bmp", false)                \
    X(rock5, "rock5.bmp", false)                  \
    X(hLog, "hLog.bmp", false)                    \
    X(vLog, "vLog.bmp", false)                    \
    X(bridge1, "bridge1.bmp", false)              \
    X(bridge2, "bridge2.bmp", false)              \
    X(prock3, "prock3.bmp", false)                \
    X(pRock2, "pRock2.bmp", false)                \
    X(pbrick1, "pbrick1.bmp", false)              \
    X(pbrick2, "pbrick2.bmp", false)              \
    X(prock5, "prock5.bmp", false)                \
    X(phLog, "phLog.bmp", false)                  \
    X(pvLog, "pvLog.bmp", false)                  \
    X(tbarbridge1, "tbarbridge1.bmp", false)      \
    X(tbarbridge2, "tbarbridge2.bmp", false)      \
    /* soft hazards and still water */            \
    X(Sand2, "Sand2.bmp", false)                  \
    X(sand3, "sand3.bmp", false)                  \
    X(sand4, "sand4.bmp", false)                  \
    X(sand5, "sand5.bmp", false)                  \
    X(littlewater, "littlewater.bmp", false)      \
    X(pSand2, "pSand2.bmp", false)                \
    X(psand3, "psand3.bmp", false)                \
    X(psand4, "psand4.bmp", false)                \
    X(psand5, "psand5.bmp", false)                \
    /* hills */                                   \
    X(HillNorth, "HillNorth.bmp", false)          \
    X(HillSouth, "HillSouth.bmp", false)          \
    X(HillEast, "HillEast.bmp", false)            \
    X(HillWest, "HillWest.bmp", false)            \
    X(HillNorthEast, "HillNorthEast.bmp", false)  \
    X(HillSouthEast, "HillSouthEast.bmp", false)  \
    X(HillSouthWest, "HillSouthWest.bmp", false)  \
    X(HillNorthWest, "HillNorthWest.bmp", false)  \
    /* animated objects */                        \
    X(RandomPad2, "RandomPad2.bmp", false)        \
    X(water, "water.bmp", false)                  \
    X(pkicker, "pkicker.bmp", false)              \
    X(gopherpop, "gopherpop.bmp", false)          \
    X(PipeIn, "PipeIn.bmp", false)                \
    X(PipeOut, "PipeOut.bmp", false)              \
    X(LaserPost, "LaserPost.bmp", true)           \
    X(LaserBox, "LaserBox.bmp", true)             \
    X(LaserBox2, "LaserBox2.bmp", true)           \
    X(LaserPostGrey, "LaserPostGrey.bmp", true)   \
    X(LaserBoxGone, "LaserBoxGone.bmp", true)     \
    X(RandomPad20, "RandomPad20.bmp", false)      \
    X(pkicker20, "pkicker20.bmp", false)          \
    X(gopherpop20, "gopherpop20.bmp", false)      \
    X(PipeIn20, "PipeIn20.bmp", true)             \
    X(PipeOut20, "PipeOut20.bmp", true)           \
    /* clipart */                                 \
    X(flytrap, "flytrap.BMP", false)              \
    X(chimp, "chimp.BMP", false)                  \
    X(CACTUs, "CACTUs.BMP", false)                \
    X(elepahant2, "elepahant2.BMP", false)        \
    X(moose, "moose.BMP", false)                  \
    X(bearpaw, "bearpaw.BMP", false)              \
    X(gopher, "gopher.bmp", false)                \
    X(cowskull, "cowskull.BMP", false)            \
    X(TREE1, "TREE1.BMP", false)                  \
    X(TREE2, "TREE2.BMP", false)                  \
    X(LEAF, "LEAF.BMP", false)                    \
    X(HIPPO, "HIPPO.BMP", false)                  \
    X(buffalo, "buffalo.bmp", false)              \
    X(lion, "lion.bmp", false)                    \
    X(Castle, "Castle.bmp", false)                \
    X(windmill, "windmill.bmp", false)            \
    X(flytrap20, "flytrap20.bmp", false)          \
    X(chimp20, "chimp20.bmp", false)

// Sound rows carry no transparency flag; file names may hold spaces, and an accessor's name need
// not match its file, as Sound1 reads "Sand.wav".
#define VIRA_SOUND_ITEMS(X)                       \
    X(InCup, "In Cup.wav")                        \
    X(HitWall, "Hit Wall.wav")                    \
    X(OverCup, "Over Cup.wav")                    \
    X(Putt, "Putt.wav")                           \
    X(Swing, "Swing.wav")                         \
    X(HitRock, "Hit Rock.wav")                    \
    X(Sound1, "Sand.wav")                         \
    X(OutOfBounds, "OutOfBounds.wav")             \
    X(applause, "applause.wav")                   \
    X(bird3, "bird3.wav")                         \
    X(kicker, "kicker.wav")                       \
    X(drip, "drip.wav")                           \
    X(spinner, "spinner.wav")                     \
    X(gophersnd, "gophersnd.wav")

// Text rows name the two course texts that loadText reads whole as UTF-8.
#define VIRA_TEXT_ITEMS(X)                        \
    X(democourse, "democourse.txt")               \
    X(democoursepro, "democoursepro.txt")

namespace {

// One record per picture row; an empty pic is the only mark of "not loaded", so a file that failed
// to load is read again at every use.
struct PictureItem
{
    // The stringized accessor name, the key of pictureByName and of the catalog entries.
    const char *name;
    const char *file;
    // When set, loadPicture calls setTransparent right after the load that succeeds, and never
    // again while the picture is held.
    bool transparencyStep;
    PicturePtr pic; // empty until a load succeeds
};

// Unlike a picture, a sound is tried once: the loaded flag is set before the file is looked at, so
// a missing or non-WAVE file keeps permaSound empty until resetForTests.
struct SoundItem
{
    const char *name;
    const char *file;
    bool loaded = false; // tried already (whatever it found)
    // Empty when the file could not be opened or did not start as a RIFF/WAVE file.
    SoundPtr permaSound;
};

// Same once-only rule as sounds; an unreadable file and an empty one both leave permaText empty.
struct TextItem
{
    const char *name;
    const char *file;
    bool loaded = false;
    QString permaText;
};

// Each row becomes one anonymous-namespace object: X(Grass, "Grass.bmp", false) yields
// picture_Grass{"Grass", "Grass.bmp", false, nullptr}. The accessors are parameterless functions
// in one namespace, so no two rows of any of the three tables can share a name.
#define VIRA_DEFINE_PICTURE(name, file, step) PictureItem picture_##name{#name, file, step, nullptr};
#define VIRA_DEFINE_SOUND(name, file) SoundItem sound_##name{#name, file, false, nullptr};
#define VIRA_DEFINE_TEXT(name, file) TextItem text_##name{#name, file, false, QString()};
VIRA_PICTURE_ITEMS(VIRA_DEFINE_PICTURE)
VIRA_SOUND_ITEMS(VIRA_DEFINE_SOUND)
VIRA_TEXT_ITEMS(VIRA_DEFINE_TEXT)

PictureItem *const allPictures[] = {
#define VIRA_LIST_PICTURE(name, file, step) &picture_##name,
    VIRA_PICTURE_ITEMS(VIRA_LIST_PICTURE)
};
// These arrays hold the records in table order; catalog, loadSounds, resetForTests and the by-name
// index all walk them, so a row added to a table reaches all of them with no other change.
SoundItem *const allSounds[] = {
#define VIRA_LIST_SOUND(name, file) &sound_##name,
    VIRA_SOUND_ITEMS(VIRA_LIST_SOUND)
};
TextItem *const allTexts[] = {
#define VIRA_LIST_TEXT(name, file) &text_##name,
    VIRA_TEXT_ITEMS(VIRA_LIST_TEXT)
};

// Joins the resources folder and the file name with '/', keeping case and spaces: "In Cup.wav"
// becomes <resources>/In Cup.wav.
QString resourcePath(const char *file)
{
    return Folders::resources() + u'/' + QString::fromUtf8(file);
}

// Only a call that finds pic empty reads the file; a null result is stored as is, so the next call
// tries again, and the transparency step runs on whichever call first succeeds.
PicturePtr loadPicture(PictureItem &item)
{
    if (!item.pic) {
        item.pic = Picture::load(resourcePath(item.file));
        if (item.pic && item.transparencyStep)
            item.pic->setTransparent(1);
    }
    return item.pic;
}

// A file holds a sound effect when it is a RIFF/WAVE file.
bool holdsSound(const QString &path)
{
    // Checks only the first 12 bytes: "RIFF" at offset 0 and "WAVE" at offset 8; the four size
    // bytes between them are not looked at. A file that cannot be opened or is shorter than 12
    // bytes gives false.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

SoundPtr loadSound(SoundItem &item)
{
    // The mark is set first so the header check runs at most once per record, whether it passes or
    // not.
    if (!item.loaded) {
        item.loaded = true;
        const QString path = resourcePath(item.file);
        if (holdsSound(path))
            item.permaSound = std::make_shared<Sound>(path);
    }
    return item.permaSound;
}

QString loadText(TextItem &item)
{
    // Read once; a file that cannot be opened leaves the empty string, and later calls return it
    // without trying again.
    if (!item.loaded) {
        item.loaded = true;
        QFile file(resourcePath(item.file));
        if (file.open(QIODevice::ReadOnly))
            item.permaText = QString::fromUtf8(file.readAll());
    }
    return item.permaText;
}

// A function-local static per template instantiation, so pictures and sounds each get their own
// hash, built on the first lookup of that kind and kept for the run. Lookups are exact-case:
// "grass" does not find Grass.
template <typename Item, size_t N>
Item *findByName(Item *const (&items)[N], const QString &name)
{
    static const QHash<QString, Item *> index = [&items] {
        QHash<QString, Item *> byName;
        for (Item *item : items)
            byName.insert(QString::fromUtf8(item->name), item);
        return byName;
    }();
    // An unknown name gives nullptr, and the callers then return an empty pointer without loading
    // anything.
    return index.value(name, nullptr);
}

}

namespace Assets {

// Each row becomes a function named after it, e.g. PicturePtr Grass() { return
// loadPicture(picture_Grass); }, so the accessor and pictureByName("Grass") share one record and
// one held picture.
#define VIRA_PICTURE_ACCESSOR(name, file, step) \
    PicturePtr name() { return loadPicture(picture_##name); }
#define VIRA_SOUND_ACCESSOR(name, file) \
    SoundPtr name() { return loadSound(sound_##name); }
#define VIRA_TEXT_ACCESSOR(name, file) \
    QString name() { return loadText(text_##name); }
VIRA_PICTURE_ITEMS(VIRA_PICTURE_ACCESSOR)
VIRA_SOUND_ITEMS(VIRA_SOUND_ACCESSOR)
VIRA_TEXT_ITEMS(VIRA_TEXT_ACCESSOR)

void loadSounds()
{
    // Loads every sound through loadSound, so a later InCup() returns the very object loaded here;
    // only sounds that passed the header check are handed on. A second call hands the same paths
    // to loadEffect again.
    for (SoundItem *item : allSounds) {
        if (const SoundPtr sound = loadSound(*item))
            AudioOutput::instance().loadEffect(sound->path());
    }
}

// Goes through loadPicture, so the retry and transparency rules are those of the accessor.
PicturePtr pictureByName(const QString &name)
{
    PictureItem *item = findByName(allPictures, name);
    return item ? loadPicture(*item) : nullptr;
}

SoundPtr soundByName(const QString &name)
{
    SoundItem *item = findByName(allSounds, name);
    return item ? loadSound(*item) : nullptr;
}

// Built once on first call from the tables alone, without reading any file: all pictures, then all
// sounds, then the texts, each in table order; sound and text entries always carry a false
// transparency flag.
const std::vector<CatalogEntry> &catalog()
{
    static const std::vector<CatalogEntry> entries = [] {
        std::vector<CatalogEntry> list;
        for (const PictureItem *item : allPictures)
            list.push_back({QString::fromUtf8(item->name), QString::fromUtf8(item->file), Kind::Picture, item->transparencyStep});
        for (const SoundItem *item : allSounds)
            list.push_back({QString::fromUtf8(item->name), QString::fromUtf8(item->file), Kind::Sound, false});
        for (const TextItem *item : allTexts)
            list.push_back({QString::fromUtf8(item->name), QString::fromUtf8(item->file), Kind::Text, false});
        return list;
    }();
    return entries;
}

// Clears only the loaded state; the records, pointer arrays, name indexes and catalog stay as they
// are, so pointers into them remain valid. A picture loaded after this gets its transparency step
// again.
void resetForTests()
{
    for (PictureItem *item : allPictures)
        item->pic.reset();
    for (SoundItem *item : allSounds) {
        item->loaded = false;
        item->permaSound.reset();
    }
    for (TextItem *item : allTexts) {
        item->loaded = false;
        item->permaText.clear();
    }
}

}
