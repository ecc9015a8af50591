/*
 * Sets up the hidden window that holds the movie writer; the writer is released on close and on
 * destruction.
 */
#include "game/play/frmQT.h"

#include <QCloseEvent>

frmQT::frmQT()
{
    setObjectName(QStringLiteral("frmQT"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

frmQT::~frmQT() { release(); }

void frmQT::Layout()
{
    setWindowTitle(QStringLiteral("QT Form"));
    setContentSize(359, 67);
    setVisible(false);
}

void frmQT::release()
{
    // Cleared before the writer it points into.
    vt = nullptr;
    m.reset();
}

void frmQT::closeEvent(QCloseEvent *event)
{
    release();
    event->accept();
}
