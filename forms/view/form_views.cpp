#include "forms/view/form_views.h"

#include <QPainter>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstring>
#include <map>

#include "blocks/field.h"
#include "data/doc/document.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "ui/box_edit.h"
#include "ui/edit_ex.h"

namespace forms {

namespace {

std::map<std::string, PageFactory>& PageClasses() {
  static std::map<std::string, PageFactory> classes;
  return classes;
}

}  // namespace

std::string PageClassName(int pageCode) {
  if (pageCode == 222) return "PAGPDF";
  if (pageCode == 290) return "CFirma";
  char name[16];
  std::snprintf(name, sizeof name, "%s%03d", pageCode >= 300 ? "PAT" : "ORD", pageCode % 100);
  return name;
}

void RegisterPageClass(const std::string& name, PageFactory factory) { PageClasses()[name] = std::move(factory); }
void UnregisterPageClass(const std::string& name) { PageClasses().erase(name); }

CFormView* CreatePageView(IPageHost& host, int kind, int pageCode, QWidget* parent) {
  if (auto it = PageClasses().find(PageClassName(pageCode)); it != PageClasses().end()) return it->second(host, parent);
  auto list = std::make_unique<CBindingTableList>(pageCode);
  if (kind == 3) return new CGenericPage714(host, pageCode, std::move(list), parent);
  return new CGenericPage100(host, pageCode, std::move(list), parent);
}

// ---------------------------------------------------------------- binding tables

std::vector<RowBoxBinding> RowBoxes(int first, int stride, int rows, std::span<const int> cells) {
  std::vector<RowBoxBinding> boxes;
  const int perRow = cells.empty() ? stride : static_cast<int>(cells.size());
  for (int r = 0; r < rows; ++r)
    for (int j = 0; j < perRow; ++j)
      boxes.push_back({first + stride * r + j, r, cells.empty() ? j : cells[static_cast<std::size_t>(j)]});
  return boxes;
}

CBindingTableList::CBindingTableList(int pageCode, std::span<const std::uint8_t> block, int memberIndex,
                                     std::span<const RowArea> rowAreas)
    : CHolderPageBoxList(memberIndex), bindings_(PageBindings(pageCode)), block_(block), rowAreas_(rowAreas) {}

bool CBindingTableList::IsRowBox(int position) const {
  return std::any_of(rowAreas_.begin(), rowAreas_.end(), [&](const RowArea& a) {
    return std::any_of(a.boxes.begin(), a.boxes.end(), [&](const RowBoxBinding& b) { return b.position == position; });
  });
}

void CBindingTableList::BindShown(CBoxField* box, std::span<const std::uint8_t> bytes, std::size_t at) {
  if (!box) return;
  if (at >= bytes.size()) {
    box->Unbind();
    return;
  }
  std::unique_ptr<HandedBytes>& target = shown_[box];
  if (target) target->Show(bytes);
  else target = std::make_unique<HandedBytes>(bytes);
  box->Bind(doc::BindBytes(*target, at, bytes.size() - at));
}

void CBindingTableList::ReleasePageData() {
  for (const RowArea& area : rowAreas_)
    for (const RowBoxBinding& b : area.boxes)
      if (CBoxField* box = Position(b.position)) {
        box->Unbind();
        // A page's row links point into the rows going now.
        if (layout_) box->option = nullptr;
      }
  if (layout_) ClearSheetTitle(layout_->titleBox);
  tables_.clear();
  spent_.clear();
}

std::span<const std::uint8_t> CBindingTableList::Bytes() const {
  if (!block_.empty()) return block_;
  const doc::DeclarationModel* model = Declaration().Model();
  return model ? model->Block() : std::span<const std::uint8_t>();
}

doc::ByteTarget* CBindingTableList::BindingTarget() const {
  if (ShowsDeclaration()) return Declaration().Model();
  return block_.empty() ? nullptr : &handed_;
}

int CBindingTableList::ContinuationSheetsOf(std::size_t area, std::size_t size, int records, int perSheet,
                                            CommonRows common, std::size_t usedAt) const {
  const std::span<const std::uint8_t> block = Bytes();
  const int m = Declaration().ShownMember();
  const bool shared = common == CommonRows::Everyone || (common == CommonRows::Spouses && (m == 2 || m == 3));
  int n = 0;
  for (int i = 0; i < records; ++i) {
    const std::size_t at = area + static_cast<std::size_t>(i) * size;
    if (at + std::max<std::size_t>(size, 1) > block.size()) break;
    const std::uint8_t* record = block.data() + at;
    const bool used = usedAt == kHolderUsed ? record[0] != 0 : blocks::I32{usedAt}.get(record) > 0;
    if (used && (m <= 1 || record[0] == m || (shared && record[0] == 1))) ++n;
  }
  return ContinuationSheetsFor(n, perSheet);
}

int CBindingTableList::CountContinuationSheets() const {
  int sheets = 0;
  for (const auto& t : tables_) {
    const RowTableModel& m = t->Model();
    if (!layout_ || std::find(layout_->continued.begin(), layout_->continued.end(), m.tableId) == layout_->continued.end())
      continue;
    sheets = std::max(sheets, ContinuationSheetsOf(m.area, static_cast<std::size_t>(m.recordSize), m.capacity,
                                                   m.visibleRows, commonRows));
  }
  return sheets;
}

void CBindingTableList::TurnRows(int sheets) {
  for (auto& t : tables_)
    if (layout_ && std::find(layout_->continued.begin(), layout_->continued.end(), t->Model().tableId) !=
                       layout_->continued.end())
      for (int k = 0; k < sheets; ++k) t->PageDown();
  BindRows();
}

void CBindingTableList::MarkSheetBox() {
  const std::span<std::uint8_t> mark = mark_.Edit();
  std::ranges::fill(mark, std::uint8_t{0});
  if (continuationSheets <= 0) return;
  const char count = static_cast<char>('0' + std::min(continuationSheets, 9));
  for (std::size_t i = 0; layout_->mark[i] && i + 1 < mark.size(); ++i)
    mark[i] = static_cast<std::uint8_t>(layout_->mark[i] == '#' ? count : layout_->mark[i]);
  CBoxField* box = Position(layout_->sheetBox);
  if (!box) return;
  box->Bind(doc::BindBytes(mark_, 0, mark.size()));
  if (layout_->markValidation) box->StrValidac = layout_->markValidation;
  if (const char* prefix = layout_->markFilingPrefix) {
    const std::size_t n = std::strlen(prefix);
    box->fminternet = prefix + (box->fminternet.size() > n ? box->fminternet.substr(n) : std::string());
  }
}

CScrollRowTable* CBindingTableList::Table(int id) const {
  if (tables_.size() == 1) return tables_.front().get();
  for (const auto& t : tables_)
    if (t->Model().tableId == id) return t.get();
  return nullptr;
}

void CBindingTableList::BindRows() {
  for (std::size_t a = 0; a < rowAreas_.size() && a < tables_.size(); ++a)
    for (const RowBoxBinding& b : rowAreas_[a].boxes) {
      CBoxField* box = Position(b.position);
      if (!box) continue;
      box->Bind(spent_[a] ? doc::FieldRef{} : tables_[a]->CellRef(b.row, b.cell));
      if (!box->IsBound()) box->SoloLectur = 1;
    }
}

bool CBindingTableList::FollowRows() {
  if (!ShowsDeclaration()) return false;
  bool moved = false;
  for (auto& t : tables_) moved = t->FollowStored() || moved;
  if (!moved) return false;
  BindRows();
  if (layout_) continuationSheets = CountContinuationSheets();
  return true;
}

void CBindingTableList::ApplyHolderMode() {
  const int holder = Declaration().ShownMember();
  for (auto& t : tables_) {
    t->SetDeclaration(Declaration(), ShowsDeclaration());
    t->SetOwnerFilterAndRefresh(static_cast<std::uint8_t>(holder >= 1 ? holder : 1));
  }
  BindRows();
  if (layout_) continuationSheets = CountContinuationSheets();
}

int CBindingTableList::OnRowTableEvent(int table, int row, int event, int extra) {
  CScrollRowTable* t = Table(table);
  if (!t) return 0;
  if (event == -2) return t->CanScroll(row != 0 ? 1 : 0) ? 1 : 0;
  const int result = event == -1 ? t->Scroll(row != 0 ? 1 : 0) : t->OnCellChange(row, event, extra);
  BindRows();
  if (layout_) continuationSheets = CountContinuationSheets();
  return result;
}

bool CBindingTableList::SelectSheet(int sheet, int printing) {
  if (layout_ && sheet >= 1) {
    if (sheet == 1) {
      BindPageData(1);
      ApplyHolderMode();
      MarkSheetBox();
      return true;
    }
    if (sheet > continuationSheets + 1) {
      ClearSheetTitle(layout_->titleBox);
      return false;
    }
    if (sheet == sheetShown_) return true;
    // Back to an earlier sheet: the rows go on again from the first.
    if (sheet < sheetShown_) SelectSheet(1, printing);
    if (CBoxField* box = Position(layout_->sheetBox)) {
      box->Unbind();
      box->displayText.clear();
    }
    TurnRows(sheet - sheetShown_);
    for (int p : layout_->cleared)
      if (CBoxField* box = Position(p)) box->Unbind();
    ShowSheetTitle(layout_->titleBox, layout_->titleText);
    sheetShown_ = sheet;
    return true;
  }
  if (sheet < 1) return false;
  BindPageData(1);
  ApplyHolderMode();
  for (int s = 1; s < sheet; ++s) {
    const bool more = std::any_of(tables_.begin(), tables_.end(), [](const auto& t) { return t->HasRowsAfterWindow(); });
    if (!more) return false;
    for (std::size_t a = 0; a < tables_.size(); ++a) {
      // A table with no rows left shows empty rows on the later sheets.
      if (tables_[a]->HasRowsAfterWindow()) tables_[a]->PageDown();
      else spent_[a] = true;
    }
  }
  BindRows();
  RefreshSheet(0);
  return true;
}

void CBindingTableList::ShowSheetTitle(int position, int stringId) {
  const std::string title = platform::Utf8ToCp1252(platform::LoadString(stringId).toStdString());
  CBoxField* box = Position(position);
  // The title ends in a zero byte within the box's width, however short it is.
  std::vector<std::uint8_t> bytes(std::max(title.size() + 1, static_cast<std::size_t>(box ? std::max(box->width, 0) : 0)), 0);
  std::copy(title.begin(), title.end(), bytes.begin());
  sheetTitle_.Assign(bytes);
  if (box) box->Bind(doc::BindBytes(sheetTitle_, 0, bytes.size()));
}

void CBindingTableList::ClearSheetTitle(int position) {
  sheetTitle_.Assign({});
  if (CBoxField* box = Position(position)) box->Unbind();
}

void CBindingTableList::BindPageData(int rebind) {
  if (rebind) ReleasePageData();
  sheetShown_ = 1;
  const int k = Occurrence();
  const std::span<const std::uint8_t> bytes = Bytes();
  doc::ByteTarget* target = BindingTarget();
  for (int i = 0; i < GetSize(); ++i) {
    CBoxField* box = GetAt(i);
    if (IsRowBox(i + 1)) continue;
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const BoxBinding& b) { return b.position == i + 1; });
    // A per-member field of a list fixed to one member starts at that member's slot.
    std::size_t stride = 0;
    switch (box->TypeLetter()) {
      case 'F': case 'M': case 'R': stride = 8; break;
      case 'C': case 'I': stride = 4; break;
      case 'B': case 'T': stride = 1; break;
      default: stride = static_cast<std::size_t>(std::max(box->width, 0));
    }
    const std::size_t offset = it == bindings_.end() ? 0 : it->offset + static_cast<std::size_t>(k) * stride;
    if (it == bindings_.end() || !target || offset + stride > bytes.size()) {
      box->Unbind();
      box->SoloLectur = 1;
    } else {
      box->Bind(doc::BindBytes(*target, offset, stride * static_cast<std::size_t>(std::max(box->occurrences, 1))));
    }
    // The annex dialogs copy their record in and store it back through the same reference; the
    // address dialog works on the declaration itself (none when the page shows bytes of its own).
    if (it != bindings_.end() && it->annex != BoxBinding::kNoAnnex && it->annex < bytes.size() && target) {
      const doc::DeclarationRef declaration = Declaration();
      box->HandOver(it->annex == 0 ? ui::Handing(ui::DeclarationStart{ShowsDeclaration() ? declaration : doc::DeclarationRef{}})
                                   : ui::RecordBytes{doc::BindBytes(*target, it->annex, bytes.size() - it->annex)});
    }
  }
  for (const RowArea& area : rowAreas_)
    if (area.model) {
      tables_.push_back(std::make_unique<CScrollRowTable>(*area.model, bytes));
      tables_.back()->SetDeclaration(Declaration(), ShowsDeclaration());
    }
  spent_.assign(tables_.size(), false);
  BindRows();
  for (const auto& [position, text] : outside_) BindShown(Position(position), text);
  if (layout_) continuationSheets = CountContinuationSheets();
}

