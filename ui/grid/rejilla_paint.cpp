// How the grid paints itself on the screen and prints its table page by page.
#include "ui/grid/rejilla_ctrl.h"
#include "platform/strings.h"
#include "ui/pixel_rule.h"
#include "ui/remote_printing.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <qdrawutil.h>

#include <algorithm>

namespace qx::grid {

namespace {
constexpr int kStrPageOfPages = 98949;  // "Página %1 de %2"
// Separator of the lines of a multi-line body text: the two characters backslash and "n".
const QString kLineSeparator = QStringLiteral("\\n");
// Distance between the lines of a multi-line body text.
constexpr int kLineStep = 14;

void Rule(QPainter& p, int x1, int y1, int x2, int y2) { ui::PixelRule(p, {x1, y1}, {x2, y2}); }
}  // namespace

// Maps the cell's format bits to Qt text flags. Right wins over centre and left is the default;
// vertical alignment and the ellipsis count only for single-line text, word break only for the
// rest. Set the painter's font first, because the ellipsis is measured with its metrics.
void CRejillaCtrl::DrawCellText(QPainter& p, const QRect& r, const QString& text, unsigned fmt) const {
  int flags = (fmt & kFmtRight) ? Qt::AlignRight : (fmt & kFmtCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  QString t = text;
  if (fmt & kFmtSingleLine) {
    flags |= (fmt & kFmtBottom) ? Qt::AlignBottom : (fmt & kFmtVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    // drawText would still break the line at a newline, so a single-line cell turns each one into
    // a space.
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (fmt & kFmtEndEllipsis) t = p.fontMetrics().elidedText(t, Qt::ElideRight, r.width());
  } else {
    flags |= Qt::AlignTop;
    if (fmt & kFmtWordBreak) flags |= Qt::TextWordWrap;
  }
  // Unless the format forbids it, an ampersand is not drawn but underlines the character after it.
  if (!(fmt & kFmtNoPrefix)) flags |= Qt::TextShowMnemonic;
  if (fmt & kFmtNoClip) flags |= Qt::TextDontClip;
  p.drawText(r, flags, t);
}

// Keeps the margins left and right and draws the cell's image at the top left, moving the text
// past it.
void CRejillaCtrl::DrawMarginsAndImage(QPainter& p, QRect& rect, int image) const {
  // The caller's rectangle is changed in place, so text drawn next starts past the image. With a
  // margin of 3, a left edge of 0 and an image 16 wide, the image sits at 3 and the text starts at
  // 3 + 3 + 16 + 1 = 23. An index outside the image list draws nothing and costs no space.
  rect.adjust(margin_, 0, -margin_, 0);
  if (images_ && image >= 0 && size_t(image) < images_->images.size()) {
    const QPixmap& img = images_->images[size_t(image)];
    p.drawPixmap(rect.topLeft(), img);
    rect.setLeft(rect.left() + margin_ + img.width() + 1);
  }
}

// ---------------------------------------------------------------- screen

void CRejillaCtrl::paintEvent(QPaintEvent* e) {
  // The painter is clipped to the region being repainted. The band is XORed over a freshly painted
  // grid each time, so moving it needs only a repaint of its old and new places, not a second XOR
  // to remove it.
  QPainter p(viewport());
  PaintGrid(p, e->rect());
  if (bandPos_ >= 0 && (mouseMode_ == MouseMode::SizingColumn || mouseMode_ == MouseMode::SizingRow)) {
    // The inverted band that follows a divider while it is dragged.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QRect band = mouseMode_ == MouseMode::SizingColumn ? QRect(bandPos_, 0, 2, viewport()->height())
                                                              : QRect(0, bandPos_, viewport()->width(), 2);
    p.fillRect(band, Qt::white);
  }
}

// Paints the same grid as the paint event into an image, with the whole image as clip box and
// without the divider band.
void CRejillaCtrl::RenderTo(QImage& img) {
  QPainter p(&img);
  PaintGrid(p, img.rect());
}

// Works from back to front: background areas, heading cells, body cells, then grid lines. The
// order matters, since heading cells without a colour of their own rely on the band filled here,
// and a focused body cell fills even the pixels where its grid lines go.
void CRejillaCtrl::PaintGrid(QPainter& p, const QRect& clip) {
  if (clip.isEmpty()) return;
  QRect R;
  const GridCellSpan vis = GetVisibleBodyRange(&R);
  const GridCellId first = GetFirstScrolledCell();
  const int headW = GetHeadingColumnsWidth(), headH = GetHeadingRowsHeight();
  const int rRight = R.width(), rBottom = R.height();  // exclusive edges of the visible cells

  // Background: heading bands, body, and the grid background right of and below the cells.
  if (clip.left() < headW && clip.top() < rBottom)
    p.fillRect(QRect(clip.topLeft(), QPoint(headW - 1, rBottom - 1)), fixedBk_);
  // This rectangle is not intersected with the clip box, so the tests decide whether the heading
  // band is touched at all.
  if (clip.top() < headH && clip.right() >= headW && clip.left() < rRight)
    p.fillRect(QRect(QPoint(std::max(headW - 1, 0), clip.top()), QPoint(rRight - 1, headH - 1)), fixedBk_);
  p.fillRect(clip.intersected(QRect(QPoint(headW, headH), QPoint(rRight - 1, rBottom - 1))), textBk_);
  p.fillRect(clip.intersected(QRect(QPoint(rRight, clip.top()), clip.bottomRight())), gridBk_);
  // Stops at the last cell's right edge, because the strip to the right of the cells was filled
  // just above, down to the bottom of the clip box.
  p.fillRect(clip.intersected(QRect(QPoint(clip.left(), rBottom), QPoint(std::min(clip.right(), rRight - 1), clip.bottom()))),
             gridBk_);

  // Visible body rows and columns that meet the clip box, found by bisection of the prefix sums.
  // lo..hi (the visible body lines) narrowed to those between the clip edges a and b.
  auto narrow = [](int& lo, int& hi, int a, int b, int head, auto at) {
    // An edge inside the headings leaves the first line alone. A negative index means the edge
    // lies past the last line, so the range is made empty. With headings 20 high, rows 5 to 12
    // visible and a clip from 50 to 90 that hits rows 6 and 8, the result is 6 to 8.
    if (a >= head) {
      const int i = at(a);
      lo = i < 0 ? hi + 1 : std::max(i, lo);
    }
    // Here a negative index keeps the last visible line, since the clip reaches beyond it. A far
    // edge still inside the headings means no body line is touched, and hi = lo - 1 makes the
    // loops below run zero times.
    if (b >= head) {
      const int i = at(b);
      if (i >= 0) hi = std::min(i, hi);
    } else {
      hi = lo - 1;
    }
  };
  int r0 = vis.minRow, r1 = vis.maxRow, c0 = vis.minCol, c1 = vis.maxCol;
  narrow(r0, r1, clip.top(), clip.bottom(), headH, [&](int y) { return RowAtY(y, first.row); });
  narrow(c0, c1, clip.left(), clip.right(), headW, [&](int x) { return ColAtX(x, first.col); });
  auto rectOf = [&](int r, int c) {
    return QRect(ColX(c, first.col), RowY(r, first.row), colWidths_[size_t(c)], rowHeights_[size_t(r)]);
  };

  // Four blocks: the corner that never scrolls, the row headings beside the narrowed rows, the
  // column headings above the narrowed columns, and the body cells where both meet.
  for (int r = 0; r < fixedRows_; ++r)
    for (int c = 0; c < fixedCols_; ++c) PaintHeadingCell(p, r, c, rectOf(r, c), false);
  for (int r = r0; r <= r1; ++r)
    for (int c = 0; c < fixedCols_; ++c) PaintHeadingCell(p, r, c, rectOf(r, c), false);
  for (int r = 0; r < fixedRows_; ++r)
    for (int c = c0; c <= c1; ++c) PaintHeadingCell(p, r, c, rectOf(r, c), false);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) PaintCell(p, r, c, rectOf(r, c), false);

  // Lines between body cells.
  QPen pen(gridLineColour_, 0);
  p.setPen(pen);
  // In gridLines_, 1 stands for horizontal lines, 2 for vertical ones and 3 for both; RedrawCell
  // and PrintRow read it the same way. Each line lies on the last pixel column or row of its cell.
  if (gridLines_ == 2 || gridLines_ == 3)
    for (int c = c0; c <= c1; ++c) {
      const int x = ColX(c, first.col) + colWidths_[size_t(c)] - 1;
      Rule(p, x, headH, x, rBottom - 1);
    }
  if (gridLines_ == 1 || gridLines_ == 3)
    for (int r = r0; r <= r1; ++r) {
      const int y = RowY(r, first.row) + rowHeights_[size_t(r)] - 1;
      Rule(p, headW, y, rRight - 1, y);
    }
  p.setPen(Qt::NoPen);
}

// Paints one body cell without its grid lines, which the caller must add afterwards. Returns
// false, with nothing drawn, if there is no cell or if redrawing is off; a print job goes ahead
// even with redrawing off.
bool CRejillaCtrl::PaintCell(QPainter& p, int row, int col, QRect rect, bool erase) {
  if (!redraw_ && !printing_) return false;
  const CGridCellData* cell = Cell(row, col);
  if (!cell) return false;
  const QColor bg = cell->background.isValid() ? cell->background : textBk_;
  QColor fg = cell->foreground.isValid() ? cell->foreground : textColour_;
  if (!bg.isValid() && erase) p.fillRect(rect.adjusted(0, 0, -1, -1), textBk_);
  p.save();
  const QRect fill = rect.adjusted(0, 0, -1, -1);  // the last pixel column and row hold the grid lines
  // Focus, selection and drop marks belong to the screen; on paper a cell gets just its
  // background, image and text.
  if (!printing_) {
    const bool focused = cell->state & kStateFocused;
    if (focused) {
      p.fillRect(rect, bg);
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(Qt::NoBrush);
      // drawRect with a one-pixel pen covers one pixel more than the rectangle's size. A cell 50
      // wide gives a rectangle of 48 and an outline of 49 pixels, which leaves the last column to
      // the grid line.
      p.drawRect(rect.adjusted(0, 0, -2, -2));
      rect.adjust(1, 1, -1, -1);
    }
    if (cell->state & kStateSelected) {
      p.fillRect(focused ? rect : rect, palette().color(QPalette::Highlight));
      fg = palette().color(QPalette::HighlightedText);
    } else if (!focused) {
      p.fillRect(fill, bg);
    }
    if (cell->state & kStateDropHighlighted) {
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(fill.adjusted(0, 0, -1, -1));
    }
  } else {
    p.fillRect(fill, bg);
  }
  p.setFont(cell->font);
  p.setPen(fg);
  DrawMarginsAndImage(p, rect, cell->image);
  // Each piece is drawn in the same rectangle moved 14 further down, whatever the cell's font. The
  // rectangle keeps its height, so later pieces may reach below the cell if the format turns
  // clipping off.
  if (cell->text.contains(kLineSeparator)) {
    const QStringList pieces = cell->text.split(kLineSeparator);
    for (int i = 0; i < pieces.size(); ++i) {
      DrawCellText(p, rect, pieces[i], cell->format);
      if (i + 1 < pieces.size()) rect.translate(0, kLineStep);
    }
  } else {
    DrawCellText(p, rect, cell->text, cell->format);
  }
  p.restore();
  return true;
}

// Paints one heading cell with a raised edge. On the screen it fills the background only if the
// cell has its own colour or the caller asks for erasing; PaintGrid passes false because it has
// already filled the heading bands. When printing, nothing is filled.
bool CRejillaCtrl::PaintHeadingCell(QPainter& p, int row, int col, QRect rect, bool erase) {
  if (!redraw_ && !printing_) return false;
  const CGridCellData* cell = Cell(row, col);
  if (!cell) return false;
  const QColor bg = cell->background.isValid() ? cell->background : fixedBk_;
  const QColor fg = cell->foreground.isValid() ? cell->foreground : fixedText_;
  if (!printing_ && (cell->background.isValid() || erase)) p.fillRect(rect.adjusted(0, 0, -1, -1), bg);
  p.save();
  // Headings in the row or column of the focused cell get a heavier font and a Windows-style panel
  // in place of the thin bevel.
  const bool inFocusLine = IsValid(focus_) && (row == focus_.row || col == focus_.col);
  QFont f = cell->font;
  if (inFocusLine) f.setWeight(QFont::DemiBold);
  const QPalette pal = palette();
  // The bevel keeps off the last pixel column and row, where RedrawCell draws grid lines: a cell
  // from 0 to 49 has its right edge at 48.
  const int l = rect.left(), t = rect.top(), r = rect.right() - 1, b = rect.bottom() - 1;
  if (!inFocusLine) {
    p.setPen(QPen(pal.color(QPalette::Light), 0));
    Rule(p, r, t, l, t);
    Rule(p, l, t, l, b);
    p.setPen(QPen(pal.color(QPalette::Shadow), 0));
    Rule(p, r, t, r, b);
    Rule(p, r, b, l, b);
  } else {
    qDrawWinPanel(&p, rect, pal, false);
  }
  rect.adjust(1, 1, -1, -1);
  p.setFont(f);
  p.setPen(fg);
  DrawMarginsAndImage(p, rect, cell->image);
  DrawCellText(p, rect, cell->text, cell->format);  // heading texts are never split
  p.restore();
  return true;
}

// Without a painter this only queues the cell's area and returns true before anything is painted.
// With one it paints at once, asks for erasing and adds the cell's own grid lines, since PaintGrid
// is not there to draw them.
bool CRejillaCtrl::RedrawCell(int row, int col, QPainter* p) {
  if (!redraw_ || !IsCellShown(row, col)) return false;
  QRect r;
  if (!GetCellRect(row, col, r)) return false;
  if (!p) {
    // Widgets paint inside their paint event only: queue the cell.
    viewport()->update(r.adjusted(0, 0, 1, 1));
    return true;
  }
  const bool ok = row < fixedRows_ || col < fixedCols_ ? PaintHeadingCell(*p, row, col, r, true)
                                                       : PaintCell(*p, row, col, r, true);
  p->save();
  p->setPen(QPen(gridLineColour_, 0));
  if (gridLines_ == 1 || gridLines_ == 3) Rule(*p, r.left(), r.bottom(), r.right() + 1, r.bottom());
  if (gridLines_ == 2 || gridLines_ == 3) Rule(*p, r.right(), r.top(), r.right(), r.bottom() + 1);
  p->restore();
  return ok;
}

void CRejillaCtrl::InvalidateCell(int row, int col) {
  if (!redraw_ || !IsCellShown(row, col)) return;
  QRect r;
  if (GetCellRect(row, col, r)) viewport()->update(r.adjusted(0, 0, 1, 1));
}

// ---------------------------------------------------------------- printing

bool CRejillaCtrl::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dlg(&printer, this);
  dlg.setOptions(QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
  // Must come after setOptions, which replaces the whole option set; this call then takes away the
  // page range, selection and current page choices. PrintTo prints from page 1 to the last and
  // never reads a range.
  OfferWholeTable(dlg);
  ui::LockForRemotePrinting(dlg);
  if (dlg.exec() != QDialog::Accepted) return false;
  return PrintTo(printer) > 0;
}

void CRejillaCtrl::OfferWholeTable(QPrintDialog& dialog) {
  dialog.setOptions(dialog.options() & ~(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                                          QAbstractPrintDialog::PrintCurrentPage));
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
}

// Returns the number of pages printed, or 0 if the table has no body rows, the painter cannot
// start or a new page fails. In the last case the job is aborted, even if earlier pages were
// drawn.
int CRejillaCtrl::PrintTo(QPrinter& printer) {
  // A table without body rows has no pages.
  if (rowCount_ <= fixedRows_) return 0;
  printer.setDocName(QGuiApplication::applicationDisplayName());
  QPainter p;
  if (!p.begin(&printer)) return 0;
  // Set only once the painter has started, so the early returns cannot leave it on. It switches
  // the cell painters to their paper form until the job ends.
  printing_ = true;
  BeginPrintJob(p, QSize(printer.width(), printer.height()));
  int printed = 0;
  bool ok = true;
  for (int page = 1; page <= printLastPage_; ++page) {
    if (page > 1 && !printer.newPage()) {
      ok = false;
      break;
    }
    printCurrentPage_ = page;
    PrintPage(p, page);
    ++printed;
  }
  EndPrintJob(p);
  printing_ = false;
  if (ok)
    p.end();
  else {
    printer.abort();
    p.end();
  }
  return ok ? printed : 0;
}

// Measures the job and counts its pages; PrintPage depends on the font and sizes set here.
void CRejillaCtrl::BeginPrintJob(QPainter& p, const QSize& paper) {
  printLastPage_ = 0;
  if (rowCount_ <= fixedRows_) return;
  printerFont_ = QFont(QStringLiteral("Times New Roman"));
  printerFont_.setPixelSize(9);
  printerFont_.setWeight(QFont::Normal);
  p.save();
  p.setFont(printerFont_);
  const QFontMetrics fm(printerFont_);
  const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
  charWidth_ = fm.horizontalAdvance(sample) / 52;
  charHeight_ = fm.height();
  paperWidth_ = paper.width();
  paperHeight_ = paper.height();
  // The logical page is as wide as the table plus four characters at each side, so the table
  // always fits the paper's width. A wider table is therefore printed smaller, text included.
  logPageWidth_ = GetTotalWidth() + 8 * charWidth_;
  // Gives the logical page the paper's proportions, rounded to nearest. A logical width of 1000 on
  // paper of 2100 by 2970 gives 2971050 / 2100 = 1414. The product is 64-bit so that it cannot
  // overflow an int.
  logPageHeight_ = paperWidth_ > 0 ? int((qint64(logPageWidth_) * paperHeight_ + paperWidth_ / 2) / paperWidth_) : 0;
  // Of the six text lines taken off, two are the header, one the gap below it and two the footer;
  // the sixth stays free.
  pageBodyHeight_ = logPageHeight_ - 6 * charHeight_ - GetHeadingRowsHeight();
  int pages = 1, sum = 0;
  for (int r = fixedRows_; r < rowCount_; ++r) {
    sum += rowHeights_[size_t(r)];
    // The row that no longer fits opens the next page and starts its sum. With a body height of
    // 100 and rows of 40, the sums are 40, 80, 120, so the third row begins page 2 with a sum of
    // 40.
    if (sum > pageBodyHeight_) {
      ++pages;
      sum = rowHeights_[size_t(r)];
    }
  }
  printLastPage_ = pages;
  printCurrentPage_ = 1;
  p.restore();
}

void CRejillaCtrl::EndPrintJob(QPainter&) { printerFont_ = QFont(); }

namespace {
// Draws one row of cells from (0, top) with the printed grid-line rule.
template <typename PaintFn>
void PrintRow(QPainter& p, const std::vector<int>& widths, int height, int top, bool firstOnPage, int gridLines,
              const QColor& lineColour, PaintFn paint) {
  int left = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    const int w = widths[c];
    const QRect rect(left, top, w, height);
    paint(int(c), rect);
    p.save();
    p.setPen(QPen(lineColour, 0));
    const int right = left + w - 1, bottom = top + height - 1;
    if (gridLines == 1 || gridLines == 3) {
      p.drawLine(c == 0 ? left : left - 1, bottom, right, bottom);
      // Only the first row draws a top edge; the rows below it use the bottom line of the row
      // above. Lines also start one unit back, so that they overlap their neighbours and leave no
      // gap.
      if (firstOnPage) p.drawLine(c == 0 ? left : left - 1, top, right, top);
    }
    if (gridLines == 2 || gridLines == 3) {
      p.drawLine(right, firstOnPage ? top : top - 1, right, bottom);
      if (c == 0) p.drawLine(left, firstOnPage ? top : top - 1, left, bottom);
    }
    p.restore();
    left += w;
  }
}
}  // namespace

void CRejillaCtrl::PrintPage(QPainter& p, int page) {
  p.save();
  p.setFont(printerFont_);
  // Logical x = 0 is the table's left edge, four characters in from the paper's edge. The painter
  // scales this window to the whole sheet, so everything below works in the grid's own units.
  p.setWindow(-4 * charWidth_, 0, logPageWidth_, logPageHeight_);
  p.setViewport(0, 0, paperWidth_, paperHeight_);
  PrintPageHeader(p, QRect(0, 0, logPageWidth_ - 8 * charWidth_, 2 * charHeight_));
  p.translate(0, 3 * charHeight_);
  PrintHeadingRows(p);
  p.translate(0, GetHeadingRowsHeight());

  // The page's first body row, by the same walk as the page count.
  int start = fixedRows_;
  {
    // Must break pages just as BeginPrintJob does, or rows would be lost or printed twice. The
    // walk stops as soon as it reaches the wanted page, with start on that page's first row.
    int pg = 1, sum = 0;
    for (int r = fixedRows_; r < rowCount_ && pg < page; ++r) {
      sum += rowHeights_[size_t(r)];
      if (sum > pageBodyHeight_) {
        ++pg;
        sum = rowHeights_[size_t(r)];
        start = r;
      }
    }
  }
  int top = 0;
  for (int r = start; r < rowCount_; ++r) {
    const int h = rowHeights_[size_t(r)];
    // The same limit as sum > pageBodyHeight_ in the page count: with a body of 100, a row ending
    // exactly at 100 still fits.
    if (top + h - 1 >= pageBodyHeight_) break;
    PrintRow(p, colWidths_, h, top, r == start, gridLines_, gridLineColour_,
             [&](int c, const QRect& rect) { PaintCell(p, r, c, rect, false); });
    top += h;
  }

  // Drops the shifts made for the header and heading rows. The new window puts y = 0 two text
  // lines above the paper's bottom: with a page height of 1414 and lines of 12 it starts at -1390,
  // so the footer takes the last 24 units.
  p.setWorldTransform(QTransform());
  p.setWindow(-4 * charWidth_, 2 * charHeight_ - logPageHeight_, logPageWidth_, logPageHeight_);
  PrintPageFooter(p, QRect(0, 0, logPageWidth_ - 8 * charWidth_, 2 * charHeight_));
  p.restore();
}

void CRejillaCtrl::PrintHeadingRows(QPainter& p) {
  int top = 0;
  for (int r = 0; r < fixedRows_; ++r) {
    const int h = rowHeights_[size_t(r)];
    PrintRow(p, colWidths_, h, top, r == 0, gridLines_, gridLineColour_,
             [&](int c, const QRect& rect) { PaintHeadingCell(p, r, c, rect, false); });
    top += h;
  }
}

void CRejillaCtrl::PrintPageHeader(QPainter& p, const QRect& rect) {
  p.save();
  QFont bold = printerFont_;
  bold.setWeight(QFont::Bold);
  p.setFont(bold);
  p.setPen(Qt::black);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  p.drawText(rect, flags | Qt::AlignRight, QGuiApplication::applicationDisplayName());
  // The caption of the nearest window up the chain that has one (the dialog's).
  QString caption;
  // Starts at the grid itself and climbs the parents until a window title is found; if there is
  // none, the centre stays empty.
  for (const QWidget* w = this; w && caption.isEmpty(); w = w->parentWidget()) caption = w->windowTitle();
  p.drawText(rect, flags | Qt::AlignHCenter, caption);
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  p.restore();
}

void CRejillaCtrl::PrintPageFooter(QPainter& p, const QRect& rect) {
  p.save();
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  QFont bold = printerFont_;
  bold.setWeight(QFont::Bold);
  p.setFont(bold);
  // Half a line down keeps the text clear of the rule. With lines of 12 the rectangle covers 6 to
  // 30 and the centred text 12 to 24, just at the page's end.
  const QRect r = rect.translated(0, charHeight_ / 2);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  // PrintTo sets the current page before each PrintPage call, and the total comes from
  // BeginPrintJob.
  p.drawText(r, flags | Qt::AlignLeft,
             platform::LoadString(kStrPageOfPages).arg(printCurrentPage_).arg(printLastPage_));
  p.drawText(r, flags | Qt::AlignRight, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
  p.restore();
}

}  // namespace qx::grid
