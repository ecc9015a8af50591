/*
 * Walks a course document by element position. elementChild steps along sibling elements, and
 * textNode finds an element's first text child, passing over comments and processing instructions.
 * textOf, setTextOf and parText throw std::runtime_error on missing parts, while bestScore returns
 * a null element instead.
 */
#include "game/play/CourseReading.h"

#include <stdexcept>

namespace CourseReading {

// A negative index or a null parent gives a null element. An index past the last element also ends
// null, because the loop stops once child is null.
QDomElement elementChild(const QDomNode &parent, int index)
{
    if (index < 0 || parent.isNull())
        return {};
    QDomElement child = parent.firstChildElement();
    for (int i = 0; i < index && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return child;
}

namespace {

// Any other kind of node before the text, such as an element, ends the search with an error rather
// than being passed over.
QDomNode textNode(const QDomElement &element)
{
    if (element.isNull())
        throw std::runtime_error("missing element");
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment() || node.isProcessingInstruction())
            continue;
        if (!node.isText()) // text and CDATA
            break;
        return node;
    }
    throw std::runtime_error("element without text");
}

}

QString textOf(const QDomElement &element) { return textNode(element).nodeValue(); }

void setTextOf(const QDomElement &element, const QString &text) { textNode(element).setNodeValue(text); }

QString parText(const QDomDocument &course, int hole)
{
    if (course.isNull())
        throw std::runtime_error("no course");
    const QDomElement holes = elementChild(course.documentElement(), 1);
    // Hole 0 or below already gives a null element here, since elementChild rejects a negative
    // index, so it ends as "no such hole" either way.
    const QDomElement holeElement = elementChild(holes, hole - 1);
    if (hole < 1 || holeElement.isNull())
        throw std::runtime_error("no such hole");
    return textOf(elementChild(holeElement, 0));
}

QDomElement bestScore(const QDomDocument &course)
{
    if (course.isNull())
        return {};
    return elementChild(course.documentElement(), 2);
}

}
