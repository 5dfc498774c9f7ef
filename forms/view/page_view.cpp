#include "forms/view/page_view.h"

#include <optional>

#include "forms/view/module_editor_hook.h"
#include "ui/declaration_of.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <utility>

#include "blocks/numtext.h"
#include "data/doc/overflow_warning.h"
#include "data/message_service.h"
#include "ui/box_edit.h"
#include "ui/box_field.h"
#include "ui/codigo_descripcion.h"
#include "ui/date_edit.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/launcher_edit.h"
#include "ui/leave_refusal.h"
#include "ui/lista_edit.h"
#include "ui/primary_button.h"
#include "ui/refused_key.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "ui/text_edits.h"
#include "ui/titular_edit.h"

namespace forms {

namespace {

constexpr double kZoomSteps[] = {1.0, 1.25, 1.5, 1.75, 2.0};
constexpr double kBoxPageWidth = 1004.0;

bool Editable(const CBoxField* b) { return b && b->SoloLectur == 0; }
bool Clickable(const CBoxField* b) { return Editable(b) && b->PintarEn != 2; }

}  // namespace

int IPageHost::ScreenWidth() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

CProg32View::CProg32View(IPageHost& host, QWidget* parent) : QAbstractScrollArea(parent), host_(host) {
  setObjectName(QStringLiteral("CProg32View"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // The right button's press takes the box it lands on (mousePressEvent): the page's menu acts on it.
  ui::TakeOtherButtons(viewport(), Qt::RightButton);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

CProg32View::~CProg32View() {
  if (followed_) followed_->Unsubscribe(this);
  // The page goes, and with its editor the opening of a dialog its last keys asked for.
  delete editor_.data();
}

void CProg32View::OnDeclarationEvent(const doc::DeclarationEvent& event) {
  switch (event.kind) {
    // What the editor holds went into the member it was typed for before the member changes:
    // nothing is calculated for a member about to go.
    case doc::DeclarationChange::MemberChanging: {
      const RepaintHold hold(*this);
      CommitPendingEdit();
      break;
    }
    case doc::DeclarationChange::MemberChanged: {
      const RepaintHold hold(*this);
      RecalculateAndRefresh();
      RepaintBoxes();
      break;
    }
    case doc::DeclarationChange::ValuesChanged:
      DeclarationValuesChanged();
      RepaintForModel(false);
      break;
    case doc::DeclarationChange::Recalculated: RepaintForModel(true); break;
    // A repaint or a click still queued would reach a document that is gone (a view left for
    // deletion): the view takes nothing more.
    case doc::DeclarationChange::Closed:
      followed_ = nullptr, repaintQueued_ = false, declarationClosed_ = true;
      break;
    case doc::DeclarationChange::ModifiedChanged: break;
  }
}

void CProg32View::RepaintForModel(bool now) {
  // Inside a hook the page's own repaint (its overrides included) runs once the hook is done; a
  // change heard while the page repaints (a value it derives) is in the repaint already.
  if (repaintHolds_ > 0 || repaintingForModel_) {
    if (repaintHolds_ > 0) repaintDue_ = true;
    viewport()->update();
    return;
  }
  if (!now) {
    // A box's editor stores its value and then tells the page, whose rules repaint: the values
    // wait for the queue and are repainted then unless a repaint came first.
    viewport()->update();
    if (std::exchange(repaintQueued_, true)) return;
    QMetaObject::invokeMethod(
        this, [this] { if (repaintQueued_ && repaintHolds_ == 0) RepaintForModel(true); }, Qt::QueuedConnection);
    return;
  }
  const QScopedValueRollback busy(repaintingForModel_, true);
  RepaintBoxes();
}

CProg32View::RepaintHold::RepaintHold(CProg32View& view) : view_(&view) { ++view.repaintHolds_; }

CProg32View::RepaintHold::~RepaintHold() {
  // A hook may have closed the view.
  CProg32View* v = view_.data();
  if (!v || --v->repaintHolds_ > 0 || !v->repaintDue_) return;
  v->repaintDue_ = false;
  v->RepaintBoxes();
}

bool CProg32View::Create() {
  // The page's boxes and the dialogs they open find the declaration through the page.
  if (doc::CProg32Doc* d = GetDocument()) ui::AttachDeclaration(*this, &d->Model(), d->IsForm100());
  if (!SetUpPage() || !CanCreatePage() || !InitPageControls()) return false;
  if (doc::CProg32Doc* d = GetDocument(); d && host_.FollowsDeclaration() && !followed_) {
    followed_ = &d->Model();
    followed_->Subscribe(this);
  }
  frameTitle_ = QString::fromStdString(definition_.title);
  emit titleChanged(frameTitle_);
  return true;
}

double CProg32View::Zoom() const {
  const doc::CProg32Doc* d = GetDocument();
  return d ? d->Zoom() : 1.0;
}

int CProg32View::AvailableWidth() const {
  return host_.ScreenWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

bool CProg32View::SetUpPage() {
  doc::CProg32Doc* d = GetDocument();
  picture_.Clear();
  background_ = QImage();
  if (d && d->ReadPageDefinition(GetPageCode(), definition_)) picture_.Load(definition_.picturePath, host_.Messages());
  // A page without a definition or whose picture failed keeps the page extent, so that it is
  // still laid out and its boxes get their places.
  if (!picture_.IsEmpty()) extent_ = picture_.GetSize();
  RecomputePageGeometry(Zoom());
  CreateBoxFont(Zoom());
  return true;
}

void CProg32View::CreateBoxFont(double zoom) {
  const double horzres = host_.ScreenWidth();
  const int height = static_cast<int>(14.0 * horzres / 1024.0 * zoom);
  const double r = static_cast<double>(extent_.height()) / extent_.width() * 0.7181818181818181;
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  f.setPixelSize(std::max(1, static_cast<int>(height * r)));
  f.setStyleStrategy(QFont::PreferQuality);
  boxFont_ = f;
  setFont(f);
}

void CProg32View::RecomputePageGeometry(double zoom) {
  const QPoint old = ScrollPosition();
  const double oldScale = boxScale_;
  const int a = AvailableWidth();
  boxScale_ = a * zoom / kBoxPageWidth;
  pageW_ = static_cast<int>(std::floor(a * zoom));
  pageH_ = static_cast<int>(std::floor(extent_.height() * (static_cast<double>(a) / extent_.width() * zoom)));
  UpdateScrollBars();
  // The same spot of the page stays in view: the old position scaled by the change of zoom.
  if (zoom == 1.0 || oldScale <= 0.0) ScrollTo(QPoint(0, 0));
  else {
    const double ratio = boxScale_ / oldScale;
    ScrollTo(QPoint(static_cast<int>(old.x() * ratio), static_cast<int>(old.y() * ratio)));
  }
}

void CProg32View::UpdateScrollBars() {
  const QSize vp = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, pageW_ - vp.width()));
  verticalScrollBar()->setRange(0, std::max(0, pageH_ - vp.height()));
  horizontalScrollBar()->setPageStep(std::max(1, pageW_ / 5));
  verticalScrollBar()->setPageStep(std::max(1, pageH_ / 5));
  horizontalScrollBar()->setSingleStep(std::max(1, pageW_ / 20));
  verticalScrollBar()->setSingleStep(std::max(1, pageH_ / 20));
}

QPoint CProg32View::ScrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CProg32View::ScrollTo(QPoint p) {
  horizontalScrollBar()->setValue(p.x());
  verticalScrollBar()->setValue(p.y());
}

void CProg32View::resizeEvent(QResizeEvent* e) {
  // The box being edited stays in view while the view takes its size (a page is laid out before
  // its frame has its final size), unless the user had scrolled it away.
  // (The viewport has its new size already: the size it had is the one kept from the last time.)
  const bool editorWasInView =
      editor_ && (!editorPlacedInView_ || QRect(QPoint(0, 0), viewportSize_).intersects(editor_->geometry()));
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
  viewportSize_ = viewport()->size();
  if (!editorWasInView) return;
  // Where the view itself scrolled to show the box, it shows it again as from the page's head in
  // the size it has now: a view that grows after it placed the box shows more of the page above.
  if (scrolledForEditor_) {
    const ScrollingForEditor placing(*this);
    ScrollTo(QPoint(ScrollPosition().x(), 0));
  }
  EnsureEditorVisible();
}

void CProg32View::scrollContentsBy(int dx, int dy) {
  if (!placingEditor_) scrolledForEditor_ = false;
  // A viewport not shown (the page covered by another window of the frame, or the size it takes
  // as it is shown again) scrolls nothing, its children included: the editor and the page's
  // controls go with the page all the same, or they come back drawn over other boxes.
  if (viewport()->isVisible()) {
    viewport()->scroll(dx, dy);
    return;
  }
  for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->move(child->pos() + QPoint(dx, dy));
  viewport()->update();
}

// ---------------------------------------------------------------- painting

void CProg32View::RenderPage(QPainter& painter, QPoint origin) {
  const QRect page(-origin, QSize(pageW_, pageH_));
  const QPaintDevice* device = painter.device();
  const int kind = device ? device->devType() : 0;
  // Only a raster of the screen's pixels, unscaled, takes the played copy; a printer or a scaled
  // page is drawn from the picture itself.
  const bool raster = (kind == QInternal::Widget || kind == QInternal::Image || kind == QInternal::Pixmap) &&
                      device->devicePixelRatioF() == 1.0 &&
                      painter.worldTransform().type() <= QTransform::TxTranslate && pageW_ > 0 && pageH_ > 0;
  if (raster && !picture_.IsEmpty()) {
    if (background_.size() != page.size() || backgroundHints_ != painter.renderHints()) {
      background_ = QImage(page.size(), QImage::Format_RGB32);
      background_.fill(Qt::white);
      backgroundHints_ = painter.renderHints();
      QPainter p(&background_);
      p.setRenderHints(backgroundHints_);
      picture_.Play(p, QRect(QPoint(0, 0), page.size()), 0);
    }
    painter.drawImage(page.topLeft(), background_);
  } else {
    painter.fillRect(page, Qt::white);
    if (!picture_.IsEmpty()) picture_.Play(painter, page, 0);
  }
  painter.setFont(boxFont_);
  DrawPageOverlay(painter, origin.x(), origin.y());
}

void CProg32View::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // Only what needs it is drawn again.
  painter.setClipRegion(event->region());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  painter.setBackground(palette().color(QPalette::Base));
  RenderPage(painter, ScrollPosition());
  if (const CBoxField* b = parked_ >= 0 ? GetBox(parked_) : nullptr) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(b->Area().translated(-ScrollPosition()).adjusted(-1, -1, 0, 0));
  }
}

void CProg32View::RepaintBoxes() {
  // What a repaint shows may have closed the box the editor is on.
  QueueLeaveLockedBox();
  if (repaintHolds_ > 0) {
    repaintDue_ = true;
    viewport()->update();
    return;
  }
  repaintDue_ = false;
  repaintQueued_ = false;
  viewport()->update();
  if (editor_) editor_->LoadFromData(1);
  emit boxesRepainted();
}

void CProg32View::DrawBoxState(int, int index) {
  if (const CBoxField* b = GetBox(index)) viewport()->update(b->Area().translated(-ScrollPosition()).adjusted(-1, -1, 1, 1));
}

int CProg32View::HitTestBox(QPoint p) const {
  const QPoint page = p + ScrollPosition();
  for (int i = 0; i < GetBoxCount(); ++i)
    if (GetBox(i)->Area().contains(page)) return i;
  return -1;
}

int CProg32View::HitTestBoxNumber(QPoint p) const {
  const int i = HitTestBox(p);
  return i < 0 ? -1 : GetBox(i)->IndNumero;
}

QString CProg32View::ToolTipAt(QPoint p) const {
  const int n = HitTestBoxNumber(p);
  if (n < 1) return {};
  const CBoxField* b = GetBox(n - 1);
  return b ? QString::fromStdString(b->prompt).left(80) : QString();
}

bool CProg32View::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const QString text = tooltipActive_ ? ToolTipAt(help->pos()) : QString();
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), text, viewport());
    return true;
  }
  // Context-help mode: the page answers the topic of the point clicked.
  if (e->type() == QEvent::QueryWhatsThis) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::WhatsThis) {
    const int topic = OnHelpHitTest(static_cast<QHelpEvent*>(e)->pos());
    if (topic > 0) host_.ShowHelpTopic(topic);
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

// ---------------------------------------------------------------- commands

void CProg32View::StepZoom(int direction) {
  doc::CProg32Doc* d = GetDocument();
  if (!d) return;
  const double z = d->Zoom();
  int at = -1;
  for (int i = 0; i < 5; ++i)
    if (kZoomSteps[i] == z) at = i;
  const int next = at + direction;
  if (at < 0 || next < 0 || next > 4) return;
  d->CommitPendingBoxEdit();
  d->SetZoom(kZoomSteps[next]);
  host_.WriteZoomSetting(blocks::FormatFixed(kZoomSteps[next], 2));
  RelayoutAfterZoom();
}

void CProg32View::RelayoutAfterZoom() {
  const double z = Zoom();
  CreateBoxFont(z);
  RecomputePageGeometry(z);
  ReloadBoxCoordinates(boxScale_);
  if (editor_ && edited_ >= 0) {
    const QPoint o = ScrollPosition();
    editor_->CreateInView(viewport(), o.x(), o.y(), boxFont_);
  }
  host_.WriteZoomSetting(blocks::FormatFixed(z, 2));
  RepositionPageControls();
  EnsureEditorVisible();
  viewport()->update();
  if (editor_) editor_->LoadFromData(1);
}

namespace {
bool IsEditCommand(int id) { return id == kCmdCopy || id == kCmdCut || id == kCmdPaste || id == kCmdUndo; }

// Whether the edit command `id` has something to act on in `box`.
bool EditCommandEnabled(int id, const QLineEdit* box) {
  switch (id) {
    case kCmdCopy: case kCmdCut: return box && box->hasSelectedText();
    case kCmdPaste: {
      const QMimeData* m = QGuiApplication::clipboard()->mimeData();
      return box && !box->isReadOnly() && m && m->hasText();
    }
    case kCmdUndo: return box && box->isUndoAvailable();
    default: return false;
  }
}
}  // namespace

bool CProg32View::ViewCommandEnabled(int id) const {
  if (IsEditCommand(id)) return EditCommandEnabled(id, qobject_cast<const QLineEdit*>(QApplication::focusWidget()));
  switch (id) {
    case kCmdZoomIn: return GetDocument() && Zoom() < 2.0;
    case kCmdZoomOut: return GetDocument() && Zoom() > 1.0;
    case kCmdCalculator: return true;
    default: return false;
  }
}

bool CProg32View::OnViewCommand(int id, QLineEdit* box) {
  auto* focus = box ? box : qobject_cast<QLineEdit*>(QApplication::focusWidget());
  auto* edit = qobject_cast<CEditEx*>(focus);
  // The edit items answer as the field answers their keys.
  const auto key = [&](int k) {
    if (edit) edit->EditKey(k, Qt::ControlModifier);
  };
  // The menu's items act on the edited box as its keys do: in view first.
  if (IsEditCommand(id) && edit && edit == editor_.data()) BringEditorIntoView();
  switch (id) {
    case kCmdZoomIn: ZoomIn(); return true;
    case kCmdZoomOut: ZoomOut(); return true;
    case kCmdCopy:
      if (edit) key(Qt::Key_C);
      else if (focus) focus->copy();
      return true;
    case kCmdCut:
      if (edit) key(Qt::Key_X);
      else if (focus) focus->cut();
      return true;
    case kCmdPaste:
      if (edit) edit->Paste();
      else if (focus) focus->paste();
      return true;
    case kCmdUndo:
      if (edit) key(Qt::Key_Z);
      else if (focus) focus->undo();
      return true;
    case kCmdCalculator:
      if (editor_) editor_->OpenCalculator();
      else host_.RunCalculator();
      return true;
    default: return false;
  }
}

void CProg32View::contextMenuEvent(QContextMenuEvent* e) {
  if (e->reason() == QContextMenuEvent::Keyboard) {
    // Over the box whose editor has the keyboard; none when the keys are parked on the page.
    QWidget* focus = QApplication::focusWidget();
    ShowFloatingMenu(viewport()->mapToGlobal(QPoint(5, 5)), editor_ && focus == editor_.data() ? focus : nullptr);
    return;
  }
  // The right button's press opened the box under the pointer as a left click does. Where the box
  // edited kept the keyboard instead, there is no box to act on where the menu was asked for.
  if (std::exchange(rightPressRefused_, false)) return;
  const int over = HitTestBox(viewport()->mapFromGlobal(e->globalPos()));
  const bool opened = over >= 0 && over == edited_ && editor_ && editor_->isVisible();
  // Over a locked box or none, the edit items have no box to act on.
  ShowFloatingMenu(e->globalPos(), opened ? editor_.data() : nullptr);
}

void CProg32View::ShowFloatingMenu(const QPoint& globalPos, QWidget* over) {
  static constexpr int kItems[] = {kCmdUndo,      kCmdCut,       kCmdCopy,     kCmdPaste,       0,
                                   kCmdGoToPage,  kCmdFirstPage, kCmdLastPage, kCmdNextPage,    kCmdPreviousPage, 0,
                                   kCmdZoomIn,    kCmdZoomOut,   0,            kCmdSectionsBar, kCmdCalculator,   0,
                                   kCmdHelp};
  QMenu menu(this);
  std::map<QAction*, int> commands;
  for (int id : kItems) {
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    const QString text = host_.MenuText(id);
    if (text.isEmpty()) continue;
    QAction* a = menu.addAction(text);
    // The edit items act on the box the menu is opened over, never on another that has the keys.
    a->setEnabled(IsEditCommand(id) ? EditCommandEnabled(id, qobject_cast<QLineEdit*>(over))
                                    : ViewCommandEnabled(id) || host_.CommandEnabled(id));
    commands[a] = id;
  }
  // The box the menu opens over keeps what its items act on while the menu is up: it is not left,
  // and its selection is the one the item chosen acts on, wherever the keyboard went meanwhile.
  const QPointer<CEditEx> box = qobject_cast<CEditEx*>(over);
  QString held;
  int from = -1, length = 0, caret = 0;
  if (box) {
    held = box->text();
    from = box->selectionStart();
    length = static_cast<int>(box->selectedText().size());
    caret = box->cursorPosition();
    box->SetMenuOver(true);
  }
  QAction* chosen = menu.exec(globalPos);
  if (box) box->SetMenuOver(false);
  const auto it = commands.find(chosen);
  if (it == commands.end()) return;
  // The item chosen runs once what the menu's coming and going set off has run (a window that
  // lost the keyboard to the menu recalculates and shows its boxes again), on the box as it was.
  QTimer::singleShot(0, this, [this, box, id = it->second, held, from, length, caret] {
    // The box gone meanwhile, its edit item has nothing to act on.
    if (IsEditCommand(id) && !box) return;
    if (box && box->text() == held) {
      if (length > 0) box->setSelection(from, length);
      else box->setCursorPosition(caret);
    }
    if (!OnViewCommand(id, box)) host_.RouteCommand(id);
  });
}

// ---------------------------------------------------------------- editing

namespace {
ModuleBoxEditorMaker& ModuleMaker() {
  static ModuleBoxEditorMaker maker;
  return maker;
}
}  // namespace

void SetModuleBoxEditorMaker(ModuleBoxEditorMaker maker) { ModuleMaker() = std::move(maker); }

namespace {
ModuleBoxEditorMaker& SelectionMaker() {
  static ModuleBoxEditorMaker maker;
  return maker;
}
}  // namespace

void SetSelectionBoxEditorMaker(ModuleBoxEditorMaker maker) { SelectionMaker() = std::move(maker); }

CEditEx* CProg32View::NewBoxEditor(CBoxField& box) {
  const bool subDialog = !box.NombreVent.empty() && box.option;
  // Lookups of a box that names a database read the modules database, else the local one.
  db::CAdoConnection* connection = box.Base.empty() ? host_.LocalDatabase() : host_.ModulesDatabase(box.Base);
  switch (box.TypeLetter()) {
    case 'A': return new CAlfaEdit(&box);
    case 'B': return subDialog ? static_cast<CEditEx*>(new CSubDialogEdit(&box)) : new CBoxEdit(&box);
    case 'C': return new CCountEdit(&box);
    case 'D': return new CDateEdit(&box);
    case 'E': return box.option ? static_cast<CEditEx*>(new CSelEpigraf(&box)) : new CEditEx(&box);
    case 'F': return subDialog ? static_cast<CEditEx*>(new CDialogLauncherEdit(&box)) : new CDoubleEdit(&box);
    case 'G': return new CCodigoDescripcion(&box, connection);
    case 'I': return new CIntegerEdit(&box);
    case 'L': return new CListaEdit(&box, connection);
    case 'Q': case 'Z': return new CANumEdit(&box);
    case 'R': return subDialog ? static_cast<CEditEx*>(new CMoneyLauncherEdit(&box)) : new CMoneda(&box);
    case 'T': return new CTitularEdit(&box);
    case 'M':
      if (ModuleMaker() && box.option)
        if (CEditEx* e = ModuleMaker()(box, connection)) return e;
      return new CDoubleEdit(&box);
    default:
      if (subDialog && box.decimals == -1) {
        db::CAdoConnection* base = box.Base.empty() ? nullptr : connection;
        if (SelectionMaker())
          if (CEditEx* e = SelectionMaker()(box, base)) return e;
        return new CSelStrEdit(&box, base);
      }
      return new CEditEx(&box);
  }
}

void CProg32View::CreateBoxEditor(int index) {
  CBoxField* box = GetBox(index);
  CEditEx* e = NewBoxEditor(*box);
  editor_ = e;
  e->installEventFilter(this);
  e->SetModifiedListener([this, e] {
    // The first change typed: the bound field still holds what the box held.
    if (CBoxField* b = e->Box(); b && b->IsBound()) {
      b->UpdateText();
      heldText_ = b->displayText;
    }
    host_.BoxEditorModified();
  });
  const QPoint o = ScrollPosition();
  e->CreateInView(viewport(), o.x(), o.y(), boxFont_);
  if (auto* launcher = dynamic_cast<CDialogLauncherEdit*>(e)) launcher->CreateBrowseButton();
  // A heading that is only shown and cleared opens nothing, so it shows no button.
  else if (auto* selection = dynamic_cast<CSelStrEdit*>(e); selection && !dynamic_cast<CSelEpigraf*>(e))
    selection->CreateDropButton();
  // A list box shows its drop button and reads its table's catalogue row.
  if (box->TypeLetter() == 'L')
    if (auto* list = dynamic_cast<CListaEdit*>(e)) {
      list->SetupControl();
      list->SetClickOpensList(true);
    }
  e->setFocus(arrivingByClick_ ? Qt::MouseFocusReason : Qt::OtherFocusReason);
}

bool CProg32View::LeaveEditedBox() {
  const int p = edited_;
  if (editor_->IsModifiedEx() && CommitPendingEdit() != 1) return false;
  editor_->hide();
  DrawBoxState(kFrameNormal, p);
  DrawBoxState(kFrameEdited, p);
  return true;
}

int CProg32View::CommitPendingEdit() {
  if (!editor_ || !editor_->IsModifiedEx()) return 0;
  // The box stores through what it is bound to and the page's rules through the model, which
  // announces what changed: nothing is left to announce here. The store, the rules and the
  // calculation each ask for a repaint: the edit makes one.
  const RepaintHold hold(*this);
  // The value and what the page's rules derive from it are one change of the declaration.
  std::optional<doc::DeclarationModel::Transaction> change;
  if (doc::CProg32Doc* d = GetDocument()) change.emplace(d->Model());
  editor_->StoreToData();
  const ui::LeaveRefusal leaving(*editor_);
  doc::overflow_warning::Arm();
  const int r = OnBoxEdited(editor_->GetDlgCtrlID());
  if (change) change->Commit();
  if (leaving.Refused() && editor_) {
    // The page's rules refused what was typed: the editor stays on the box, on what they left there
    // (the box emptied, or what it held) to be typed over, whatever the rules answered.
    editor_->SetModifiedEx(false);
    editor_->LoadFromData(0);
    editor_->SelectForReplacing();
    RepaintBoxes();
    return 0;
  }
  if (r == 1) {
    RepaintBoxes();
    editor_->SetModifiedEx(false);
  } else if (leaving.Said() && editor_) {
    // Kept as typed where the rules said why (a postal code to be completed): what the user types
    // next replaces it, unless the caret is moved first.
    editor_->SelectForReplacing();
  }
  return r;
}

bool CProg32View::EditHotBox() {
  if (declarationClosed_) return false;
  Unpark();
  const int n = GetBoxCount();
  int start;
  if (hot_ < 0) {
    if (editor_) return false;
    start = 0;
  } else {
    if (!editor_) return false;
    if (!LeaveEditedBox()) return false;
    start = hot_;
  }
  if (n == 0) return true;
  int found = -1;
  for (int i = start;;) {
    if (Editable(GetBox(i))) {
      found = i;
      break;
    }
    if (++i == n) {
      if (!editor_) break;
      i = 0;
    }
    if (i == start) {
      // By the road every editor goes: an opening its last keys asked for runs first.
      if (CEditEx* old = editor_.data()) {
        editor_ = nullptr;
        old->hide();
        old->deleteLater();
      }
      edited_ = -1;
      viewport()->update();
      return true;
    }
  }
  if (found < 0) return true;
  if (CEditEx* old = editor_.data()) {
    editor_ = nullptr;
    old->hide();
    old->deleteLater();
  }
  edited_ = found;
  CreateBoxEditor(found);
  editor_->LoadFromData(1);
  // Reached with Tab, Enter or the arrows, the box has its value selected, so that typing replaces
  // it; a date is typed from its day, where its caret goes.
  if (arrivingFromAdjacent_ && editor_->TypingReplacesValue()) editor_->SelectForReplacing();
  DrawBoxState(kFrameHighlighted, found);
  CBoxField* box = GetBox(found);
  if (box->StrValidac.rfind("Z5", 0) == 0 && editor_->text().size() == 2) editor_->setCursorPosition(2);
  EnsureEditorVisible();
  ShowBoxPrompt(false);
  return true;
}

void CProg32View::EnsureEditorVisible() {
  if (!editor_) return;
  editorPlacedInView_ = viewport()->isVisible();
  viewportSize_ = viewport()->size();
  const QPoint o = ScrollPosition();
  const QRect r = editor_->geometry().translated(o);
  const QSize vp = viewport()->size();
  int x = o.x(), y = o.y();
  if (r.right() > o.x() + vp.width() || r.left() < o.x()) x = r.left();
  // A box below the visible part comes up just far enough to show it, a margin under it, so that
  // what lies above it (the heading of its section, the boxes before it) stays in view.
  if (r.bottom() > o.y() + vp.height()) y = std::max(0, std::min(r.top(), r.bottom() + r.height() - vp.height()));
  else if (r.top() < o.y()) y = r.top();
  const ScrollingForEditor placing(*this);
  scrolledForEditor_ = true;
  if (x == o.x() && y == o.y()) return;
  ScrollTo(QPoint(x, y));
  viewport()->update();
}

void CProg32View::GoToBox(int index) {
  if (index < 0 || index >= GetBoxCount()) return;
  hot_ = index;
  const QRect r = GetBox(index)->Area();
  const QPoint o = ScrollPosition();
  const QSize vp = viewport()->size();
  int x = o.x();
  if (r.right() - 1 > o.x() + vp.width() || r.left() + 1 < o.x()) x = r.left() + 1;
  if (r.bottom() - 1 > o.y() + vp.height() || r.top() + 1 < o.y()) ScrollTo(QPoint(x, r.top() + 1));
  else if (x != o.x()) ScrollTo(QPoint(x, o.y()));
  viewport()->update();
  RepositionPageControls();
  // The click is posted: the editor follows once the queue has run. It opens the box gone to, not
  // whatever box lies under the mouse by then: the scroll above moves the page under a resting
  // pointer, and the move Qt reports for that would make another box hot.
  // A dialog opened over the page before that (a box's launcher, a message) has taken the input:
  // replacing the editor under it would destroy the control that runs the dialog, so the click
  // is dropped.
  const QPointer<QWidget> modalAtPost = QApplication::activeModalWidget();
  ++pendingJumps_;
  QMetaObject::invokeMethod(
      this,
      [this, modalAtPost, index] {
        // Of jumps posted one after another, the last one is where the editor goes.
        if (--pendingJumps_ > 0 || declarationClosed_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalAtPost.data() && !modal->isAncestorOf(this)) return;
        if (index >= GetBoxCount()) return;
        hot_ = index;
        if (Clickable(GetBox(hot_))) EditHotBox();
        // A box gone to is locked now: the editor does not stay on a box locked meanwhile.
        LeaveLockedBox();
      },
      Qt::QueuedConnection);
}

void CProg32View::QueueLeaveLockedBox() {
  if (leaveLockedQueued_ || !editor_) return;
  leaveLockedQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        leaveLockedQueued_ = false;
        LeaveLockedBox();
      },
      Qt::QueuedConnection);
}

