/*
 * Shows and prints the two listings stored for a member by the fiscal-data import: what was
 * incorporated and what was not. Load reads both texts once from the declarations database,
 * ShowListing turns the chosen one into grid_, and FillList puts that grid in the table. Printing
 * works from the same grid, so it follows the listing on screen. On paper the grid is turned
 * round: a group's fields are rows in the table but columns in print. A small state machine in
 * PrintRun walks the cells and keeps its place from one page to the next.
 */
#include "wizards/datos_fiscales_incorporados_dlg.h"

#include <QAbstractButton>
#include <QDate>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "blocks/form100.h"
#include "data/db/ado.h"
#include "data/store/store.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/remote_printing.h"

namespace {

using ui::Ctl;
using Dlg = CDatosFiscalesIncorporadosDlg;
constexpr int kStrTitle = 98940, kStrTitleNot = 98941, kStrConcept = 98946, kStrTotals = 98947, kStrDatum = 98948;
constexpr int kStrPageOf = 98949, kStrDocument = 98950;
// Members count from 1; at this value or below Load makes no query and reports failure.
constexpr int kMissingRow = 0;

const ui::ControlDef kControls[] = {
    {.id = Dlg::kIdList, .kind = Ctl::Custom, .row = 0, .col = 0, .colSpan = 4},
    {.id = Dlg::kIdIncorporated, .kind = Ctl::Radio, .textId = 98942, .row = 1, .col = 0},
    {.id = Dlg::kIdNotIncorporated, .kind = Ctl::Radio, .textId = 98943, .row = 1, .col = 1},
    {.id = Dlg::kIdPrint, .kind = Ctl::Button, .textId = 98944, .row = 1, .col = 3},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 98945, .row = 2, .col = 2},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 2, .col = 3},
};
constexpr ui::DialogTemplate kDatosFiscalesIncorporadosTemplate{.id = Dlg::kIdd, .captionId = kStrTitle, .controls = kControls};

// A stored length: the decimal text or number the import wrote; -1 when unreadable.
long StoredLength(db::CAdoRecordset& rs, const char* column) {
  const std::string text = rs.GetFieldText(column);
  long value = -1;
  // std::from_chars does not skip leading blanks, so they are passed over first. "  120" gives
  // 120, an empty text gives -1, and text after the digits is ignored.
  const char* b = text.data();
  while (b < text.data() + text.size() && *b == ' ') ++b;
  const auto [end, ec] = std::from_chars(b, text.data() + text.size(), value);
  if (ec != std::errc() || value < 0) return -1;
  (void)end;
  return value;
}

// The listing of a column: no more bytes than the stored length names, nor than the row holds.
bool ReadListing(db::CAdoRecordset& rs, const char* sizeColumn, const char* column, std::string& out) {
  const long length = StoredLength(rs, sizeColumn);
  if (length < 0) return false;
  out.clear();
  // A length of zero is a valid empty listing, and the blob is not read for it.
  if (length == 0) return true;
  std::vector<std::uint8_t> bytes;
  if (!rs.GetBlob(column, bytes)) return false;
  // With a stored length of 500 and 300 bytes in the row, 300 are kept; with 200 stored, the last
  // 100 are dropped.
  bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(length)));
  out = fiscal_review::ListingText(std::vector<unsigned char>(bytes.begin(), bytes.end()));
  return true;
}

QFont PrintFont(const char* face, int value, double scale, bool bold) {
  QFont f(QString::fromLatin1(face));
  // Qt rejects a pixel size of zero or less, hence the minimum of 1.
  f.setPixelSize(std::max(1, static_cast<int>(value / scale)));
  f.setBold(bold);
  return f;
}

}  // namespace

// The print state: what the printout is at, the fonts and the page's rectangles (device units).
struct CDatosFiscalesIncorporadosDlg::PrintRun {
  // States: 1 group title, 2 field titles, 3 values, 4 totals, 5 finished. The row and column name
  // the grid cell to print next, firstField to lastField are the rows of the current group's
  // fields, and newLine tells PrintBody whether that cell begins a new printed line.
  int state = 1, column = 0, row = 0, firstField = 0, lastField = 0;
  int firstWidth = 0, width = 0;
  bool newLine = false;
  int w = 1, h = 1;
  int lines = 1;
  QRect header, body, footer;
  QFont title, page, value, smallValue, group, field;
};

