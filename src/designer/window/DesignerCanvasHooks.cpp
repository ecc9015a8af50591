/*
 * Implements the base canvas hooks and the registry of the single factory that creates them.
 * makeDesignerCanvasHooks asks the installed factory first and falls back to the plain base class
 * when no factory is set or the factory returns nothing. The base handlers draw a blank bordered
 * field, echo the pointer's coordinates into two labels, end half-drawn walls, and keep the delete
 * group's enabled state in step with the mode selector and the delete-type selector. Every handler
 * works through the frmDesign reference d.
 */
#include "designer/window/DesignerCanvasHooks.h"

#include "designer/rules/CanvasPoint.h"
#include "designer/rules/ToolTable.h"
#include "designer/window/frmDesign.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
DesignerCanvasFactory &factory()
{
    // A function-local static, so one factory is shared by every designer window created after it
    // is installed.
    static DesignerCanvasFactory f;
    return f;
}

bool isRemovalMode(int mode)
{
    using namespace DesignerTools;
    return mode == EraseWall || mode == RemoveRock || mode == RemoveSand || mode == RemoveHill
        || mode == RemoveMisc || mode == RemoveClipart;
}
}

void setDesignerCanvasFactory(DesignerCanvasFactory f) { factory() = std::move(f); }

std::unique_ptr<DesignerCanvasHooks> makeDesignerCanvasHooks(frmDesign &designer)
{
    if (factory()) {
        // A factory that returns null still leaves the window with working base hooks.
        if (auto hooks = factory()(designer))
            return hooks;
    }
    return std::make_unique<DesignerCanvasHooks>(designer);
}

void DesignerCanvasHooks::DrawScreen(QPainter &g, int, int)
{
    // The base draws no preview, so mx and my are unused.
    g.fillRect(QRect(0, 0, CanvasPoint::CanvasWidth, CanvasPoint::CanvasHeight), Qt::white);
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    // One less than the width and height, so the 1-pixel outline's right and bottom edges fall on
    // the canvas's last column and row and not just past them.
    g.drawRect(QRect(0, 0, CanvasPoint::CanvasWidth - 1, CanvasPoint::CanvasHeight - 1));
}

void DesignerCanvasHooks::Canvas1_Paint(QPainter &g)
{
    // When the pointer is not on the canvas, (-1, -1) is passed instead, which is a point outside
    // the field.
    const QPoint p = d.PointerOnCanvas().value_or(QPoint(-1, -1));
    DrawScreen(g, p.x(), p.y());
}

// Returning true makes the canvas follow the drag and release; this happens only when a hole
// number is selected (index -1 means none).
bool DesignerCanvasHooks::Canvas1_MouseDown(int, int) { return d.pmHoleNumber->currentIndex() >= 0; }

void DesignerCanvasHooks::Canvas1_MouseUp(int, int) { d.RedrawCanvas(); }

void DesignerCanvasHooks::Canvas1_MouseMove(int x, int y)
{
    // The labels show the snapped point; the redraw is what moves the preview.
    const QPoint p = CanvasPoint::snapped(QPoint(x, y), d.SnapOn());
    d.RedrawCanvas();
    d.StaticText10->setText(QString::number(p.x()));
    d.StaticText11->setText(QString::number(p.y()));
}

void DesignerCanvasHooks::Canvas1_MouseDrag(int x, int y)
{
    // During a drag the labels show the raw, unsnapped point.
    d.StaticText10->setText(QString::number(x));
    d.StaticText11->setText(QString::number(y));
}

void DesignerCanvasHooks::EndPendingWall()
{
    auto &walls = d.myBoards;
    // A wall is unfinished when the last entry is null or not Complete.
    const bool unfinished = !walls.empty() && (!walls.back() || !walls.back()->Complete);
    // With nothing pending there is nothing to reset, so calling this again is harmless.
    if (d.DrawState == 0 && !unfinished)
        return;
    if (unfinished)
        walls.pop_back();
    d.DrawState = 0;
    d.StaticText8->setText(QStringLiteral("-"));
    d.StaticText9->setText(QStringLiteral("-"));
    d.btnCancelWall->setText(QStringLiteral("Delete Last Wall"));
}

void DesignerCanvasHooks::pmMainAction_Change()
{
    const int mode = d.MainAction();
    // Removal modes enable the delete group, AddMisc leaves it as it is, and any other mode
    // disables it and resets the delete-type selector to its prompt.
    if (isRemovalMode(mode)) {
        d.pmDeleteIndex->setEnabled(true);
        d.PushButton1->setEnabled(true);
    } else if (mode != DesignerTools::AddMisc) {
        d.pmDeleteIndex->setEnabled(false);
        d.PushButton1->setEnabled(false);
        // Blocking the selector's signals keeps PopupMenu3_Change from running and setting the
        // mode again.
        const QSignalBlocker block(d.PopupMenu3);
        d.PopupMenu3->setCurrentIndex(0);
    }
    d.RedrawCanvas();
}

void DesignerCanvasHooks::PopupMenu3_Change()
{
    static constexpr int removalModes[] = {DesignerTools::EraseWall, DesignerTools::RemoveRock,
                                           DesignerTools::RemoveSand, DesignerTools::RemoveHill,
                                           DesignerTools::RemoveMisc, DesignerTools::RemoveClipart};
    const int row = d.PopupMenu3->currentIndex();
    // Rows 1 to 6 select removalModes in order; for example, row 3 ("Soft Hazzard") gives
    // RemoveSand. SetMainAction then runs pmMainAction_Change, which enables the delete group.
    if (row >= 1 && row <= 6) {
        d.SetMainAction(removalModes[row - 1]);
        return;
    }
    // Row 0 (or no row) falls back to wall start mode only when AddObjectType() is negative.
    if (d.AddObjectType() < 0)
        d.SetMainAction(DesignerTools::WallStartPoint);
    d.pmDeleteIndex->setEnabled(false);
    d.PushButton1->setEnabled(false);
    d.RedrawCanvas();
}