void CProg32View::LeaveLockedBox() {
  // A jump still to come settles the editor itself, and looks again once it has.
  if (declarationClosed_ || !editor_ || edited_ < 0 || edited_ >= GetBoxCount() || JumpPending()) return;
  if (Editable(GetBox(edited_))) return;
  // A dialog over the page may be run by the editor itself: it is not replaced under it. The
  // repaint that follows the dialog looks again.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && !modal->isAncestorOf(this)) return;
  // The keys stay with a window's other control that has them (the sections list).
  QPointer<QWidget> elsewhere = QApplication::focusWidget();
  if (elsewhere == editor_.data() || elsewhere == this || isAncestorOf(elsewhere)) elsewhere = nullptr;
  // A locked box takes nothing: what its editor holds is not committed.
  editor_->SetModifiedEx(false);
  const int previous = hot_;
  hot_ = edited_;
  EditHotBox();
  hot_ = previous;
  if (elsewhere) elsewhere->setFocus(Qt::OtherFocusReason);
}

bool CProg32View::ParkOnLockedBox(int index) {
  const CBoxField* b = GetBox(index);
  // A box drawn only on paper is not there to click; without an editor the keys go nowhere already.
  if (!b || b->PintarEn == 2 || !editor_ || edited_ < 0 || index == parked_ || index == edited_) return true;
  // What was typed is committed as any move commits it; a value the page refused keeps the editor.
  if (!LeaveEditedBox()) return false;
  if (!editor_) return true;
  parked_ = index;
  DrawBoxState(kFrameHighlighted, index);
  setFocus(Qt::MouseFocusReason);
  host_.ShowPrompt(QString::fromStdString(b->prompt));
  return true;
}

