/*
 * Reads, checks and writes course documents held as DOM trees. Parsing first caps the size, then
 * tries a fast reader that builds the tree directly from a narrow subset of UTF-8 markup; anything
 * outside that subset goes through a markup scan that limits nesting depth and refuses document
 * type declarations, and only then through Qt's parser. The tree is read by child position, not by
 * name, through helpers that throw CourseError when an expected child or text is missing.
 * checkCourse turns such errors into a message, and readHole feeds a hole's parts to a HoleSink in
 * a fixed order.
 */
#include "course/CourseDocument.h"

#include "platform/FileRead.h"
#include "platform/Numbers.h"

#include <QDomText>
#include <QTextStream>
#include <QStringDecoder>
#include <cstring>

namespace CourseDocument {

namespace {

// A null error pointer means the caller wants no message; fail then does nothing.
void fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

// Building a tree from a hostile text could exhaust the stack (a deeply
// nested tree is freed recursively) or memory (entities expanding into
// entities). So before the tree is built, a quick scan of the markup checks
// the depth and refuses a document type declaration (courses never have
// one; without it no entity can be declared). It reads only what it needs:
// tags, comments, CDATA sections and processing instructions. It never
// counts fewer levels than a parser would build before it meets an error.
char16_t unit(char c) { return char16_t(uchar(c)); }
// Both overloads yield a UTF-16 unit, so one scan serves bytes and QString; a char goes through
// uchar first, so a byte such as 0xE9 becomes 0x00E9 rather than a negative value.
char16_t unit(QChar c) { return c.unicode(); }

template <typename Char>
bool scanMarkup(const Char *p, qsizetype n, QString *error)
{
    // Returns 0 past the end, so lookahead near the last character never reads beyond the buffer.
    auto at = [&](qsizetype i) -> char16_t { return i < n ? unit(p[i]) : u'\0'; };
    auto startsWith = [&](qsizetype i, const char *word) {
        for (qsizetype k = 0; word[k]; ++k) {
            if (at(i + k) != char16_t(uchar(word[k])))
                return false;
        }
        return true;
    };
    auto skipPast = [&](qsizetype i, const char *end) {
        while (i < n && !startsWith(i, end))
            ++i;
        // When the end marker never comes, the scan jumps to n and finishes with success; such an
        // unfinished text is left for the parser to reject.
        return i >= n ? n : i + qsizetype(std::strlen(end));
    };
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        if (unit(p[i]) != u'<') {
            ++i;
            continue;
        }
        const char16_t next = at(i + 1);
        if (next == u'/') {
            // A stray end tag never takes the depth below zero.
            if (depth > 0)
                --depth;
            i = skipPast(i + 2, ">");
        } else if (next == u'?') {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (next == u'!') {
            fail(error, startsWith(i, "<!DOCTYPE") ? QStringLiteral("a document type declaration is not accepted in a course")
                                                  : QStringLiteral("markup that is not XML"));
            return false;
        } else {
            // A start tag: find its end, passing over quoted attribute values.
            qsizetype j = i + 1;
            // Holds the open quote character, so a '>' inside a quoted attribute value such as <a
            // t="x>y"> does not end the tag.
            char16_t quote = 0;
            while (j < n) {
                const char16_t c = unit(p[j]);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                }
                ++j;
            }
            // Only a tag that really ended can be empty: when no '>' was found, j equals n and the
            // tag counts as open. "<a><b/></a>" reaches depth 1 only.
            const bool empty = j < n && unit(p[j - 1]) == u'/';
            if (!empty && ++depth > MaxDepth) {
                fail(error, QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
                return false;
            }
            i = j + 1;
        }
    }
    return true;
}

bool scanMarkup(const QString &text, QString *error)
{
    return scanMarkup(text.constData(), text.size(), error);
}

bool scanMarkup(const QByteArray &bytes, QString *error)
{
    // The byte scan needs an encoding in which markup characters are single
    // bytes (UTF-8, Latin-1 and the like); a text in UTF-16 or UTF-32 is
    // decoded first.
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    // encodingForData looks for a byte order mark or, failing that, a '<' in a wider encoding; no
    // answer and UTF-8 both take the byte path.
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding);
        const QString text = decoder(bytes);
        return scanMarkup(text, error);
    }
    return scanMarkup(bytes.constData(), bytes.size(), error);
}

