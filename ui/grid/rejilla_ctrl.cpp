// The grid's data model, geometry and the operations that fill and size the table.
#include "ui/grid/rejilla_ctrl.h"

#include "ui/grid/grid_cell_editor.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <numeric>

namespace qx::grid {

// Keeps the table as rows of owned cells beside one list of row heights and one of column widths.
// Positions are derived from running sums of those lists, which RowTops and ColLefts rebuild when
// marked dirty; hit tests, cell rectangles, visible ranges and scroll bars read these sums. So an
// operation that changes counts or sizes first updates the lists, then marks the sums dirty, then
// calls UpdateScrollBars. The selected_ map mirrors the cells' selected bit and is keyed by
// position, so operations that renumber rows reset the selection first. While redraw_ is off,
// scroll bar updates wait for SetRedraw.
CRejillaCtrl::CRejillaCtrl(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols)
    : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_KeyCompression, false);
  // Move events must also arrive with no button held.
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // PaintGrid fills every pixel
  viewport()->setAutoFillBackground(false);
  setFrameShape(QFrame::StyledPanel);

  // The system colours are read before the grid's own colours are copied from them; changeEvent
  // later compares the two to tell which ones the owner has replaced.
  TakeSystemColours();
  textColour_ = sysText_;
  textBk_ = sysWindow_;
  gridBk_ = sysShadow_;
  fixedText_ = sysText_;
  fixedBk_ = sysFace_;
  wheelLines_ = QApplication::wheelScrollLines();

  autoScroll_.setInterval(kAutoScrollIntervalMs);
  connect(&autoScroll_, &QTimer::timeout, this, &CRejillaCtrl::OnTimer);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int a) { OnScrollAction(Qt::Vertical, a); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int a) { OnScrollAction(Qt::Horizontal, a); });

  // The font comes before the counts: it sets defRowHeight_ and defColWidth_, which new rows and
  // columns take, and gridFont_, which NewCell copies into each cell.
  SetGridFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
}

CRejillaCtrl::~CRejillaCtrl() {
  destroying_ = true;
  autoScroll_.stop();
  // Deleting the editor can take the focus from it, and a loss of focus ends an edit with a report
  // to the grid. Detach marks the session as ended and clears its grid pointer, so nothing calls
  // into a grid being destroyed.
  if (auto* ed = qobject_cast<CGridCellEditor*>(editor_.data())) ed->Detach();
  delete editor_.data();
}

void CRejillaCtrl::TakeSystemColours() {
  // The Active group is named explicitly, so the colours do not depend on whether the window is
  // active at this moment.
  const QPalette pal = palette();
  sysText_ = pal.color(QPalette::Active, QPalette::Text);
  sysWindow_ = pal.color(QPalette::Active, QPalette::Base);
  sysFace_ = pal.color(QPalette::Active, QPalette::Button);
  sysShadow_ = pal.color(QPalette::Active, QPalette::Dark);
}

void CRejillaCtrl::changeEvent(QEvent* e) {
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    // Colours still equal to the system colour they were taken from follow the system; colours
    // the owner set (such as a light-yellow cell background) stay.
    const QColor oldText = sysText_, oldWindow = sysWindow_, oldFace = sysFace_, oldShadow = sysShadow_;
    TakeSystemColours();
    if (textColour_ == oldText) textColour_ = sysText_;
    if (textBk_ == oldWindow) textBk_ = sysWindow_;
    if (gridBk_ == oldShadow) gridBk_ = sysShadow_;
    if (fixedText_ == oldText) fixedText_ = sysText_;
    if (fixedBk_ == oldFace) fixedBk_ = sysFace_;
    if (e->type() == QEvent::StyleChange) wheelLines_ = QApplication::wheelScrollLines();
    viewport()->update();
  } else if (e->type() == QEvent::FontChange) {
    SetGridFont(font());
  }
  QAbstractScrollArea::changeEvent(e);
}

// Gives a font a pixel size unless it has one already. 9 points at 96 dpi give 9 * 96 / 72 = 12
// pixels, and 10 points give 13.33, rounded to 13. A font with neither size counts as 8 points.
QFont CRejillaCtrl::InGridPixels(const QFont& f) const {
  QFont font = f;
  // Pixel sizes keep cells and their text in proportion when printing rescales the page: a point
  // size would be scaled once by the printer's resolution and again by the page's window.
  if (font.pixelSize() <= 0) {
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
    font.setPixelSize(std::max(1, int(pt * logicalDpiY() / 72.0 + 0.5)));
  }
  return font;
}