void CProg32View::Unpark() {
  if (parked_ < 0) return;
  const int was = parked_;
  parked_ = -1;
  DrawBoxState(kFrameNormal, was);
}

int CProg32View::FindFirstEditableBox() const {
  for (int i = 0; i < GetBoxCount(); ++i)
    if (Editable(GetBox(i))) return i;
  return -1;
}

int CProg32View::FindEditableFrom(int start, int direction) const {
  const int n = GetBoxCount();
  if (start < 0 || start >= n) return -1;
  if (Editable(GetBox(start))) return start;
  for (int i = start;;) {
    i = direction < 1 ? (i == 0 ? n - 1 : i - 1) : (i + 1 == n ? 0 : i + 1);
    if (i == start) return -1;
    if (Editable(GetBox(i))) return i;
  }
}

void CProg32View::MoveToAdjacentBox(int forward) {
  if (FindFirstEditableBox() == -1) return;
  const int n = GetBoxCount();
  // From a locked box clicked, the move starts there.
  const int origin = parked_ >= 0 && parked_ < n ? parked_ : edited_;
  int d = origin >= 0 ? origin : 0;
  const int step = forward == 1 ? 1 : -1;
  for (;;) {
    d += step;
    if (d < 0) d = n - 1;
    if (d == n) d = 0;
    if (d == origin) break;
    if (Editable(GetBox(d))) {
      const int previous = hot_;
      hot_ = d;
      arrivingFromAdjacent_ = true;
      EditHotBox();
      // What the box left holds may have opened boxes between it and `d` (an item's dates open its
      // values): the keys typed next belong in the first of them.
      if (edited_ == d && origin >= 0)
        for (int b = origin + step;; b += step) {
          if (b < 0) b = n - 1;
          if (b == n) b = 0;
          if (b == d || b == origin) break;
          if (Editable(GetBox(b))) {
            hot_ = b;
            EditHotBox();
            break;
          }
        }
      arrivingFromAdjacent_ = false;
      hot_ = previous;
      return;
    }
    if (edited_ < 0 && d == 0) return;
  }
  // No other editable box: the value is committed and the editor stays.
  // A value the page refused is kept as typed all the same: the editor stays on it.
  if (parked_ >= 0) {
    const int previous = hot_;
    hot_ = edited_;
    EditHotBox();
    hot_ = previous;
    return;
  }
  const RepaintHold hold(*this);
  if (editor_ && editor_->IsModifiedEx() && CommitPendingEdit() != 1 && editor_) {
    editor_->SetModifiedEx(false);
    RepaintBoxes();
  }
}