// ---- The quick road -----------------------------------------------------------
//
// Qt's parser reads about 40 KB of course in several milliseconds. The
// documents this game writes use a small part of XML: UTF-8, elements
// without attributes, text with the five named entities, no comments. This
// reader builds exactly the tree Qt's parser would build for such a text,
// several times faster, and gives up (NotSimple) at the first thing outside
// that part, or anything it would have to judge as an error: Qt's parser
// then reads the text and has the last word.

enum class Quick { Built, NotSimple };

// Names are ASCII letters, digits, '_', '-' and '.', starting with a letter or '_'; a colon or any
// byte beyond ASCII in a name sends the document to Qt.
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
// A carriage return is no blank here and counts as a control character in text, so a file with
// CRLF line ends always takes Qt's road.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

Quick quickParse(const QByteArray &bytes, QDomDocument &out)
{
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    auto startsWith = [&](const char *word, qsizetype len) { return n - i >= len && std::memcmp(p + i, word, size_t(len)) == 0; };
    auto skipBlanks = [&] {
        while (i < n && isBlank(p[i]))
            ++i;
    };

    if (startsWith("\xEF\xBB\xBF", 3))
        i += 3;
    // The declaration, when there is one, stands at the very start.
    if (startsWith("<?", 2)) {
        // Only these exact spellings are known; any other declaration, such as one with a
        // standalone part or extra spaces, gives NotSimple.
        static const char *const declarations[] = {
            "<?xml version=\"1.0\"?>", "<?xml version='1.0'?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version='1.0' encoding='UTF-8'?>",
            "<?xml version='1.0' encoding='utf-8'?>"};
        bool known = false;
        for (const char *d : declarations) {
            const qsizetype len = qsizetype(std::strlen(d));
            if (startsWith(d, len)) {
                i += len;
                known = true;
                break;
            }
        }
        if (!known)
            return Quick::NotSimple;
    }
    skipBlanks();

    QDomDocument doc;
    // The name views point into bytes, which outlives the whole parse.
    std::vector<std::pair<QDomElement, QByteArrayView>> open; // element, its name
    // The depth check below keeps the stack within MaxDepth entries, so this one reservation
    // suffices.
    open.reserve(MaxDepth);
    // UTF-8 that is not valid is Qt's to judge. A byte order mark inside
    // the text is a character of it.
    auto decode = [](QString &text, QByteArrayView bytes) {
        // A fresh decoder for each piece, so text split around entities is decoded piece by piece;
        // entities start with the ASCII '&', which never falls inside a multi-byte UTF-8 sequence,
        // so no character is cut apart.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text += utf8(bytes);
        return !utf8.hasError();
    };
    bool rootDone = false;

    while (i < n) {
        // After the root closes only blanks may follow; a comment, a second element or any other
        // character gives NotSimple.
        if (rootDone) {
            if (!isBlank(p[i]))
                return Quick::NotSimple;
            ++i;
            continue;
        }
        if (p[i] == '<') {
            if (i + 1 < n && p[i + 1] == '/') {
                // End tag: exactly the name of the open element, then '>'.
                if (open.empty())
                    return Quick::NotSimple;
                const QByteArrayView name = open.back().second;
                // The end tag must repeat the open name byte for byte and close at once: "</a >"
                // gives NotSimple. The size check keeps the memcmp and the '>' test inside the
                // buffer.
                if (n - (i + 2) < name.size() + 1 || std::memcmp(p + i + 2, name.data(), size_t(name.size())) != 0
                    || p[i + 2 + name.size()] != '>')
                    return Quick::NotSimple;
                i += 2 + name.size() + 1;
                open.pop_back();
                rootDone = open.empty();
                continue;
            }
            // Start tag: a name, then '>' or "/>" at once.
            qsizetype j = i + 1;
            // Comments, processing instructions and CDATA sections start with a character that is
            // no name start, so each of them ends the quick road here.
            if (j >= n || !isNameStart(p[j]))
                return Quick::NotSimple;
            while (j < n && isNameChar(p[j]))
                ++j;
            const QByteArrayView name(p + i + 1, j - (i + 1));
            bool empty = false;
            // Anything after the name other than '>' or "/>", such as a blank or the attribute in
            // <a b="1">, gives NotSimple.
            if (j < n && p[j] == '>') {
                ++j;
            } else if (n - j >= 2 && p[j] == '/' && p[j + 1] == '>') {
                j += 2;
                empty = true;
            } else {
                return Quick::NotSimple;
            }
            // Matches scanMarkup's count, empty elements excluded, so a document too deep for the
            // scan is never built here; it goes to Qt's road, where the scan reports it.
            if (!empty && int(open.size()) >= MaxDepth)
                return Quick::NotSimple;
            // The name is ASCII only, so Latin-1 gives the same characters as UTF-8.
            QDomElement e = doc.createElement(QString::fromLatin1(name));
            if (open.empty())
                doc.appendChild(e);
            else
                open.back().first.appendChild(e);
            // An empty root such as "<Course/>" completes the document at once.
            if (empty)
                rootDone = open.empty();
            else
                open.emplace_back(e, name);
            i = j;
            continue;
        }
        // Text up to the next tag.
        if (open.empty())
            return Quick::NotSimple;
        const qsizetype start = i;
        bool visible = false;  // an ASCII character that is no blank
        bool wide = false;     // a byte beyond ASCII
        bool entities = false;
        while (i < n && p[i] != '<') {
            const uchar c = uchar(p[i]);
            // Control characters other than tab and newline, carriage return included, give
            // NotSimple.
            if (c < 0x20 && c != '\t' && c != '\n')
                return Quick::NotSimple;
            if (c >= 0x80)
                wide = true;
            else if (c > 0x20)
                visible = true;
            // Text holding "]]>", as in "a]]>b", is left to Qt.
            if (c == '&')
                entities = true;
            else if (c == '>' && i - start >= 2 && p[i - 1] == ']' && p[i - 2] == ']')
                return Quick::NotSimple;
            ++i;
        }
        // Text running to the end without a '<' means an element left open.
        if (i >= n)
            return Quick::NotSimple;
        // visible counts only ASCII characters above space, so a text of non-ASCII letters alone,
        // such as "é", is not visible and, being wide, goes to Qt.
        if (!visible) {
            // Text of blanks only is no node; other white space (beyond
            // ASCII) is left to Qt to judge.
            if (wide)
                return Quick::NotSimple;
            continue;
        }
        QString text;
        if (!entities) {
            if (!decode(text, QByteArrayView(p + start, i - start)))
                return Quick::NotSimple;
        } else {
            // Splits the run at each '&': "a&amp;b" decodes "a", adds '&' for "&amp;", then
            // decodes "b", giving "a&b". Character references such as "&#65;" and any other name
            // give NotSimple.
            qsizetype k = start;
            while (k < i) {
                qsizetype amp = k;
                while (amp < i && p[amp] != '&')
                    ++amp;
                if (!decode(text, QByteArrayView(p + k, amp - k)))
                    return Quick::NotSimple;
                if (amp >= i)
                    break;
                static const struct { const char *name; char16_t ch; } named[] = {
                    {"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
                bool found = false;
                for (const auto &e : named) {
                    const qsizetype len = qsizetype(std::strlen(e.name));
                    // i - amp bounds the match to this text run, so an entity name cannot reach
                    // into the next tag.
                    if (i - amp >= len && std::memcmp(p + amp, e.name, size_t(len)) == 0) {
                        text += QChar(e.ch);
                        k = amp + len;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return Quick::NotSimple;
            }
        }
        // U+FFFE and U+FFFF can only come from multi-byte sequences, so the search runs only when
        // a byte beyond ASCII was seen; text holding either goes to Qt.
        if (wide && (text.contains(QChar(0xFFFE)) || text.contains(QChar(0xFFFF))))
            return Quick::NotSimple;
        open.back().first.appendChild(doc.createTextNode(text));
    }
    // Empty input, blanks only, or a root left open gives NotSimple.
    if (!rootDone)
        return Quick::NotSimple;
    // out is written only on success, so after NotSimple it is as the caller left it.
    out = doc;
    return Quick::Built;
}

Quick quickParse(const QString &text, QDomDocument &out)
{
    // A QString is re-encoded as UTF-8, so both overloads run the same byte reader.
    return quickParse(text.toUtf8(), out);
}

template <typename Text>
bool parseWithQt(const Text &text, QDomDocument &out, QString *error)
{
    // The scan runs before Qt's parser builds any tree, so a too-deep or declaration-bearing
    // document is refused without being built.
    if (!scanMarkup(text, error))
        return false;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off; the message carries the line and column Qt reports.
    if (!doc.setContent(text, false, &message, &line, &column)) {
        fail(error, QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message));
        return false;
    }
    // A text Qt accepts but that has no root element is still refused.
    if (doc.documentElement().isNull()) {
        fail(error, QStringLiteral("no root element"));
        return false;
    }
    out = doc;
    return true;
}

template <typename Text>
bool parseText(const Text &text, qsizetype size, QDomDocument &out, QString *error)
{
    // The size cap comes first, so an oversized text reaches neither parser.
    if (size > MaxCourseBytes) {
        fail(error, QStringLiteral("larger than %1 bytes").arg(MaxCourseBytes));
        return false;
    }
    if (quickParse(text, out) == Quick::Built)
        return true;
    return parseWithQt(text, out, error);
}

bool isTextNode(const QDomNode &node)
{
    // CDATA sections count as text wherever values are read; only Qt's road produces them.
    return node.isText() || node.isCDATASection();
}

// The first child that carries content: text or an element; comments and
// processing instructions are passed over.
QDomNode firstContent(const QDomNode &parent)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (isTextNode(n) || n.isElement())
            return n;
    }
    return {};
}

ItemRead readItem(const QDomElement &item, HoleLayout layout)
{
    ItemRead it;
    // The position (child 1) is read before the Shape (child 0), so an item missing its position
    // throws before its Shape text is looked at.
    it.position = readPoint(value(need(item, 1)));
    const QString shape = value(need(item, 0));
    it.value = Numbers::val(shape);
    it.read = Numbers::saturate(it.value);
    // The Game layout keeps the saturated number as read; other layouts pass the text to
    // readShape, where 0 becomes 1.
    it.shape = layout == HoleLayout::Game ? it.read : readShape(shape);
    return it;
}

void readContainer(const QDomElement &hole, Container index, bool required, HoleLayout layout, HoleSink &sink)
{
    // A missing required container throws from need; a missing optional one is a null element,
    // firstChild gives null and the loop runs zero times, yet the sink still gets its begin and
    // end calls.
    const QDomElement container = required ? need(hole, index) : child(hole, index);
    sink.beginContainer(index);
    for (QDomElement e = firstChild(container); !e.isNull(); e = e.nextSiblingElement()) {
        // The Container value is also the child position inside the hole. A wall takes its start
        // from the first child and its end from the last, so a wall with one child has start equal
        // to end.
        if (index == Boards) {
            Wall w;
            w.start = readPoint(value(need(e, 0)));
            w.end = readPoint(value(lastChild(e)));
            sink.wall(w);
        } else {
            sink.item(index, readItem(e, layout));
        }
    }
    sink.endContainer(index);
}

// Gathers a whole hole.
struct ContentSink : HoleSink
{
    HoleContent h;
    void par(const QString &text) override { h.par = text; }
    void cup(Point point) override { h.cup = point; }
    void tee(Point point) override { h.tee = point; }
    void beginContainer(Container) override {}
    void wall(const Wall &wall) override { h.walls.push_back(wall); }
    void item(Container container, const ItemRead &item) override
    {
        // Indexed by container - Rocks, so Rocks, Sands, Hills, Misc and Clipart must be
        // consecutive Container values in that order; Boards never reaches here, since
        // readContainer sends its children to wall().
        std::vector<Item> *lists[] = {&h.rocks, &h.sands, &h.hills, &h.misc, &h.clipart};
        lists[container - Rocks]->push_back({item.shape, item.position});
    }
    void endContainer(Container) override {}
    void text(const QString &text) override { h.text = text; }
};

} // namespace