// Puts the new font into the existing cells too, replacing fonts set through SetItemFont. Row
// heights and column widths already in the table stay; the new defaults apply to rows and columns
// added later.
void CRejillaCtrl::SetGridFont(const QFont& f) {
  gridFont_ = InGridPixels(f);
  ApplyFontToCells();
  const QFontMetrics fm(gridFont_);
  margin_ = fm.horizontalAdvance(QLatin1Char(' '));
  // With a margin of 4, a font height of 16, no leading and an average character width of 7, a row
  // is 0 + 8 + 16 = 24 high and a column (4 + 42) * 2 = 92 wide.
  defRowHeight_ = fm.leading() + 2 * margin_ + fm.height();
  defColWidth_ = (margin_ + 6 * fm.averageCharWidth()) * 2;
  viewport()->update();
}

void CRejillaCtrl::ApplyFontToCells() {
  for (auto& row : rows_)
    for (auto& c : row)
      if (c) c->font = gridFont_;
}

// ---------------------------------------------------------------- structure

void CRejillaCtrl::NewCell(CGridCellData& cell, int row, int col) {
  cell.font = gridFont_;
  // The format is inherited from the cell above, so a column's alignment carries on into added
  // rows. Cells in row 0 or column 0 keep the default format.
  if (row > 0 && col > 0) {
    if (const CGridCellData* above = Cell(row - 1, col)) cell.format = above->format;
  }
}

// Resets the state and the text; format, colours, image, data and font stay as they were.
void CRejillaCtrl::ClearCell(CGridCellData& cell, int, int) {
  cell.state = 0;
  cell.text.clear();
}

std::unique_ptr<CGridCellData> CRejillaCtrl::MakeCell(int row, int col) {
  auto c = std::make_unique<CGridCellData>();
  NewCell(*c, row, col);
  return c;
}

CGridCellData* CRejillaCtrl::Cell(int row, int col) const {
  if (!IsValid(row, col)) return nullptr;
  const Row& r = rows_[size_t(row)];
  // A row can be shorter than colCount_ while SetColumnCount or InsertRow is still filling it, so
  // the row's own length is checked as well.
  return size_t(col) < r.size() ? r[size_t(col)].get() : nullptr;
}

bool CRejillaCtrl::IsValid(const GridCellSpan& s) const {
  // The upper limits are tested on the maxima alone, since the minima may not exceed them. The
  // default span of -1 values is invalid, which is how an empty selection is recognised.
  return s.minRow >= 0 && s.minCol >= 0 && s.maxRow >= 0 && s.maxCol >= 0 && s.maxRow < rowCount_ &&
         s.maxCol < colCount_ && s.minRow <= s.maxRow && s.minCol <= s.maxCol;
}

bool CRejillaCtrl::SetRowCount(int n) {
  if (n < 0) return false;
  if (n == rowCount_) return true;
  // Keeps fixedRows_ within the row count; GetHeadingRowsHeight uses it as an index into the
  // running sums.
  if (fixedRows_ > n) fixedRows_ = n;
  if (focus_.row >= n) focus_ = GridCellId();
  if (n < rowCount_) {
    for (int r = n; r < rowCount_; ++r)
      for (int c = 0; c < int(rows_[size_t(r)].size()); ++c)
        if (auto& cell = rows_[size_t(r)][size_t(c)]) ClearCell(*cell, r, c);
    rows_.resize(size_t(n));
    rowHeights_.resize(size_t(n));
    // Selected cells of removed rows leave the maps, so no span can name a missing row.
    std::erase_if(selected_, [n](const auto& kv) { return kv.second.row >= n; });
    std::erase_if(prevSelected_, [n](const auto& kv) { return kv.second.row >= n; });
    rowCount_ = n;
  } else {
    const int old = rowCount_;
    rows_.resize(size_t(n));
    rowHeights_.resize(size_t(n), defRowHeight_);
    // The count is raised before the cells are made, because NewCell reads the row above through
    // Cell, which refuses positions outside the table. Going from top to bottom lets a format pass
    // through several new rows.
    rowCount_ = n;
    for (int r = old; r < n; ++r) {
      Row& row = rows_[size_t(r)];
      row.reserve(size_t(colCount_));
      for (int c = 0; c < colCount_; ++c) row.push_back(MakeCell(r, c));
    }
  }
  // The sums must be marked dirty before UpdateScrollBars, which reads the total height from them.
  DirtyRows();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
  return true;
}