bool CProg32View::ShowBoxPrompt(bool quiet) {
  if (quiet || !editor_ || edited_ < 0) return false;
  host_.ShowPrompt(QString::fromStdString(GetBox(edited_)->prompt));
  return true;
}

int CProg32View::OnBoxNotify(int id, int code) {
  const RepaintHold hold(*this);
  int r = 0;
  switch (code) {
    case ui::kEnSetFocus:
      ShowBoxPrompt(false);
      return OnBoxSetFocus(id);
    case ui::kEnKillFocus: return 1;
    case ui::kNotifyValueCleared: r = OnBoxValueCleared(id); break;
    case ui::kNotifySubDialogValue: r = OnBoxSubDialogValue(id); break;
    case ui::kNotifyValueStored: r = OnBoxValueChanged(id); break;
    default: return 0;
  }
  if (r == 1) RepaintBoxes();
  // What the value did may have locked the box the editor is on (the row it lies in emptied).
  QueueLeaveLockedBox();
  // The recalculation after a dialog may have made the box's editor anew: the keys go back to it.
  if (code == ui::kNotifySubDialogValue && editor_ && editor_->isVisible()) editor_->setFocus(Qt::OtherFocusReason);
  return r;
}

bool CProg32View::HandleNavigationKey(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_PageUp: verticalScrollBar()->setValue(verticalScrollBar()->value() - pageH_ / 5); return true;
    case Qt::Key_PageDown: verticalScrollBar()->setValue(verticalScrollBar()->value() + pageH_ / 5); return true;
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Insert: return true;
    case Qt::Key_Up: MoveToAdjacentBox(0); return true;
    case Qt::Key_Down: MoveToAdjacentBox(1); return true;
    default: return false;
  }
}

