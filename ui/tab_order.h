// The order Tab takes through a window's fields is the order a person reads them on screen.
#pragma once

class QWidget;

namespace ui {

// Puts the fields of the window holding `w` in the order they are drawn: along each row from left
// to right, then the next row down. A row is what lies beside the topmost field left: every field
// whose height overlaps that one's. Fields not on screen (a sheet's other pages, a hidden part)
// stay right after the field they followed. Called whenever the keyboard moves on, so that fields
// shown, hidden or moved since are read where they are.
void TabAsDrawn(QWidget* w);

}  // namespace ui