bool CRejillaCtrl::SetColumnCount(int n) {
  if (n < 0) return false;
  if (n == colCount_) return true;
  if (fixedCols_ > n) fixedCols_ = n;
  if (focus_.col >= n) focus_ = GridCellId();
  const int old = colCount_;
  if (n < old) {
    for (int r = 0; r < rowCount_; ++r) {
      Row& row = rows_[size_t(r)];
      for (int c = n; c < int(row.size()); ++c)
        if (row[size_t(c)]) ClearCell(*row[size_t(c)], r, c);
      row.resize(size_t(n));
    }
    colWidths_.resize(size_t(n));
    std::erase_if(selected_, [n](const auto& kv) { return kv.second.col >= n; });
    std::erase_if(prevSelected_, [n](const auto& kv) { return kv.second.col >= n; });
    colCount_ = n;
  } else {
    colWidths_.resize(size_t(n), defColWidth_);
    // As with rows, the new count has to stand before MakeCell looks for the cell above. Each row
    // holds old cells at this point, so push_back puts the first new one at column old.
    colCount_ = n;
    for (int r = 0; r < rowCount_; ++r) {
      Row& row = rows_[size_t(r)];
      for (int c = old; c < n; ++c) row.push_back(MakeCell(r, c));
    }
  }
  DirtyCols();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
  return true;
}

// Grows the table when it has fewer than n rows. A focus cell that would now lie among the heading
// rows is dropped, so the focus stays in the body.
bool CRejillaCtrl::SetFixedRowCount(int n) {
  if (n < 0) return false;
  if (rowCount_ < n && !SetRowCount(n)) return false;
  if (focus_.row >= 0 && focus_.row < n) focus_ = GridCellId();
  fixedRows_ = n;
  DirtyRows();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
  return true;
}

bool CRejillaCtrl::SetFixedColumnCount(int n) {
  if (n < 0) return false;
  if (colCount_ < n && !SetColumnCount(n)) return false;
  if (focus_.col >= 0 && focus_.col < n) focus_ = GridCellId();
  fixedCols_ = n;
  DirtyCols();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
  return true;
}

// Position -1 appends; otherwise the new row goes in before the given one. Returns the index of
// the new row, or -1 for a position outside the table, and rowCount_ itself counts as outside.
int CRejillaCtrl::InsertRow(const QString& heading, int position) {
  if (position != -1 && (position < 0 || position >= rowCount_)) return -1;
  // Selected cells are stored by row number, and the rows below the insertion are about to shift.
  ResetSelectedRange();
  // The heading is written to column 0, so at least one column must exist.
  if (colCount_ < 1) SetColumnCount(1);
  const int at = position == -1 ? rowCount_ : position;
  rows_.insert(rows_.begin() + at, Row());
  rowHeights_.insert(rowHeights_.begin() + at, defRowHeight_);
  ++rowCount_;
  Row& row = rows_[size_t(at)];
  row.reserve(size_t(colCount_));
  for (int c = 0; c < colCount_; ++c) row.push_back(MakeCell(at, c));
  row[0]->text = heading;
  // The row takes the height of its heading in demi-bold plus two margins, in place of the default
  // height inserted above.
  rowHeights_[size_t(at)] = MeasureText(heading, true).height();
  DirtyRows();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
  return at;
}

void CRejillaCtrl::ClearAll() {
  ResetSelectedRange();
  rowHeights_.clear();
  colWidths_.clear();
  // rowCount_ still holds the old count here; the counts drop to zero after the cells have been
  // cleared and released.
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < int(rows_[size_t(r)].size()); ++c)
      if (auto& cell = rows_[size_t(r)][size_t(c)]) ClearCell(*cell, r, c);
  rows_.clear();
  focus_ = GridCellId();
  rowCount_ = colCount_ = fixedRows_ = fixedCols_ = 0;
  DirtyRows();
  DirtyCols();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
}

// ---------------------------------------------------------------- cells

bool CRejillaCtrl::SetItem(const GridItemInfo& info) {
  // Copies just the members named in the mask and leaves the others alone. No repaint is requested
  // here, nor by the single-value setters below.
  CGridCellData* c = Cell(info.row, info.col);
  if (!c) return false;
  if (info.mask & kMaskText) c->text = info.text;
  if (info.mask & kMaskData) c->data = info.data;
  if (info.mask & kMaskState) c->state = info.state;
  if (info.mask & kMaskFormat) c->format = info.format;
  if (info.mask & kMaskImage) c->image = info.image;
  if (info.mask & kMaskBackground) c->background = info.background;
  if (info.mask & kMaskForeground) c->foreground = info.foreground;
  if (info.mask & kMaskFont) c->font = InGridPixels(info.font);
  return true;
}