namespace Parsers {

bool quick(const QByteArray &bytes, QDomDocument &out)
{
    // Each Parsers function tries one road alone, with the size cap, and reports no message; quick
    // also answers false for a text outside its subset.
    return bytes.size() <= MaxCourseBytes && quickParse(bytes, out) == Quick::Built;
}

bool qt(const QByteArray &bytes, QDomDocument &out)
{
    return bytes.size() <= MaxCourseBytes && parseWithQt(bytes, out, nullptr);
}

// Compares node type, name and value, then children pairwise in order; a child list that runs out
// before the other's means the trees differ. Attributes are not compared.
bool sameTree(const QDomNode &a, const QDomNode &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.nodeType() != b.nodeType() || a.nodeName() != b.nodeName() || a.nodeValue() != b.nodeValue())
        return false;
    QDomNode x = a.firstChild();
    QDomNode y = b.firstChild();
    for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling()) {
        if (!sameTree(x, y))
            return false;
    }
    return x.isNull() && y.isNull();
}

}

// ---- Parsing and writing ---------------------------------------------------

bool parse(const QByteArray &bytes, QDomDocument &out, QString *error)
{
    // The byte count is what the size cap measures.
    return parseText(bytes, bytes.size(), out, error);
}

bool parse(const QString &text, QDomDocument &out, QString *error)
{
    // Measured in UTF-16 units: near enough to bytes for the size limit.
    return parseText(text, text.size(), out, error);
}