// ---------------------------------------------------------------- form views

CFormView::CFormView(IPageHost& host, int pageCode, std::unique_ptr<CPageBoxList> list, QWidget* parent)
    : CProg32View(host, parent), pageCode_(pageCode), list_(std::move(list)) {}

CFormView::~CFormView() {
  UnregisterCheckMarks();
  if (list_) list_->ClearBoxes();
}

bool CFormView::LoadBoxList() {
  if (!list_) return false;
  BoxTables tables;
  tables.local = Host().LocalDatabase();
  tables.language = Host().Language();
  IPageHost* host = &Host();
  tables.report = [host](int id, bool stop) { host->ShowStringMessage(id, stop); };
  if (doc::CProg32Doc* d = GetDocument()) tables.declaration = d->Declaration();
  list_->SetTables(std::move(tables));
  list_->SetOwningView(this);
  return list_->LoadFromControlX(GetPageCode(), BoxScale());
}

void CFormView::UnregisterCheckMarks() {
  if (!registered_ || !list_) return;
  for (int i = 0; i < list_->GetSize(); ++i) {
    const CBoxField* b = list_->GetAt(i);
    if (b->TypeLetter() == 'B' && b->checkKey != 0) ui::UnregisterBoxEdit(b->checkKey, b->IndNumero, this);
  }
  registered_ = false;
}