bool CRejillaCtrl::GetItem(GridItemInfo& info) const {
  const CGridCellData* c = Cell(info.row, info.col);
  if (!c) return false;
  if (info.mask & kMaskText) info.text = GetItemText(info.row, info.col);
  if (info.mask & kMaskData) info.data = c->data;
  if (info.mask & kMaskState) info.state = c->state;
  if (info.mask & kMaskFormat) info.format = c->format;
  if (info.mask & kMaskImage) info.image = c->image;
  if (info.mask & kMaskBackground) info.background = c->background;
  if (info.mask & kMaskForeground) info.foreground = c->foreground;
  if (info.mask & kMaskFont) info.font = c->font;
  return true;
}

bool CRejillaCtrl::SetItemText(int row, int col, const QString& text) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->text = text;
  return true;
}

QString CRejillaCtrl::GetItemText(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? c->text : QString();
}

bool CRejillaCtrl::SetItemImage(int row, int col, int image) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->image = image;
  return true;
}

int CRejillaCtrl::GetItemImage(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? c->image : -1;
}

bool CRejillaCtrl::SetItemFormat(int row, int col, unsigned format) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->format = format;
  return true;
}

unsigned CRejillaCtrl::GetItemFormat(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? c->format : 0;
}

// Replaces the whole state word, so a caller that wants to change one bit starts from
// GetItemState, as PasteDataIntoCells does.
bool CRejillaCtrl::SetItemState(int row, int col, unsigned state) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->state = state;
  // The selected-cells map follows the selected bit.
  if (state & kStateSelected)
    selected_[SelKey(row, col)] = GridCellId(row, col);
  else
    selected_.erase(SelKey(row, col));
  return true;
}

unsigned CRejillaCtrl::GetItemState(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? c->state : 0;
}

bool CRejillaCtrl::SetItemFont(int row, int col, const QFont& font) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->font = InGridPixels(font);
  return true;
}

// Points into the cell itself, so the pointer is good as long as the cell exists. Sorting moves
// the owning pointers and not the cells, and so leaves it valid.
const QFont* CRejillaCtrl::GetItemFont(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? &c->font : nullptr;
}

bool CRejillaCtrl::SetItemBkColour(int row, int col, const QColor& colour) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->background = colour;
  return true;
}

bool CRejillaCtrl::SetItemFgColour(int row, int col, const QColor& colour) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->foreground = colour;
  return true;
}

bool CRejillaCtrl::SetItemData(int row, int col, quint32 data) {
  CGridCellData* c = Cell(row, col);
  if (!c) return false;
  c->data = data;
  return true;
}

quint32 CRejillaCtrl::GetItemData(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return c ? c->data : 0;
}

bool CRejillaCtrl::IsCellEditable(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  return editable_ && c && !(c->state & kStateReadOnly);
}

// ---------------------------------------------------------------- rows and columns

int CRejillaCtrl::GetRowHeight(int row) const {
  // -1 marks a row that does not exist; 0 is a legal height, accepted by SetRowHeight.
  return row >= 0 && row < rowCount_ ? rowHeights_[size_t(row)] : -1;
}

int CRejillaCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[size_t(col)] : -1;
}

bool CRejillaCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount_ || height < 0) return false;
  rowHeights_[size_t(row)] = height;
  DirtyRows();
  return true;
}

bool CRejillaCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= colCount_ || width < 0) return false;
  colWidths_[size_t(col)] = width;
  DirtyCols();
  return true;
}

const std::vector<int>& CRejillaCtrl::RowTops() const {
  if (rowTopsDirty_) {
    // There is one entry more than there are rows: heights 20, 30, 25 give 0, 20, 50, 75. Entry r
    // is the top of row r and the last one is the total height, so an empty table still has entry
    // 0.
    rowTops_.resize(rowHeights_.size() + 1);
    rowTops_[0] = 0;
    std::partial_sum(rowHeights_.begin(), rowHeights_.end(), rowTops_.begin() + 1);
    rowTopsDirty_ = false;
  }
  return rowTops_;
}