bool parseFile(const QString &path, QDomDocument &out, QString *error)
{
    QByteArray bytes;
    // whole gets the same cap and the error pointer; on Failed no message is set here, so any text
    // whole left in error stands.
    switch (FileRead::whole(path, MaxCourseBytes, bytes, error)) {
    case FileRead::Result::Read:
        return parse(bytes, out, error);
    case FileRead::Result::NotAFile:
        fail(error, QStringLiteral("not a file"));
        return false;
    case FileRead::Result::TooLarge:
        fail(error, QStringLiteral("larger than %1 bytes").arg(MaxCourseBytes));
        return false;
    case FileRead::Result::Failed:
        break;
    }
    return false;
}

QByteArray serialize(const QDomDocument &doc)
{
    QString text;
    QTextStream stream(&text);
    // Only the document element is saved, and indent -1 adds no whitespace; an XML declaration or
    // nodes beside the root are not written.
    doc.documentElement().save(stream, -1);
    stream.flush();
    return text.toUtf8();
}

QString newCourseText()
{
    // Built once. Each hole holds par, cup position, tee, the six containers and the text at child
    // 9, where holeText looks; the best score holds the values clearedBestScore returns, and the
    // version stands last, where versionElement finds it.
    static const QString text = [] {
        QString t = QStringLiteral("<VMKDeze><CourseName>New Course</CourseName><Holes>");
        const QString hole = QStringLiteral(
            "<Hole><Par>3</Par><HoleXY>10,10</HoleXY><Tee>400,300</Tee><Boards></Boards><Rocks></Rocks>"
            "<Sand></Sand><Hills></Hills><Misc></Misc><Clipart></Clipart><Text></Text></Hole>");
        for (int i = 0; i < HoleCount; ++i)
            t += hole;
        t += QStringLiteral("</Holes><BestScore><Name>Unknown</Name><Score>1800</Score><Date>2/11/1973</Date>"
                            "</BestScore><Version>2</Version></VMKDeze>");
        return t;
    }();
    return text;
}

