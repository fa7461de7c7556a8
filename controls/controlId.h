#pragma once

class QWidget;

// Controls of a dialog are known by a number, as in a dialog template. The
// number is kept as a dynamic property of the widget.

// Gives a control its id.
void setControlId(QWidget* control, int id);

// The id of a control, or -1 when it has none.
int controlId(const QWidget* control);

// The control of parent (a child, or a child of a child) with that id, or
// null.
QWidget* findControl(const QWidget* parent, int id);