Dlg::CDatosFiscalesIncorporadosDlg(QWidget* parent, db::CAdoConnection* declarations, std::string key)
    : CTemplateDlg(kDatosFiscalesIncorporadosTemplate, parent), declarations_(declarations), key_(std::move(key)) {}

Dlg::~CDatosFiscalesIncorporadosDlg() = default;

QWidget* Dlg::CreateCustomControl(const ui::ControlDef& def, QWidget* parent) {
  if (def.id != kIdList) return nullptr;
  auto* list = new QTableWidget(parent);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->verticalHeader()->hide();
  list->setShowGrid(true);
  list->setMinimumSize(640, 320);
  return list;
}

QTableWidget* Dlg::List() const { return Item<QTableWidget>(kIdList); }

bool Dlg::Load() {
  // Both ShowIncorporatedFiscalData and OnInitDialog call this; the remembered result avoids a
  // second query and a second message. The member must therefore be set before the first call.
  if (loadTried_) return loaded_;
  loadTried_ = true;
  db::CAdoRecordset rs;
  const bool found = declarations_ && member > kMissingRow &&
                     rs.Open(kTable, declarations_,
                             db::Filter::Eq("CLAVE", store::PadKey(key_)) &&
                                 db::Filter::Eq("SUJETODECLA", static_cast<std::int64_t>(member)));
  // Both listings must be readable; one that fails makes the whole load fail.
  loaded_ = found && ReadListing(rs, "TAMANOFICHEROSI", "FICHEROSI", incorporatedText_) &&
            ReadListing(rs, "TAMANOFICHERONO", "FICHERONO", notIncorporatedText_);
  if (rs.IsOpen()) rs.Close();
  if (!loaded_) {
    // The first listing may have been read before the second failed, so both are emptied and no
    // half result stays.
    incorporatedText_.clear();
    notIncorporatedText_.clear();
    ui::ShowMessage(this, QStringLiteral("100R129"), platform::kIconHand);
  }
  return loaded_;
}

void Dlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  SetButtonIcon(kIdPrint, platform::kIconPrint, !ui::CurrentSession().plainColours);
  if (auto* b = Item<QAbstractButton>(kIdIncorporated))
    connect(b, &QAbstractButton::clicked, this, [this] { ShowListing(true); });
  if (auto* b = Item<QAbstractButton>(kIdNotIncorporated))
    connect(b, &QAbstractButton::clicked, this, [this] { ShowListing(false); });
  // The close is queued because the dialog is still being initialised; it takes effect once the
  // event loop runs. Until then ShowListing works on empty texts.
  if (!Load()) QMetaObject::invokeMethod(this, [this] { done(ui::IDCANCEL); }, Qt::QueuedConnection);
  ShowListing(true);
}

QString Dlg::Title() const { return platform::LoadString(incorporated_ ? kStrTitle : kStrTitleNot); }

void Dlg::ShowListing(bool incorporated) {
  // Set before Title(), which picks the caption by it.
  incorporated_ = incorporated;
  // setChecked does not emit clicked, so marking the button does not call this method again.
  if (auto* b = Item<QAbstractButton>(incorporated ? kIdIncorporated : kIdNotIncorporated)) b->setChecked(true);
  setWindowTitle(Title());
  grid_ = fiscal_review::BuildGrid(incorporated ? incorporatedText_ : notIncorporatedText_);
  FillList();
}