const std::vector<int>& CRejillaCtrl::ColLefts() const {
  if (colLeftsDirty_) {
    colLefts_.resize(colWidths_.size() + 1);
    colLefts_[0] = 0;
    std::partial_sum(colWidths_.begin(), colWidths_.end(), colLefts_.begin() + 1);
    colLeftsDirty_ = false;
  }
  return colLefts_;
}

int CRejillaCtrl::GetHeadingRowsHeight() const { return RowTops()[size_t(fixedRows_)]; }
int CRejillaCtrl::GetHeadingColumnsWidth() const { return ColLefts()[size_t(fixedCols_)]; }
int CRejillaCtrl::GetTotalHeight() const { return RowTops()[size_t(rowCount_)]; }
int CRejillaCtrl::GetTotalWidth() const { return ColLefts()[size_t(colCount_)]; }

QSize CRejillaCtrl::MeasureCell(int row, int col) const {
  const CGridCellData* c = Cell(row, col);
  if (!c) return QSize(0, 0);
  QFont f = c->font;
  // Heading cells are measured in demi-bold whatever the weight of their own font.
  if (row < fixedRows_ || col < fixedCols_) f.setWeight(QFont::DemiBold);
  const QFontMetrics fm(f);
  const QSize text = fm.size(0, c->text.isEmpty() ? QStringLiteral(" ") : c->text);
  QSize img;
  if (images_ && c->image >= 0 && size_t(c->image) < images_->images.size())
    img = images_->images[size_t(c->image)].size();
  // A text 50 wide and 16 high beside a 16 by 16 image, with a margin of 4, gives 50 + 16 + 16 =
  // 82 by max(24, 16) = 24.
  return QSize(text.width() + 4 * margin_ + img.width(),
               std::max(text.height() + 2 * margin_, img.height()));
}

QSize CRejillaCtrl::MeasureText(const QString& text, bool bold) const {
  QFont f = gridFont_;
  if (bold) f.setWeight(QFont::DemiBold);
  // A space stands in for an empty text, so the result still has the height of a line.
  const QSize s = QFontMetrics(f).size(0, text.isEmpty() ? QStringLiteral(" ") : text);
  return QSize(s.width() + 2 * margin_, s.height() + 2 * margin_);
}

bool CRejillaCtrl::FitColumnToCells(int col) {
  if (col < 0 || col >= colCount_) return false;
  int w = 0;
  // Heading rows count too, so the column also fits its title. The widest cell decides, and the
  // column may become narrower than before.
  for (int r = 0; r < rowCount_; ++r) w = std::max(w, MeasureCell(r, col).width());
  colWidths_[size_t(col)] = w;
  DirtyCols();
  UpdateScrollBars();
  return true;
}

bool CRejillaCtrl::FitRowToCells(int row) {
  if (row < 0 || row >= rowCount_) return false;
  int h = 0;
  for (int c = 0; c < colCount_; ++c) h = std::max(h, MeasureCell(row, c).height());
  rowHeights_[size_t(row)] = h;
  DirtyRows();
  UpdateScrollBars();
  return true;
}

namespace {
// Spreads a difference over sizes: each grows by diff / n (toward zero), then the first
// (diff mod n) grow one more pixel when diff is positive, or the first ((-diff) mod n) shrink
// one pixel otherwise.
void Spread(std::vector<int>& sizes, int diff) {
  const int n = int(sizes.size());
  if (n == 0) return;
  // Sizes 50, 50, 50 with a difference of 8 grow by 2 each, and the first 8 mod 3 = 2 by one more:
  // 53, 53, 52. With -8 they become 47, 47, 48.
  const int each = diff / n;
  for (int& s : sizes) s += each;
  if (diff > 0) {
    for (int i = 0; i < diff % n; ++i) sizes[size_t(i)] += 1;
  } else {
    for (int i = 0; i < (-diff) % n; ++i) sizes[size_t(i)] -= 1;
  }
  // Sizes stop at zero, so after a strong shrink the total can stay larger than the window.
  for (int& s : sizes) s = std::max(s, 0);
}
}  // namespace

void CRejillaCtrl::StretchColumnsToWindow() {
  if (colCount_ == 0) return;
  Spread(colWidths_, viewport()->width() - GetTotalWidth());
  DirtyCols();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
}

void CRejillaCtrl::StretchRowsToWindow() {
  if (rowCount_ == 0) return;
  Spread(rowHeights_, viewport()->height() - GetTotalHeight());
  DirtyRows();
  UpdateScrollBars();
  if (redraw_) viewport()->update();
}

