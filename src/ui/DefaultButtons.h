#pragma once
// A window's default and cancel buttons: Return (or Enter) presses the
// default button, Escape the cancel button, when the key reaches the window
// unused, typed where no control takes it or passed up by a control that has
// no use for it. A key that an open drop-down list or menu uses goes to that
// list alone: the list is a window of its own, so its keys never reach here.
//
// A button that is hidden or disabled is not pressed; either button may be
// missing (nullptr), and one button may be both.
class QAbstractButton;
class QWidget;

namespace DefaultButtons {

void install(QWidget *window, QAbstractButton *defaultButton, QAbstractButton *cancelButton);

}
