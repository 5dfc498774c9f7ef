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

// `field` belongs to entry `entry` (from 0) of a row matrix: Tab reads an entry's fields before the
// next entry's, in the places the drawing gives the matrix (entries drawn as rows read so already;
// entries standing side by side as columns are read down, each before the next).
void ReadAsEntry(QWidget* field, int entry);

}  // namespace ui
