#include "course/CourseDocument.h"

#include "platform/Numbers.h"

#include <QDomText>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace CourseDocument {

namespace {

void fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

// A first pass over the text with the stream reader: well-formedness, depth
// and no document type declaration, before the tree is built. Building a
// tree from a hostile text could otherwise exhaust the stack (deep nesting,
// when the tree is freed) or memory (entities expanding into entities).
bool prescan(QXmlStreamReader &reader, QString *error)
{
    int depth = 0;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            sawRoot = true;
            if (++depth > MaxDepth) {
                fail(error, QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            fail(error, QStringLiteral("a document type declaration is not accepted in a course"));
            return false;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        fail(error, QStringLiteral("line %1, column %2: %3")
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString()));
        return false;
    }
    if (!sawRoot) {
        fail(error, QStringLiteral("no root element"));
        return false;
    }
    return true;
}

template <typename Text>
bool parseText(const Text &text, qsizetype size, QDomDocument &out, QString *error)
{
    if (size > MaxCourseBytes) {
        fail(error, QStringLiteral("larger than %1 bytes").arg(MaxCourseBytes));
        return false;
    }
    QXmlStreamReader reader(text);
    if (!prescan(reader, error))
        return false;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(text, false, &message, &line, &column)) {
        fail(error, QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message));
        return false;
    }
    if (doc.documentElement().isNull()) {
        fail(error, QStringLiteral("no root element"));
        return false;
    }
    out = doc;
    return true;
}

bool isTextNode(const QDomNode &node)
{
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

std::vector<Item> readItems(const QDomElement &container)
{
    std::vector<Item> items;
    for (QDomElement item = firstChild(container); !item.isNull(); item = item.nextSiblingElement()) {
        Item it;
        it.position = readPoint(value(need(item, 1)));
        it.shape = readShape(value(need(item, 0)));
        items.push_back(it);
    }
    return items;
}

std::vector<Item> readOptionalItems(const QDomElement &hole, int index)
{
    const QDomElement container = child(hole, index);
    if (container.isNull())
        return {};
    return readItems(container);
}

} // namespace

// ---- Parsing and writing ---------------------------------------------------

bool parse(const QByteArray &bytes, QDomDocument &out, QString *error)
{
    return parseText(bytes, bytes.size(), out, error);
}

bool parse(const QString &text, QDomDocument &out, QString *error)
{
    // Measured in UTF-16 units: near enough to bytes for the size limit.
    return parseText(text, text.size(), out, error);
}

bool parseFile(const QString &path, QDomDocument &out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return false;
    }
    if (file.size() > MaxCourseBytes) {
        fail(error, QStringLiteral("larger than %1 bytes").arg(MaxCourseBytes));
        return false;
    }
    // Read at most one byte past the limit: a file that grows meanwhile, or
    // a device that reports no size, is still refused without reading it all.
    const QByteArray bytes = file.read(MaxCourseBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        fail(error, file.errorString());
        return false;
    }
    return parse(bytes, out, error);
}

QByteArray serialize(const QDomDocument &doc)
{
    QString text;
    QTextStream stream(&text);
    doc.documentElement().save(stream, -1);
    stream.flush();
    return text.toUtf8();
}

QString newCourseText()
{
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
        if (childCount(r) < 4)
            throw CourseError("the root holds fewer than four elements");
        courseName(doc);
        const QDomElement holes = holesElement(doc);
        if (childCount(holes) < HoleCount)
            throw CourseError("fewer than 18 holes");
        for (int i = 0; i < HoleCount; ++i) {
            try {
                readHole(child(holes, i), HoleLayout::Version2);
            } catch (const CourseError &e) {
                throw CourseError(QStringLiteral("hole %1: %2").arg(i + 1).arg(QString::fromUtf8(e.what())).toStdString());
            }
        }
        bestScore(doc);
        versionValue(doc);
    } catch (const CourseError &e) {
        fail(why, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// ---- Positions ----------------------------------------------------------------

QDomElement child(const QDomNode &parent, int index)
{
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
    QDomElement last = lastChild(root(doc));
    if (last.isNull())
        throw CourseError("the root has no children");
    return last;
}

QDomElement hole(const QDomDocument &doc, int index)
{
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
    return shape == 0 ? 1 : shape;
}

// ---- The parts of a course ------------------------------------------------

QString courseName(const QDomDocument &doc)
{
    return value(courseNameElement(doc));
}

double versionValue(const QDomDocument &doc)
{
    const QDomNode first = firstContent(versionElement(doc));
    if (first.isNull())
        throw CourseError("the version holds nothing");
    if (first.isElement())
        return 0;
    return Numbers::val(first.nodeValue());
}

bool isVersion2(const QDomDocument &doc)
{
    return versionValue(doc) == 2.0;
}

QString parText(const QDomDocument &doc, int holeIndex)
{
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
    setValue(name, cleanText(score.Name));
    setValue(total, cleanText(score.Score));
    setValue(date, cleanText(score.Date));
}

BestScore clearedBestScore()
{
    return {QStringLiteral("Unknown"), QStringLiteral("1800"), QStringLiteral("2/11/1973")};
}

// ---- Holes ------------------------------------------------------------------

HoleContent readHole(const QDomElement &holeElement, HoleLayout layout)
{
    if (holeElement.isNull())
        throw CourseError("there is no such hole");
    HoleContent h;
    h.par = value(need(holeElement, 0));
    h.cup = readPoint(value(need(holeElement, 1)));
    h.tee = readPoint(value(need(holeElement, 2)));

    const QDomElement boards = need(holeElement, 3);
    for (QDomElement board = firstChild(boards); !board.isNull(); board = board.nextSiblingElement()) {
        Wall w;
        w.start = readPoint(value(need(board, 0)));
        w.end = readPoint(value(lastChild(board)));
        h.walls.push_back(w);
    }
    h.rocks = readItems(need(holeElement, 4));
    h.sands = readItems(need(holeElement, 5));
    if (layout == HoleLayout::Version2) {
        h.hills = readOptionalItems(holeElement, 6);
        h.misc = readOptionalItems(holeElement, 7);
        h.clipart = readOptionalItems(holeElement, 8);
        h.text = holeText(holeElement);
    }
    return h;
}

QString holeText(const QDomElement &holeElement)
{
    const QDomElement level1 = child(holeElement, 9);
    const QDomElement level2 = firstChild(level1);
    const QDomElement level3 = child(level2, 0);
    if (level3.isNull() || !hasValue(level3))
        return {};
    return value(level3);
}

}