void CRejillaCtrl::StretchToWindow() {
  StretchColumnsToWindow();
  StretchRowsToWindow();
  // Fitting the rows can make the vertical scroll bar disappear, which widens the viewport, so the
  // columns are stretched once more to the width that results.
  StretchColumnsToWindow();
}

bool CRejillaCtrl::SortRowsByText(int col, bool ascending) {
  if (col < 0 || col >= colCount_ || rowCount_ - fixedRows_ <= 1) return false;
  ResetSelectedRange();
  // Rows move with their heights; rows with equal texts keep their order.
  std::vector<int> order(size_t(rowCount_ - fixedRows_));
  // The order starts as the body row numbers. With one heading row and the texts c, a, b in rows 1
  // to 3, sorting 1, 2, 3 ascending yields 2, 3, 1.
  std::iota(order.begin(), order.end(), fixedRows_);
  std::vector<QByteArray> keys(static_cast<size_t>(rowCount_));
  // Keys are compared as UTF-8 bytes, not by language rules or by number: "10" comes before "9",
  // and "Z" before "a". They are indexed by row number, so the heading slots stay empty.
  for (int r = fixedRows_; r < rowCount_; ++r) keys[size_t(r)] = GetItemText(r, col).toUtf8();
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int cmp = keys[size_t(a)].compare(keys[size_t(b)]);
    // Both directions use a strict comparison, as stable_sort requires; descending order therefore
    // also keeps rows with equal texts in their earlier order.
    return ascending ? cmp < 0 : cmp > 0;
  });
  std::vector<Row> newRows;
  std::vector<int> newHeights;
  newRows.reserve(rows_.size());
  for (int r = 0; r < fixedRows_; ++r) {
    newRows.push_back(std::move(rows_[size_t(r)]));
    newHeights.push_back(rowHeights_[size_t(r)]);
  }
  for (int r : order) {
    newRows.push_back(std::move(rows_[size_t(r)]));
    newHeights.push_back(rowHeights_[size_t(r)]);
  }
  rows_ = std::move(newRows);
  rowHeights_ = std::move(newHeights);
  DirtyRows();
  return true;
}

// ---------------------------------------------------------------- switches

void CRejillaCtrl::SetRowMode(bool on) {
  rowMode_ = on;
  ResetSelectedRange();
}

void CRejillaCtrl::SetSelectable(bool on) {
  selectable_ = on;
  ResetSelectedRange();
}

void CRejillaCtrl::SetDragDrop(bool on) {
  dragDrop_ = on;
  viewport()->setAcceptDrops(on);
}

void CRejillaCtrl::SetCellBackground(const QColor& c) {
  textBk_ = c;
  viewport()->update();
}

// Keeps the pointer, not a copy, and MeasureCell reads through it. The list must outlive its use
// here or be replaced by a null pointer first.
void CRejillaCtrl::SetImages(const GridImageList* images) { images_ = images; }

void CRejillaCtrl::SetRedraw(bool on) {
  // The flag is set first because UpdateScrollBars returns at once while it is off. Turning it on
  // makes up for the scroll bar updates and repaints that were skipped.
  redraw_ = on;
  if (on) {
    UpdateScrollBars();
    viewport()->update();
  }
}

// ---------------------------------------------------------------- geometry

GridCellId CRejillaCtrl::GetFirstScrolledCell() const {
  const auto& tops = RowTops();
  const auto& lefts = ColLefts();
  // Without body rows or columns this start value stays. It names no cell then, but is still a
  // legal index into the running sums.
  GridCellId id(fixedRows_, fixedCols_);
  // First body row whose top lies at or past the scroll position, never past the last row.
  if (rowCount_ > fixedRows_) {
    // The view starts at a whole row. With tops 0, 20, 45, 70, one heading row and an offset of
    // 30, the target is 50 and the first top not below it is 70, so row 3 comes first.
    const int target = tops[size_t(fixedRows_)] + GetScrollOffset(Qt::Vertical);
    const auto it = std::lower_bound(tops.begin() + fixedRows_, tops.begin() + rowCount_, target);
    id.row = std::min(int(it - tops.begin()), rowCount_ - 1);
  }
  if (colCount_ > fixedCols_) {
    const int target = lefts[size_t(fixedCols_)] + GetScrollOffset(Qt::Horizontal);
    const auto it = std::lower_bound(lefts.begin() + fixedCols_, lefts.begin() + colCount_, target);
    id.col = std::min(int(it - lefts.begin()), colCount_ - 1);
  }
  return id;
}

