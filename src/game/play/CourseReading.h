#pragma once
// The few places of a course document that the round reads and writes, each
// reached by its position among its parent's elements, never by name: the
// root's element 1 holds the 18 holes (a hole's element 0 is its par), the
// root's element 2 the best score (elements 0 name, 1 score, 2 date).
#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace CourseReading {

// Element child `index` of `parent`, or a null element.
QDomElement elementChild(const QDomNode &parent, int index);

// The text of an element: its first child, which must be a text node.
// Throws std::runtime_error when the element is missing or holds no text.
QString textOf(const QDomElement &element);
// Replaces that text; throws like textOf.
void setTextOf(const QDomElement &element, const QString &text);

// The par text of hole 1 to 18 as stored; throws std::runtime_error when the
// document lacks the hole or its par.
QString parText(const QDomDocument &course, int hole);

// The best-score element (the root's element 2), or a null element.
QDomElement bestScore(const QDomDocument &course);

}