void CFormView::ReloadBoxCoordinates(double scale) {
  if (list_) list_->ReloadBoxCoordinates(scale, GetPageCode());
}

bool CFormView::InitPageControls() {
  for (int i = 0; i < GetBoxCount(); ++i) GetBox(i)->UpdateText();
  return true;
}

void CFormView::RepaintBoxes() {
  for (int i = 0; i < GetBoxCount(); ++i) GetBox(i)->UpdateText();
  CProg32View::RepaintBoxes();
}

void CFormView::DrawPageOverlay(QPainter& painter, int x, int y) {
  const int hot = HotBox(), edited = EditedBox();
  const bool accessible = Host().Accessible();
  // A repaint of a part of the page (a box, an editor's place) draws the boxes that reach it: a
  // box draws in its frame, its text a little beyond; a text that wraps may run on below it.
  const std::optional<QRect> area = painter.hasClipping() ? std::optional(painter.clipBoundingRect().toAlignedRect()) : std::nullopt;
  const auto reaches = [&](const CBoxField& box) {
    if (!area || box.displayText.contains(u'\n') || box.decimals == 1) return true;
    const QRect r = box.Area().translated(-x, -y);
    return r.adjusted(-8, -r.height() - 8, 8, r.height() + 8).intersects(*area);
  };
  for (int i = 0; i < GetBoxCount(); ++i) {
    CBoxField* box = GetBox(i);
    if (!printing_ && !reaches(*box)) continue;
    if (printing_) {
      if (box->PintarEn == 1) continue;  // screen only
      box->DrawFrame(kFrameNormal, painter, x, y);
      box->UpdateText();
      box->Draw(painter, x, y, 1, false);
      continue;
    }
    if (i == edited && Editor() && box->SoloLectur == 0) {
      box->DrawFrame(kFrameHighlighted, painter, x, y);
      continue;
    }
    box->DrawFrame(i == hot && box->SoloLectur == 0 ? kFrameHighlighted : kFrameEdited, painter, x, y);
    box->UpdateText();
    box->Draw(painter, x, y, 0, accessible);
  }
}