int CRejillaCtrl::RowY(int row, int firstRow) const {
  const auto& tops = RowTops();
  if (row < fixedRows_) return tops[size_t(row)];
  // A body row lies below the headings by its distance from the first scrolled row. With tops 0,
  // 20, 45, 70, one heading row and firstRow 2, row 3 is at 20 + 70 - 45 = 45.
  return tops[size_t(fixedRows_)] + tops[size_t(row)] - tops[size_t(firstRow)];
}

int CRejillaCtrl::ColX(int col, int firstCol) const {
  const auto& lefts = ColLefts();
  if (col < fixedCols_) return lefts[size_t(col)];
  return lefts[size_t(fixedCols_)] + lefts[size_t(col)] - lefts[size_t(firstCol)];
}

// The row under y (client), or -1; rows scrolled out above are not found.
int CRejillaCtrl::RowAtY(int y, int firstRow) const {
  if (y < 0) return -1;
  const auto& tops = RowTops();
  const int headH = tops[size_t(fixedRows_)];
  int target;
  size_t from;
  if (y < headH) {
    target = y;
    from = 0;
  } else {
    // Undoes the shift of RowY: with a heading of 20 and a first row whose top is 45, y = 50
    // becomes 75 in table coordinates.
    target = y - headH + tops[size_t(firstRow)];
    from = size_t(firstRow);
  }
  // The first top beyond the target belongs to the next row, so the row before it is the one hit;
  // this also passes over rows of height 0. Below the last row the search reaches the end, which
  // gives rowCount_ and is turned into -1.
  const auto it = std::upper_bound(tops.begin() + long(from), tops.end(), target);
  const int r = int(it - tops.begin()) - 1;
  return r >= int(from) && r < rowCount_ ? r : -1;
}

int CRejillaCtrl::ColAtX(int x, int firstCol) const {
  if (x < 0) return -1;
  const auto& lefts = ColLefts();
  const int headW = lefts[size_t(fixedCols_)];
  int target;
  size_t from;
  if (x < headW) {
    target = x;
    from = 0;
  } else {
    target = x - headW + lefts[size_t(firstCol)];
    from = size_t(firstCol);
  }
  // The same search as in RowAtY, on the left edges.
  const auto it = std::upper_bound(lefts.begin() + long(from), lefts.end(), target);
  const int c = int(it - lefts.begin()) - 1;
  return c >= int(from) && c < colCount_ ? c : -1;
}

GridCellSpan CRejillaCtrl::GetVisibleBodyRange(QRect* rect) const {
  const GridCellId first = GetFirstScrolledCell();
  const QSize client = viewport()->size();
  const auto& tops = RowTops();
  const auto& lefts = ColLefts();
  const int headH = tops[size_t(fixedRows_)], headW = lefts[size_t(fixedCols_)];
  // Starting one before the first cell makes the range empty when there are no body cells.
  int lastRow = first.row - 1, lastCol = first.col - 1;
  if (rowCount_ > fixedRows_) {
    // Last row whose top lies inside the client area.
    const int limit = client.height() - 1 - headH + tops[size_t(first.row)];
    // The last row counts even if its lower part is cut off. With a client height of 100, a
    // heading of 20 and a first top of 45, the limit is 99 - 20 + 45 = 124.
    const auto it = std::upper_bound(tops.begin() + first.row, tops.begin() + rowCount_, limit);
    lastRow = std::min(int(it - tops.begin()) - 1, rowCount_ - 1);
  }
  if (colCount_ > fixedCols_) {
    const int limit = client.width() - 1 - headW + lefts[size_t(first.col)];
    const auto it = std::upper_bound(lefts.begin() + first.col, lefts.begin() + colCount_, limit);
    lastCol = std::min(int(it - lefts.begin()) - 1, colCount_ - 1);
  }
  if (rect) {
    // The rectangle starts at the corner of the headings and ends at the far edge of the last
    // cell, which can lie beyond the client area.
    const int bottom = lastRow >= first.row ? RowY(lastRow, first.row) + rowHeights_[size_t(lastRow)] : headH;
    const int right = lastCol >= first.col ? ColX(lastCol, first.col) + colWidths_[size_t(lastCol)] : headW;
    *rect = QRect(0, 0, right, bottom);
  }
  return GridCellSpan(first.row, first.col, lastRow, lastCol);
}