bool checkCourse(const QDomDocument &doc, QString *why)
{
    try {
        const QDomElement r = root(doc);
        // The course name, holes and best score are children 0 to 2 of the root, so fewer than
        // three fails before any of them is read.
        if (childCount(r) < 3)
            throw CourseError("the root holds fewer than three elements");
        courseName(doc);
        const QDomElement holes = holesElement(doc);
        // Holes beyond HoleCount are allowed; only missing ones fail.
        if (childCount(holes) < HoleCount)
            throw CourseError("fewer than 18 holes");
        // The score card reads every par from the start; a hole's objects
        // are read when the round builds that hole, which reports a hole it
        // cannot build and goes on.
        for (int i = 0; i < HoleCount; ++i) {
            try {
                parText(doc, i);
            } catch (const CourseError &e) {
                // Prefixes the 1-based hole number: a failure at index 4 reads "hole 5: ...".
                throw CourseError(QStringLiteral("hole %1: %2").arg(i + 1).arg(QString::fromUtf8(e.what())).toStdString());
            }
        }
        // Requires three best-score children, each holding text; the version element is not
        // checked.
        bestScore(doc);
    } catch (const CourseError &e) {
        fail(why, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// ---- Positions ----------------------------------------------------------------

QDomElement child(const QDomNode &parent, int index)
{
    // Counts element children only, so text and comments between them don't shift positions; a
    // negative index, a null parent or an index past the last element gives a null element.
    if (index < 0 || parent.isNull())
        return {};
    QDomElement e = parent.firstChildElement();
    for (int i = 0; i < index && !e.isNull(); ++i)
        e = e.nextSiblingElement();
    return e;
}

QDomElement firstChild(const QDomNode &parent)
{
    return parent.isNull() ? QDomElement() : parent.firstChildElement();
}

QDomElement lastChild(const QDomNode &parent)
{
    return parent.isNull() ? QDomElement() : parent.lastChildElement();
}

int childCount(const QDomNode &parent)
{
    int n = 0;
    if (parent.isNull())
        return 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

QDomElement need(const QDomNode &parent, int index)
{
    QDomElement e = child(parent, index);
    if (e.isNull()) {
        // The message names the parent and the 0-based index, such as "Hole has no child 9".
        const QString name = parent.isNull() ? QStringLiteral("a missing element") : parent.nodeName();
        throw CourseError(QStringLiteral("%1 has no child %2").arg(name).arg(index).toStdString());
    }
    return e;
}

QDomElement root(const QDomDocument &doc)
{
    QDomElement r = doc.documentElement();
    if (r.isNull())
        throw CourseError("no course document");
    return r;
}

QDomElement courseNameElement(const QDomDocument &doc) { return need(root(doc), 0); }
QDomElement holesElement(const QDomDocument &doc) { return need(root(doc), 1); }
QDomElement bestScoreElement(const QDomDocument &doc) { return need(root(doc), 2); }

QDomElement versionElement(const QDomDocument &doc)
{
    // The version is the root's last element, not a fixed position, so extra elements before it
    // don't move it.
    QDomElement last = lastChild(root(doc));
    if (last.isNull())
        throw CourseError("the root has no children");
    return last;
}

QDomElement hole(const QDomDocument &doc, int index)
{
    // The index is 0-based; the message is 1-based.
    if (index < 0 || index >= HoleCount)
        throw CourseError(QStringLiteral("there is no hole %1").arg(index + 1).toStdString());
    return need(holesElement(doc), index);
}

// ---- Values -------------------------------------------------------------------

bool hasValue(const QDomElement &element)
{
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (isTextNode(n))
            return true;
    }
    return false;
}

QString value(const QDomElement &element)
{
    QString text;
    bool found = false;
    // Joins every text and CDATA child, passing over child elements: <a>1<b/>2</a> gives "12". An
    // element with no text node at all, like <Boards></Boards>, throws instead of giving an empty
    // string.
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (isTextNode(n)) {
            text += n.nodeValue();
            found = true;
        }
    }
    if (!found) {
        const QString name = element.isNull() ? QStringLiteral("a missing element") : element.nodeName();
        throw CourseError(QStringLiteral("%1 holds no text").arg(name).toStdString());
    }
    return text;
}

void setValue(QDomElement element, const QString &text)
{
    QDomNode first;
    std::vector<QDomNode> others;
    // Keeps the first text node and removes the rest, so value() afterwards returns exactly text;
    // child elements stay in place. With no text node it throws before changing anything.
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!isTextNode(n))
            continue;
        if (first.isNull())
            first = n;
        else
            others.push_back(n);
    }
    if (first.isNull()) {
        const QString name = element.isNull() ? QStringLiteral("a missing element") : element.nodeName();
        throw CourseError(QStringLiteral("%1 holds no text").arg(name).toStdString());
    }
    first.setNodeValue(text);
    for (QDomNode &n : others)
        element.removeChild(n);
}