void CProg32View::OnHostKeyDown(int key, Qt::KeyboardModifiers mods) { HandleNavigationKey(key, mods); }

void CProg32View::OnHostChar(int ch, Qt::KeyboardModifiers mods) {
  if (ch == '\t') MoveToAdjacentBox((mods & Qt::ShiftModifier) ? 0 : 1);
  else if (ch == '\r') MoveToAdjacentBox(1);
  else if (ch == 0x1B) GiveBackHeldValue();
}

void CProg32View::GiveBackHeldValue() {
  if (!editor_ || !editor_->IsModifiedEx() || editor_->ControlReadOnly()) return;
  const RepaintHold hold(*this);
  // A refused value may have been stored on its way to the page's rules: the bound field takes back
  // what the box held too, which passed them.
  std::optional<doc::DeclarationModel::Transaction> change;
  if (doc::CProg32Doc* d = GetDocument()) change.emplace(d->Model());
  editor_->setText(heldText_);
  editor_->StoreToData();
  if (change) change->Commit();
  editor_->SetModifiedEx(false);
  editor_->LoadFromData(1);
  editor_->SelectForReplacing();
  RepaintBoxes();
}

void CProg32View::keyPressEvent(QKeyEvent* e) {
  if (declarationClosed_) return;
  // A locked box clicked takes no typing: a character is refused where the user sees the focus, and
  // a box that waits for other data of its row says which.
  if (parked_ >= 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty() &&
      e->text().at(0).isPrint()) {
    const CBoxField* box = GetBox(parked_);
    const std::string why = box ? WhyLocked(box->IndNumero) : std::string();
    IMessageService* messages = host_.Messages();
    if (why.empty() || !messages) ui::RefuseKey(this, ui::refused::Locked());
    else messages->ShowMessage(why, MessageIcon::Warning, {});
    return;
  }
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    OnHostChar('\t', e->key() == Qt::Key_Backtab ? (e->modifiers() | Qt::ShiftModifier) : e->modifiers());
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnHostChar('\r', e->modifiers());
    return;
  }
  if (!HandleNavigationKey(e->key(), e->modifiers())) QAbstractScrollArea::keyPressEvent(e);
}