namespace {
// The check-mark boxes are entered in the registry with the number of their spec.
void RegisterCheckMarks(CPageBoxList& list, const QWidget* owner) {
  for (int i = 0; i < list.GetSize(); ++i) {
    CBoxField* b = list.GetAt(i);
    if (b->TypeLetter() != 'B' || b->width == 0) continue;
    b->checkKey = b->width;
    ui::RegisterBoxEdit(b->checkKey, b->IndNumero, owner);
  }
}
}  // namespace

bool CRentaVista::SetUpPage() {
  const bool base = CProg32View::SetUpPage();
  if (!LoadBoxList()) return false;
  if (base) {
    // Which boxes take typing in a member's own view the page's rules say (a member's own
    // identification and address, account, payment or refund choices, the place and date).
    RegisterCheckMarks(*list_, this);
    registered_ = true;
  }
  return base;
}

void CRentaVista::RecalculateAndRefresh() {
  // Repainted once, after the calculation, the commit and the holder mode.
  const RepaintHold hold(*this);
  doc::CProg32Doc* d = GetDocument();
  if (d && d->Kind() == 2) d->Calculate(1);
  int id = 0;
  if (CEditEx* e = Editor()) {
    id = e->GetDlgCtrlID();
    // Committed as when the box is left, so that the declaration knows it changed.
    if (e->IsModifiedEx() && CommitPendingEdit() != 1)
      if (CEditEx* still = Editor()) still->SetModifiedEx(false);
  }
  if (list_) list_->ApplyHolderMode();
  if (id > 0) {
    const int found = FindEditableFrom(id - 1, 0);
    if (CEditEx* e = Editor()) e->LoadFromData(1);
    // A box gone to and not yet opened takes the editor off the locked box itself; with no box
    // left to type, the editor closes rather than stay on a locked one.
    if (found != id - 1 && !JumpPending()) {
      if (found >= 0) {
        GoToBox(found);
      } else if (Editor()) {
        SetHotBox(id - 1);
        EditHotBox();
      }
    }
  }
  RepaintBoxes();
}

bool C714Vista::SetUpPage() {
  const bool base = CProg32View::SetUpPage();
  const bool loaded = LoadBoxList();
  RegisterCheckMarks(*list_, this);
  registered_ = true;
  return loaded ? base : false;
}

std::string C714Vista::StripPrefixAndDots(const std::string& text) {
  std::string out;
  for (std::size_t i = 6; i < text.size(); ++i)
    if (text[i] != '.') out += text[i];
  return out;
}

// ---------------------------------------------------------------- the generic page

template <class Base>
bool CGenericPage<Base>::Bound() const {
  auto* list = dynamic_cast<const CBindingTableList*>(this->BoxList());
  return list && list->Bound();
}

template <class Base>
bool CGenericPage<Base>::SetUpPage() {
  if (CPageBoxList::PageHasBoxes(this->Host().LocalDatabase(), this->GetPageCode())) return Base::SetUpPage();
  return CProg32View::SetUpPage();
}

template <class Base>
int CGenericPage<Base>::OnBoxEdited(int) {
  if (doc::CProg32Doc* d = this->GetDocument()) d->Calculate(1);
  return 1;
}

template class CGenericPage<CRentaVista>;
template class CGenericPage<C714Vista>;

}  // namespace forms