void putValue(QDomElement element, const QString &text)
{
    if (element.isNull())
        throw CourseError("there is no element to hold the text");
    // An element without text gets a new text node appended; setValue handles the others.
    if (hasValue(element)) {
        setValue(element, text);
        return;
    }
    element.appendChild(element.ownerDocument().createTextNode(text));
}

QString cleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        // Drops C0 controls (tab and newline among them), DEL and the C1 range, U+FFFE and U+FFFF,
        // and any surrogate without its partner; "a\tb" becomes "ab", and a valid pair is copied
        // whole.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

// ---- Text forms -----------------------------------------------------------

Point readPoint(QStringView text)
{
    Point p;
    // x is read from the whole text and y from what follows the first comma; with no comma y
    // repeats x.
    p.x = Numbers::toInt32(text);
    const qsizetype comma = text.indexOf(u',');
    p.y = comma < 0 ? p.x : Numbers::toInt32(text.mid(comma + 1));
    return p;
}

QString pointText(int x, int y)
{
    return QString::number(x) + u',' + QString::number(y);
}

int readShape(QStringView text)
{
    const int shape = Numbers::toInt32(text);
    // A text read as 0 becomes Shape 1.
    return shape == 0 ? 1 : shape;
}

// ---- The parts of a course ------------------------------------------------