GridCellSpan CRejillaCtrl::GetWhollyVisibleBodyRange() const {
  GridCellSpan s = GetVisibleBodyRange();
  const GridCellId first = GetFirstScrolledCell();
  const QSize client = viewport()->size();
  // One step back is enough, because the last row already starts inside the client area and so no
  // earlier one can be cut off. If a single row is taller than the space, the range becomes empty.
  if (s.maxRow >= first.row && RowY(s.maxRow, first.row) + rowHeights_[size_t(s.maxRow)] > client.height())
    --s.maxRow;
  if (s.maxCol >= first.col && ColX(s.maxCol, first.col) + colWidths_[size_t(s.maxCol)] > client.width())
    --s.maxCol;
  return s;
}

bool CRejillaCtrl::GetCellTopLeft(int row, int col, QPoint& p) const {
  if (!IsValid(row, col)) return false;
  const GridCellId first = GetFirstScrolledCell();
  // Body cells scrolled out above or to the left have no position. Cells beyond the right or
  // bottom edge do get one; IsCellShown tests for those.
  if ((row >= fixedRows_ && row < first.row) || (col >= fixedCols_ && col < first.col)) return false;
  p = QPoint(ColX(col, first.col), RowY(row, first.row));
  return true;
}

bool CRejillaCtrl::GetCellRect(int row, int col, QRect& r) const {
  QPoint p;
  if (!GetCellTopLeft(row, col, p)) return false;
  r = QRect(p, QSize(colWidths_[size_t(col)], rowHeights_[size_t(row)]));
  return true;
}

GridCellId CRejillaCtrl::HitTestCell(const QPoint& p, bool allowHeadings) const {
  const GridCellId first = GetFirstScrolledCell();
  // Row and column are looked up independently, so a point below the last row can give (-1, 3).
  // Callers that need a cell check the result with IsValid.
  GridCellId id(RowAtY(p.y(), first.row), ColAtX(p.x(), first.col));
  if (!allowHeadings) {
    if (id.row < fixedRows_) id.row = -1;
    if (id.col < fixedCols_) id.col = -1;
  }
  if (id.row < 0 || id.col < 0) return GridCellId(id.row < 0 ? -1 : id.row, id.col < 0 ? -1 : id.col);
  return id;
}

bool CRejillaCtrl::IsCellShown(int row, int col) const {
  QPoint p;
  if (!GetCellTopLeft(row, col, p)) return false;
  const QSize client = viewport()->size();
  return p.x() < client.width() && p.y() < client.height();
}

void CRejillaCtrl::UpdateScrollBars() {
  if (!redraw_) return;
  const QSize client = viewport()->size();
  const int pageW = client.width() - GetHeadingColumnsWidth();
  const int pageH = client.height() - GetHeadingRowsHeight();
  // When the headings fill the viewport there is no page to scroll, and the bars keep their
  // previous ranges.
  if (pageW <= 0 || pageH <= 0) return;
  const int bodyW = GetTotalWidth() - GetHeadingColumnsWidth();
  const int bodyH = GetTotalHeight() - GetHeadingRowsHeight();
  hMax_ = bodyW > pageW ? bodyW - 1 : 0;
  vMax_ = bodyH > pageH ? bodyH - 1 : 0;
  // A bar of range hMax_ with page pageW reaches at most hMax_ - pageW + 1.
  horizontalScrollBar()->setPageStep(pageW);
  // A body 500 wide on a page of 300 gives hMax_ = 499 and a bar maximum of 499 - 300 + 1 = 200,
  // the part that does not fit.
  horizontalScrollBar()->setRange(0, hMax_ > 0 ? hMax_ - pageW + 1 : 0);
  verticalScrollBar()->setPageStep(pageH);
  verticalScrollBar()->setRange(0, vMax_ > 0 ? vMax_ - pageH + 1 : 0);
}

int CRejillaCtrl::GetScrollOffset(Qt::Orientation o) const {
  const QScrollBar* sb = o == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  // While the slider is held, its own position counts, since value() can lag behind it until
  // release.
  return sb->isSliderDown() ? sb->sliderPosition() : sb->value();
}

void CRejillaCtrl::SetScrollOffset(Qt::Orientation o, int pos) {
  (o == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(pos);
}

int CRejillaCtrl::GetScrollMaximum(Qt::Orientation o) const {
  return (o == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar())->maximum();
}

void CRejillaCtrl::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
}

// The contents move by whole cells and the bars by pixels, so the old picture cannot simply be
// shifted; the viewport is painted anew.
void CRejillaCtrl::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace qx::grid