bool CProg32View::eventFilter(QObject* watched, QEvent* event) {
  // The event's kind first: the editor is asked about only for its keys, never while it is being destroyed.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) && editor_ && watched == editor_.data()) {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
    const bool modifierOnly = key && (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control ||
                                      key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta ||
                                      key->key() == Qt::Key_AltGr);
    if (!modifierOnly) BringEditorIntoView();
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

void CProg32View::BringEditorIntoView() {
  if (editor_ && editor_->isVisible() && !viewport()->rect().contains(editor_->geometry())) EnsureEditorVisible();
}

bool CProg32View::focusNextPrevChild(bool) { return false; }

void CProg32View::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  if (declarationClosed_ || parked_ >= 0) return;
  if (editor_) editor_->setFocus();
  else EditHotBox();
  ShowBoxPrompt(false);
}

void CProg32View::mouseMoveEvent(QMouseEvent* e) {
  const int n = HitTestBox(e->position().toPoint());
  if (n != hot_) {
    if (hot_ >= 0 && hot_ != edited_) DrawBoxState(kFrameNormal, hot_);
    hot_ = n;
    if (n >= 0) DrawBoxState(Editable(GetBox(n)) ? kFrameHighlighted : kFrameNormal, n);
    tooltipActive_ = true;
    // The I-beam over a box that can be typed in.
    viewport()->setCursor(Clickable(GetBox(n)) ? Qt::IBeamCursor : Qt::ArrowCursor);
  } else if (hot_ == -1) {
    tooltipActive_ = false;
  }
}