QString courseName(const QDomDocument &doc)
{
    return value(courseNameElement(doc));
}

double versionValue(const QDomDocument &doc)
{
    // Comments and processing instructions before the value are passed over; an element as first
    // content gives version 0, and no content throws.
    const QDomNode first = firstContent(versionElement(doc));
    if (first.isNull())
        throw CourseError("the version holds nothing");
    if (first.isElement())
        return 0;
    return Numbers::val(first.nodeValue());
}

bool isVersion2(const QDomDocument &doc)
{
    // Only a value equal to 2.0 counts.
    return versionValue(doc) == 2.0;
}

QString parText(const QDomDocument &doc, int holeIndex)
{
    // The par is child 0 of the hole.
    return value(need(hole(doc, holeIndex), 0));
}

int par(const QDomDocument &doc, int holeIndex)
{
    return Numbers::toInt32(parText(doc, holeIndex));
}

BestScore bestScore(const QDomDocument &doc)
{
    const QDomElement best = bestScoreElement(doc);
    BestScore b;
    // Name, score and date are children 0, 1 and 2 of the best score, each required to hold text.
    b.Name = value(need(best, 0));
    b.Score = value(need(best, 1));
    b.Date = value(need(best, 2));
    return b;
}

void setBestScore(const QDomDocument &doc, const BestScore &score)
{
    const QDomElement best = bestScoreElement(doc);
    const QDomElement name = need(best, 0);
    const QDomElement total = need(best, 1);
    const QDomElement date = need(best, 2);
    // All three must hold text before any is changed.
    value(name);
    value(total);
    value(date);
    // Each value passes through cleanText before it is stored.
    setValue(name, cleanText(score.Name));
    setValue(total, cleanText(score.Score));
    setValue(date, cleanText(score.Date));
}

BestScore clearedBestScore()
{
    // The same three values newCourseText writes.
    return {QStringLiteral("Unknown"), QStringLiteral("1800"), QStringLiteral("2/11/1973")};
}

// ---- Holes ------------------------------------------------------------------

void readHole(const QDomElement &holeElement, HoleLayout layout, HoleSink &sink)
{
    if (holeElement.isNull())
        throw CourseError("there is no such hole");
    // The sink receives par, cup, tee, then Boards, Rocks and Sands, always in this order; an
    // exception stops the calls midway, leaving the sink with what it got so far.
    sink.par(value(need(holeElement, 0)));
    sink.cup(readPoint(value(need(holeElement, 1))));
    sink.tee(readPoint(value(need(holeElement, 2))));
    for (Container c : {Boards, Rocks, Sands})
        readContainer(holeElement, c, true, layout, sink);
    // A Version1 hole stops after the three required containers, and its sink gets no text call.
    if (layout == HoleLayout::Version1)
        return;
    // These containers are optional, so a hole lacking them still reads.
    for (Container c : {Hills, Misc, Clipart})
        readContainer(holeElement, c, false, layout, sink);
    sink.text(holeText(holeElement));
}

HoleContent readHole(const QDomElement &holeElement, HoleLayout layout)
{
    ContentSink sink;
    readHole(holeElement, layout, sink);
    // On an exception no content is returned; the partly filled sink is dropped.
    return sink.h;
}

QString holeText(const QDomElement &holeElement)
{
    // Reads three levels by position: child 9 of the hole, its first element, and that element's
    // first element; <Text><a><b>hi</b></a></Text> gives "hi". A missing level or no text gives an
    // empty string, never an exception.
    const QDomElement level1 = child(holeElement, 9);
    const QDomElement level2 = firstChild(level1);
    const QDomElement level3 = child(level2, 0);
    if (level3.isNull() || !hasValue(level3))
        return {};
    return value(level3);
}

}
