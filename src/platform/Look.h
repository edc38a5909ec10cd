#pragma once

#include <QColor>

class QWidget;

// The program's flat, light look (Fusion with a light palette) and its touch mode, the same on every platform.
namespace Look {

// Fusion style, light palette and the base font; call once after the QApplication exists.
void installApplicationLook();

// Background of read-only result fields (a light blue-grey) and of editable fields.
QColor readOnlyFieldColor();
QColor editableFieldColor();

// Touch mode makes controls finger-sized: larger font, taller rows, bigger spin buttons and indicators.
// Switching back restores the window's desktop font and style sheet exactly. Windows whose layout has a
// fixed size constraint follow the new size by themselves.
void setTouchMode(QWidget *window, bool touch);
bool isTouchMode(const QWidget *window);

// Lays a window out afresh after sizes of its controls changed: no layout keeps a size computed before.
void relayout(QWidget *window);

} // namespace Look