void CProg32View::mousePressEvent(QMouseEvent* e) {
  // The right button takes the box it is pressed on as the left one does, so that the menu it
  // then asks for acts on that box.
  const bool right = e->button() == Qt::RightButton;
  if ((e->button() != Qt::LeftButton && !right) || declarationClosed_) return;
  hot_ = HitTestBox(e->position().toPoint());
  if (!Clickable(GetBox(hot_))) {
    const bool parked = ParkOnLockedBox(hot_);
    if (right) rightPressRefused_ = !parked;
    return;
  }
  const int clicked = hot_;
  arrivingByClick_ = true;
  EditHotBox();
  arrivingByClick_ = false;
  if (right) {
    rightPressRefused_ = edited_ != clicked;
    // The menu's items act on the box's value: Copiar copies it, Pegar replaces it.
    if (!rightPressRefused_ && editor_) editor_->selectAll();
    return;
  }
  // The click that opens a lookup box opens its list, as a click into the open box does.
  if (auto* list = dynamic_cast<CListaEdit*>(editor_.data()); list && edited_ == clicked && list->ClickOpensList())
    if (list->Button() && list->Button()->isVisible() && !list->ListOpen()) list->ToggleList();
}

// The second press of a quick pair on the page is a click like the first: a box clicked again
// soon after the editor left it (a click, Tab, a click) opens it. The scroll area ignores it.
void CProg32View::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

bool CProg32View::CanDestroy() {
  // A page without an editor (no editable box) can always go: keeping it would lock the page
  // navigation on it.
  if (!editor_) return true;
  const int n = GetPendingBoxFocus();
  if (n < 1) return true;
  GoToBox(n - 1);
  return false;
}

}  // namespace forms