void Dlg::FillList() {
  QTableWidget* list = List();
  if (!list) return;
  list->clear();
  // QTableWidget::clear keeps the table's dimensions, so the rows are removed separately.
  list->setRowCount(0);
  list->setColumnCount(grid_.columnCount);
  QStringList heads;
  // With totals, column 1 holds them and the data are numbered from column 2: column 3 is headed
  // 2. Without totals, column 3 is headed 3.
  for (int c = 0; c < grid_.columnCount; ++c) {
    if (c == 0) heads << platform::LoadString(kStrConcept);
    else if (c == 1 && grid_.hasTotals) heads << platform::LoadString(kStrTotals);
    else heads << QStringLiteral("%1 %2 ").arg(platform::LoadString(kStrDatum)).arg(grid_.hasTotals ? c - 1 : c);
  }
  list->setHorizontalHeaderLabels(heads);
  for (int c = 0; c < grid_.columnCount; ++c)
    if (QTableWidgetItem* h = list->horizontalHeaderItem(c)) h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->setRowCount(static_cast<int>(grid_.cells.size()));
  const bool plain = ui::CurrentSession().plainColours;
  for (int r = 0; r < list->rowCount(); ++r) {
    const bool group = std::find(grid_.groupRows.begin(), grid_.groupRows.end(), r) != grid_.groupRows.end();
    const bool field = std::find(grid_.fieldRows.begin(), grid_.fieldRows.end(), r) != grid_.fieldRows.end();
    for (int c = 0; c < grid_.columnCount; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(grid_.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      // Group rows take precedence over field rows, and with plain colours both keep the table's
      // defaults.
      if (!plain && group) {
        item->setForeground(QColor(255, 255, 255));
        item->setBackground(QColor(0, 0, 255));
      } else if (!plain && field) {
        item->setBackground(QColor(255, 255, 192));
      }
      // The table takes ownership of the item.
      list->setItem(r, c, item);
    }
  }
  list->resizeColumnsToContents();
  list->viewport()->update();
}

bool Dlg::OnButton(int id) {
  if (id != kIdPrint) return false;
  OnImprimir();
  return true;
}

QString Dlg::Cell(int row, int column) const {
  // A position outside the grid reads as empty. The print walk relies on this when it looks one
  // row or column ahead at the end of the grid.
  if (row < 0 || column < 0 || row >= static_cast<int>(grid_.cells.size()) || column >= grid_.columnCount) return {};
  return QString::fromStdString(grid_.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

bool Dlg::OnImprimir() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  QPrintDialog dialog(&printer, this);
  // Print puts out the whole listing, so a page range or a selection is not offered.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  ui::LockForRemotePrinting(dialog);
  if ((runModal ? runModal(dialog) : dialog.exec()) != QDialog::Accepted) return false;
  return Print(printer);
}

bool Dlg::Print(QPrinter& printer) {
  printed_.clear();
  PrintRun run;
  const int width = printer.width(), height = printer.height();
  // The width is a divisor further down, and an empty grid would give no pages.
  if (width <= 0 || height <= 0 || grid_.printedLines <= 0) return false;
  printer.setDocName(platform::LoadString(kStrDocument));
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QFontMetrics metrics(QFont(), p.device());
  const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ").left(52);
  // Average width of a letter, used for margins; the sample is cut to the 52 letters it is divided
  // by.
  run.w = std::max(1, metrics.horizontalAdvance(sample) / 52);
  run.h = std::max(1, metrics.height());
  // Font sizes shrink or grow with the page width. On a page 4960 dots wide the scale is about
  // 2.12, so the title's 150 becomes 70 pixels.
  const double scale = (14031.0 / width) * 0.75;
  run.title = PrintFont("Arial Black", 150, scale, false);
  run.page = PrintFont("Times New Roman", 90, scale, true);
  run.value = PrintFont("Courier New", 100, scale, false);
  run.smallValue = PrintFont("Courier New", 85, scale, false);
  run.group = PrintFont("Courier New", 130, scale, true);
  run.field = PrintFont("Courier New", 100, scale, true);
  // These rectangles are given by two corners, not by a corner and a size.
  run.header = QRect(QPoint(0, 0), QPoint(width - 2 * run.w, run.h));
  run.body = QRect(QPoint(2 * run.w, height / 15), QPoint(width - 2 * run.w, height - height / 15));
  run.footer = QRect(QPoint(2 * run.w, height - run.h), QPoint(width - 2 * run.w, height));
  // A printed line takes twice the text height: a body 6000 high with text of 50 holds 60 lines.
  run.lines = std::max(1, run.body.height() / (2 * run.h));
  // Rounded up: 130 lines at 60 a page give (130 + 59) / 60 = 3 pages. The count is fixed here, so
  // printedLines must agree with the lines AdvancePrintCell steps through, or the end of the
  // listing would be missing.
  const int pages = (grid_.printedLines + run.lines - 1) / run.lines;
  p.setBackgroundMode(Qt::TransparentMode);
  bool ok = true;
  // The same run goes through the pages, so a group cut by a page end continues on the next one. A
  // failed newPage stops the loop and makes the result false.
  for (int page = 1; page <= pages && ok; ++page) {
    if (page > 1) ok = printer.newPage();
    if (!ok) break;
    PrintHeader(p, run);
    PrintBody(p, run);
    PrintFooter(p, run, page, pages);
  }
  p.end();
  return ok;
}

void Dlg::Draw(QPainter& p, int x, int y, const QString& text) {
  printed_ << text;
  // Callers give the top of the text, while drawText wants the baseline, so the ascent is added.
  p.drawText(x, y + QFontMetrics(p.font(), p.device()).ascent(), text);
}

void Dlg::PrintHeader(QPainter& p, PrintRun& run) {
  p.setFont(run.title);
  const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString title = Title() + QStringLiteral(" - NIF: ") + nif;
  // Recorded by hand, because text drawn into a rectangle does not go through Draw.
  printed_ << date << title;
  p.drawText(run.header, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, date);
  p.drawText(run.header, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void Dlg::PrintFooter(QPainter& p, PrintRun& run, int page, int pages) {
  p.setFont(run.page);
  const QString text = platform::LoadString(kStrPageOf).arg(page).arg(pages);
  printed_ << text;
  // The rectangle is one line of the default font high; without TextDontClip a taller page font
  // would be cut.
  p.drawText(run.footer, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void Dlg::PrintBody(QPainter& p, PrintRun& run) {
  p.setFont(run.value);
  p.drawRect(run.body);
  // Kept as a fraction so that the ruled lines spread over the whole body height.
  const double rowHeight = static_cast<double>(run.body.height()) / run.lines;
  for (int k = 1; k < run.lines; ++k) {
    const int y = run.body.top() + static_cast<int>(k * rowHeight);
    p.drawLine(run.body.left(), y, run.body.right(), y);
  }
  // Centres the text in its row: with a text height of 50 this adds 33 - 8 = 25 above it, in a row
  // about 100 high.
  double y = run.body.top() + (2 * run.h / 3) - run.h / 6;
  int c = 1;
  // k counts printed lines and moves on just at a new line, while c is the position within the
  // line. A page therefore ends between lines, and the next one can start at c = 1.
  for (int k = 0; k < run.lines && run.state != 5;) {
    // A group's field titles share one line, so the widths are worked out once per group, at its
    // first title, and then serve its values and totals.
    if (run.state == 2 && c == 1) LayOutPrintColumns(run, run.body.width());
    const int x = c == 1 ? run.body.left() + run.w / 2
                         : run.body.left() + run.firstWidth + (c - 1) * run.width + run.w / 2;
    // Trimmed because field titles begin with a blank, which serves as their mark in the grid.
    PrintCell(p, run, Cell(run.row, run.column).trimmed(), x, static_cast<int>(y));
    AdvancePrintCell(run);
    if (run.state == 5) break;
    if (run.newLine) {
      ++k;
      c = 1;
      y = std::trunc(y + rowHeight);
    } else {
      ++c;
    }
  }
}

void Dlg::LayOutPrintColumns(PrintRun& run, int width) const {
  // Counts the field titles from the current row: rows whose first cell begins with a blank. The
  // empty cell past the grid's end stops the count too.
  int n = 0;
  while (Cell(run.row + n, 0).startsWith(u' ')) ++n;
  // The first column is wider by this amount. With a width of 3300 and four fields it is 200, each
  // column gets 775, the second starts at 200 + 775 = 975 and the fourth at 2525.
  run.firstWidth = width * 2 / 33;
  // A group without field titles still gets a column to print in.
  run.width = (width - run.firstWidth) / std::max(1, n);
}

// Moves to the next cell after one is printed. For a group in row 0 with fields in rows 1 and 2,
// totals and two data columns, the order is the title, both field titles, both values of column 2,
// both of column 3, then both totals of column 1: five printed lines.
void Dlg::AdvancePrintCell(PrintRun& run) const {
  const int rows = static_cast<int>(grid_.cells.size());
  // Called with the row on the group's last row, so one step further is the next group's title, or
  // the end of the grid.
  auto nextGroup = [&run, rows] {
    run.state = 1;
    ++run.row;
    run.column = 0;
    run.newLine = true;
    if (run.row >= rows) run.state = 5;
  };
  switch (run.state) {
    case 1:
      if (!Cell(run.row + 1, 0).startsWith(u' ')) {  // a group without field titles has nothing more
        nextGroup();
        return;
      }
      run.state = 2;
      run.firstField = ++run.row;
      run.newLine = true;
      return;
    case 2:
      if (Cell(run.row + 1, 0).startsWith(u' ')) {
        ++run.row;
        run.newLine = false;
        return;
      }
      run.state = 3;
      run.lastField = run.row;
      run.row = run.firstField;
      // Steps from column 0 to the first data column, passing over the totals in column 1 when
      // there are any; those are printed last, in state 4.
      run.column += grid_.hasTotals ? 2 : 1;
      run.newLine = true;
      return;
    case 3:
      if (run.row < run.lastField) {
        ++run.row;
        run.newLine = false;
      } else if (!Cell(run.firstField, run.column + 1).isEmpty()) {
        // The first field's cell decides whether another data column follows, so an empty cell
        // there ends the group's values.
        ++run.column;
        run.row = run.firstField;
        run.newLine = true;
      } else if (grid_.hasTotals) {
        run.state = 4;
        run.column = 1;
        run.row = run.firstField;
        run.newLine = true;
      } else {
        nextGroup();
      }
      return;
    case 4:
      if (run.row < run.lastField) {
        ++run.row;
        run.newLine = false;
      } else {
        nextGroup();
      }
      return;
    default: run.state = 5;
  }
}

void Dlg::PrintCell(QPainter& p, PrintRun& run, const QString& text, int x, int y) {
  switch (run.state) {
    case 1:
      p.setFont(run.group);
      Draw(p, x, y, text);
      return;
    case 2:
    case 4:
      p.setFont(run.field);
      Draw(p, x, y, text);
      return;
    default:
      // Values of 18 characters or more are split over two smaller lines within the row: 20
      // characters print as 18 above and 2 below.
      if (text.size() >= 18) {
        p.setFont(run.smallValue);
        Draw(p, x, y - run.h / 3, text.left(18));
        QString rest = text.mid(18);
        while (rest.endsWith(u' ')) rest.chop(1);
        Draw(p, x, y + run.w, rest);
      } else {
        p.setFont(run.value);
        // Short values without a comma are indented by four blanks: 2003 is moved in, while 12,50
        // is printed as it is.
        Draw(p, x, y, text.size() <= 5 && !text.contains(u',') ? QStringLiteral("    ") + text : text);
      }
  }
}

namespace fiscal_review {

bool ShowIncorporatedFiscalData(db::CAdoConnection* declarations, const std::string& key, const std::uint8_t* block,
                                int shownMember, const std::function<int(QDialog&)>& runModal) {
  CDatosFiscalesIncorporadosDlg dlg(nullptr, declarations, key);
  // Shown members 2 to 5 are stored as members 1 to 4. A shown member of 1 becomes 0, for which
  // Load finds nothing.
  dlg.member = shownMember - 1;
  if (block && shownMember >= 2 && shownMember <= 5)
    dlg.nif = QString::fromLatin1(f100::family::HolderNif(shownMember - 1).raw(block + f100::Family.offset)).trimmed();
  dlg.runModal = runModal;
  // Loaded before the dialog is created, so a missing record brings the message alone and no empty
  // window.
  if (!dlg.Load()) return false;
  dlg.EnsureCreated();
  if (runModal) runModal(dlg);
  else dlg.DoModal();
  // True means the dialog was shown, whichever button closed it.
  return true;
}

}  // namespace fiscal_review
