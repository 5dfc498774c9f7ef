#include "ui/template_dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>

#include "platform/help.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/edit_ex.h"
#include "ui/keyboard_focus.h"
#include "ui/session.h"
#include "ui/tab_order.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"
#include "ui/whole_windows.h"

namespace ui {

int HolderLegendId(int mode, bool hasOtherMembers, const doc::DeclarationRef& declaration) {
  const bool spouse = hasOtherMembers && declaration.HouseholdHas(kSpouse);
  const bool child1 = declaration.HouseholdHas(kChild1), child2 = declaration.HouseholdHas(kChild2);
  auto byChildren = [&](int both, int none, int first) { return child2 ? both : !child1 ? none : first; };
  switch (mode) {
    case 0:
    case 5: return spouse ? byChildren(34, 36, 35) : byChildren(40, 42, 41);
    case 1: return 42;
    case 2: return spouse ? 43 : 42;
    case 3: return spouse ? 36 : 42;
    case 4: return spouse ? byChildren(46, 43, 47) : byChildren(44, 42, 41);
    case 6: return byChildren(40, 42, 41);
    default: return 0;
  }
}

QString HolderLegend(int mode, bool hasOtherMembers, const doc::DeclarationRef& declaration) {
  const int id = HolderLegendId(mode, hasOtherMembers, declaration);
  return id ? platform::LoadString(id) : QString();
}

}  // namespace ui

namespace {

QFont DataEntryFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  return f;
}

// The usable area of the screen that `w` opens on: the main window's screen when it has no own.
QRect AvailableArea(const QWidget* w) {
  QScreen* s = w->screen();
  if (QWidget* main = ui::CurrentSession().mainWindow; main && !w->isVisible()) s = main->screen();
  if (!s) s = QApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

}  // namespace

void ui::KeepOnScreen(QWidget* w) {
  const QRect area = AvailableArea(w);
  if (area.isNull()) return;
  const QRect f = FrameOf(w);
  if (area.contains(f)) return;
  QPoint tl = f.topLeft();
  tl.setX(std::max(area.left(), std::min(tl.x(), area.right() + 1 - f.width())));
  tl.setY(std::max(area.top(), std::min(tl.y(), area.bottom() + 1 - f.height())));
  MoveFrameTo(w, tl);
}

using ui::KeepOnScreen;

namespace {

// The control a dialog is kept beside, for as long as both live.
class KeptInView : public QObject {
 public:
  KeptInView(QWidget* dialog, const QWidget* keep) : QObject(dialog), keep(keep) {}
  QPointer<const QWidget> keep;
};

KeptInView* KeptInViewOf(const QWidget* dialog) {
  for (QObject* c : dialog->children())
    if (auto* kept = dynamic_cast<KeptInView*>(c)) return kept;
  return nullptr;
}

}  // namespace

void ui::PlaceBeside(QWidget* dialog, const QWidget* keepInView) {
  if (!dialog) return;
  delete KeptInViewOf(dialog);
  if (keepInView) new KeptInView(dialog, keepInView);
  // At once too, for a window shown where no rule places it (ui::WholeWindows) on its showing.
  if (!MoveBesideKept(dialog) && dialog->isVisible()) PlaceOverOwner(dialog);
}

bool ui::MoveBesideKept(QWidget* dialog) {
  const KeptInView* kept = dialog ? KeptInViewOf(dialog) : nullptr;
  const QWidget* keepInView = kept ? kept->keep.data() : nullptr;
  if (!keepInView || !keepInView->isVisible()) return false;
  const QRect area = AvailableArea(dialog);
  const QRect keep(keepInView->mapToGlobal(QPoint(0, 0)), keepInView->size());
  const QSize sz = FrameOf(dialog).size();
  constexpr int kGap = 8;
  const auto clamp = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
  // Right of it, left of it, below, above: slid along that side to stay on the screen.
  const int besideY = clamp(keep.center().y() - sz.height() / 2, area.top(), area.bottom() + 1 - sz.height());
  const int aboveX = clamp(keep.center().x() - sz.width() / 2, area.left(), area.right() + 1 - sz.width());
  const QPoint sides[] = {{keep.right() + 1 + kGap, besideY},
                          {keep.left() - kGap - sz.width(), besideY},
                          {aboveX, keep.bottom() + 1 + kGap},
                          {aboveX, keep.top() - kGap - sz.height()}};
  for (const QPoint& tl : sides) {
    const QRect r(tl, sz);
    if ((area.isNull() || area.contains(r)) && !r.intersects(keep)) {
      MoveFrameTo(dialog, tl);
      return true;
    }
  }
  return false;
}

namespace {

void SetUpButton(QWidget* control, int icon, bool flat = true) {
  auto* b = dynamic_cast<COwnerDrawButton*>(control);
  if (!b) return;
  b->SetIcon(static_cast<unsigned>(icon), 0, 32, 32);
  b->SetFlat(flat && !ui::CurrentSession().plainColours);
  b->SetDrawFocusRect(true, true);
}

// Only a focus inside `dialog` counts: until the dialog has the keyboard (a click on it before the
// window system handed it over), the application's focus is still the window's under it, whose
// control ids are no buttons of this dialog (a page's box 2 is no Cancel).
bool FocusOnCancel(const QWidget* dialog) {
  QWidget* f = QApplication::focusWidget();
  return f && f->window() == dialog && ui::ControlId(f) == ui::IDCANCEL;
}

}  // namespace

void ApplyEditLook(QWidget* window, const QFont& font) {
  const bool plain = ui::CurrentSession().plainColours;
  for (CEditEx* e : window->findChildren<CEditEx*>()) {
    e->setFont(font);
    if (plain) continue;
    QPalette pal = e->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 255, 192));
    pal.setColor(QPalette::Disabled, QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    e->setPalette(pal);
  }
}

// ---------------------------------------------------------------- CTemplateHost

CTemplateHost::CTemplateHost(QWidget* window, const ui::DialogTemplate& tmpl)
    : window_(window), tmpl_(tmpl), font_(DataEntryFont()) {}

QWidget* CTemplateHost::GetDlgItem(int id) const {
  if (id == 0) return nullptr;
  if (const auto it = byId_.constFind(id); it != byId_.cend())
    if (QWidget* w = it->data(); w && ui::ControlId(w) == id && window_->isAncestorOf(w)) return w;
  QWidget* w = ui::FindControl(window_, id);
  if (w && created_) byId_.insert(id, w);
  return w;
}

CEditEx* CTemplateHost::Edit(int id) const { return dynamic_cast<CEditEx*>(GetDlgItem(id)); }

QString CTemplateHost::GetHolderLegend() const {
  return ui::HolderLegend(holderMode, hasOtherMembers != 0, ui::DeclarationOf(window_));
}

bool CTemplateHost::BuildOnce() {
  if (created_) return false;
  created_ = true;
  ui::BuildTemplate(window_, tmpl_, [this](const ui::ControlDef& d, QWidget* p) { return CreateCustomControl(d, p); });
  // In the order of the search, so that a repeated id answers its first control.
  for (QWidget* c : window_->findChildren<QWidget*>())
    if (const int id = ui::ControlId(c); id != 0 && !byId_.contains(id)) byId_.insert(id, c);
  return true;
}

bool CTemplateHost::DispatchEditNotification(int id, int code, int& answer) {
  switch (code) {
    case ui::kEnSetFocus: answer = OnEditSetFocus(id); return true;
    case ui::kEnKillFocus: answer = OnEditKillFocus(id); return true;
    case ui::kEnChange: answer = OnEditChange(id); return true;
    case ui::kNotifyValueCleared: answer = OnEditValueCleared(id); return true;
    case ui::kNotifySubDialogValue: answer = OnSubDialogValue(id); return true;
    case ui::kNotifyValueStored: answer = OnEditValueChanged(id); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- CTemplateDlg

int CTemplateDlg::liveCount_ = 0;
bool CTemplateDlg::brushExists_ = false;

CTemplateDlg::CTemplateDlg(const ui::DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent), CTemplateHost(this, tmpl) {
  ++liveCount_;
}

CTemplateDlg::~CTemplateDlg() {
  if (--liveCount_ == 0) brushExists_ = false;
}

void CTemplateDlg::EnsureCreated() {
  if (!BuildOnce()) return;
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    const int id = ui::ControlId(b);
    connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, ui::kBnClicked); });
  }
  OnInitDialog();
}

void CTemplateDlg::OnInitDialog() {
  if (lookFlags_ & ui::kLookOk) SetUpButton(GetDlgItem(ui::IDOK), platform::kIconOk);
  if (lookFlags_ & ui::kLookCancel) SetUpButton(GetDlgItem(ui::IDCANCEL), platform::kIconCancelDisc);
  if (lookFlags_ & ui::kLookHelp) SetUpButton(GetDlgItem(ui::kHelpButtonId), platform::kIconHelp);
  if (!caption.isEmpty()) setWindowTitle(caption);
  ApplyEditLook(this, DialogFont());
  // Placed over its owner as it shows (ui::WholeWindows), by this size.
  adjustSize();
  if (liveCount_ == 1) brushExists_ = true;
  if (shownMember != ui::kFamilyUnit && ui::DeclarationOf(this).HouseholdHasSeveralHolders())
    CTemplatePropPg::SetChildEditsEnabled(this, 0);
}

void CTemplateDlg::SetButtonIcon(int id, int iconId, bool flat) { SetUpButton(GetDlgItem(id), iconId, flat); }

int CTemplateDlg::DoModal() {
  EnsureCreated();
  return exec();
}

void CTemplateDlg::setVisible(bool visible) {
  // Built and placed before it shows: controls made while it is already visible would stay out of
  // its size until later, and it would be placed by the size of an empty dialog.
  if (visible) EnsureCreated();
  QDialog::setVisible(visible);
}

void CTemplateDlg::showEvent(QShowEvent* e) {
  EnsureCreated();
  // What was filled in after the placement may have grown the dialog past the screen's edge.
  KeepOnScreen(this);
  QDialog::showEvent(e);
  ui::TabAsDrawn(this);
}

namespace {
bool BackToWaitingFigure(QWidget* window, bool forward);
}  // namespace

bool CTemplateDlg::focusNextPrevChild(bool next) {
  ui::TabAsDrawn(this);
  return BackToWaitingFigure(this, next) || QDialog::focusNextPrevChild(next);
}

void CTemplateDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Grown while shown (a text filled in, a part shown): still wholly on the screen.
  if (isVisible()) KeepOnScreen(this);
}

void CTemplateDlg::OnOK() {
  if (shownMember == ui::kFamilyUnit || !ui::DeclarationOf(this).HouseholdHasSeveralHolders()) done(ui::IDOK);
  else done(ui::IDCANCEL);
}

void CTemplateDlg::OnCancel() { done(ui::IDCANCEL); }

void CTemplateDlg::Accept() {
  // A figure typed into the opener that still waits for its row's holder is asked for first.
  if (!ui::AsksForHolderOfTypedFigure(this)) OnOK();
}

QWidget* CTemplateDlg::HolderAwaitedBy(const QWidget* field) const {
  const QList<CTitularEdit*> holders = findChildren<CTitularEdit*>();
  if (holders.size() != 1 || holders.front() == field) return nullptr;
  CTitularEdit* holder = holders.front();
  if (!holder->isEnabled() || holder->isReadOnly() || !holder->text().trimmed().isEmpty()) return nullptr;
  // The holder opens the entries of the copy it heads: not what the dialog works out or shows
  // locked whoever the holder is, nor a field kept elsewhere.
  const auto* edit = qobject_cast<const CEditEx*>(field);
  const CBoxField* box = edit ? edit->Box() : nullptr;
  const CBoxField* heads = holder->Box();
  if (!box || !heads || !box->field.target || box->field.target != heads->field.target || edit->ControlReadOnly())
    return nullptr;
  const int id = ui::ControlId(field);
  for (const ui::ControlDef& d : Template().controls)
    if (d.id == id && (d.options & (ui::kOptDisabled | ui::kOptReadOnly))) return nullptr;
  return holder;
}

int CTemplateDlg::OnCommand(int id, int code) {
  if (int answer = 0; DispatchEditNotification(id, code, answer)) return answer;
  if (code == ui::kNotifyEnterTab) return OnEditEnter(id);
  if (code == ui::kBnClicked && FocusOnCancel(this)) {
    OnCancel();
    return 0;
  }
  if (code != ui::kBnClicked) return 0;
  if (id == ui::IDOK) Accept();
  else if (id == ui::IDCANCEL) OnCancel();
  else if (id == ui::kHelpButtonId) ui::ShowWindowHelp(this);
  else return OnButton(id) ? 1 : 0;
  return 1;
}

namespace {

// Whatever road the keyboard reached a choice that a figure typed before its row's holder waits on
// (the Tab from the figure, a click), and whatever road it leaves it by (a bound edit's Tab, its
// list's), going on from it goes to what the figure waits for next, else back to the figure: the
// road the person is on. True when the keyboard went there.
bool BackToWaitingFigure(QWidget* window, bool forward) {
  QWidget* from = window->focusWidget();
  const QPointer<QWidget> figure = forward ? ui::FigureWaitingOn(from) : nullptr;
  if (!figure || figure->window() != window || !figure->isVisible()) return false;
  if (!figure->isEnabled()) {
    // The figure's cells open once its row's choices are stored, which leaving the choice does;
    // rules that refuse the choice keep the keyboard in it.
    const QPointer<QWidget> choice(from);
    from->clearFocus();
    if (figure && !figure->isEnabled()) {
      // Its row needs one choice more (an item's type): the keyboard goes there.
      if (QWidget* next = ui::AwaitedChoice(figure); next && next != choice && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        return true;
      }
      // Rules that refuse the choice put the keyboard back in it; else Tab goes on from it as drawn.
      if (window->focusWidget()) return true;
      if (choice) choice->setFocus(Qt::OtherFocusReason);
      return false;
    }
    if (!figure) return false;
  }
  figure->setFocus(Qt::TabFocusReason);
  return true;
}

// The field the keyboard goes to from `from` in `window`, forward or back: the next one on screen
// that takes input and Tab.
QWidget* NextTabStop(const QWidget* window, QWidget* from, bool forward) {
  for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
    if (window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
  return nullptr;
}

// `move` takes the keyboard from the field of `window` that has it to the next field, forward or
// back.
void MoveToNextField(QWidget* window, bool forward, const std::function<void()>& move) {
  ui::TabAsDrawn(window);
  QWidget* from = window->focusWidget();
  // A figure typed into the dialog's opener, in a row whose other cells wait for its holder: going
  // on from it goes to that holder, along the figure's row, never to the next row's first cell.
  if (QWidget* holder = forward && from ? ui::HolderAwaitedByTypedFigure(from) : nullptr;
      holder && holder->isVisible() && holder->isEnabled()) {
    holder->setFocus(Qt::TabFocusReason);
    return;
  }
  QWidget* expected = from ? NextTabStop(window, from, forward) : nullptr;
  move();
  // What the field left holds may have opened the one right after it (an expense's amount, opened
  // by its date) as the keyboard went past it: the keys typed next belong in that one. A window
  // whose rules put the keyboard elsewhere keeps it there.
  QWidget* to = window->focusWidget();
  if (!from || !expected || to != expected) return;
  if (QWidget* opened = NextTabStop(window, from, forward); opened && opened != to)
    opened->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

void CTemplateDlg::OnHostKeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const bool forward = key == Qt::Key_Down;
    MoveToNextField(this, forward, [this, forward] { focusNextPrevChild(forward); });
  }
  // Tab is swallowed; other keys have no effect on the dialog.
}

namespace {

bool UsableButton(const QDialog& dialog, const QPushButton* b) {
  return b && b->window() == &dialog && b->isVisible() && b->isEnabled();
}

// The button Return presses in a data-entry dialog: the one the dialog made its default, else
// `focused` when it is a push button (as Space presses it), else OK; null when that one is hidden or
// disabled.
QPushButton* ButtonForReturn(QDialog& dialog, QWidget* focused, QWidget* ok) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->isDefault() && b->window() == &dialog && b->isVisible()) return UsableButton(dialog, b) ? b : nullptr;
  auto* b = qobject_cast<QPushButton*>(focused);
  if (!UsableButton(dialog, b)) b = qobject_cast<QPushButton*>(ok);
  return UsableButton(dialog, b) ? b : nullptr;
}

}  // namespace

// Return in a bound edit: on to the next field as Tab goes (the one the field left opened included);
// from the last one the default button as a click.
void CTemplateDlg::OnHostChar(int ch, Qt::KeyboardModifiers) {
  if (ch == 0x1B) OnCancel();
  else if (ch == 0x0D && isVisible())
    ui::ReturnFromField(*this, ButtonForReturn(*this, nullptr, GetDlgItem(ui::IDOK)),
                        [this] { MoveToNextField(this, true, [this] { focusNextPrevChild(true); }); });
}

namespace {

// Return that reached a data-entry dialog, no control having taken it for itself (a bound edit
// moves on with it): its button pressed as a click. False when none takes it.
bool PressForReturn(QDialog& dialog, QWidget* ok) {
  QPushButton* b = ButtonForReturn(dialog, dialog.focusWidget(), ok);
  return b && ui::PressAsClick(b);
}

}  // namespace

void CTemplateDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape: OnCancel(); return;
    // Return that no control took for itself (a bound edit moves on with it).
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && PressForReturn(*this, GetDlgItem(ui::IDOK))) return;
      QDialog::keyPressEvent(e);
      return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    // F1 that no field took: the dialog's help, as its button opens it, also in a dialog without one.
    case Qt::Key_F1:
      if (e->modifiers() == Qt::NoModifier) ui::ShowWindowHelp(this);
      else QDialog::keyPressEvent(e);
      return;
    default: QDialog::keyPressEvent(e);
  }
}

int CTemplateDlg::VariantTopicOr(int variantTopic) const {
  return variantTopic > 1 && platform::ResolveHelpContext(variantTopic) == variantTopic ? variantTopic
                                                                                       : Template().helpTopic;
}

// ---------------------------------------------------------------- CTemplatePropPg

int CTemplatePropPg::liveCount_ = 0;
bool CTemplatePropPg::brushExists_ = false;

CTemplatePropPg::CTemplatePropPg(const ui::DialogTemplate& tmpl, QWidget* parent)
    : QWidget(parent), CTemplateHost(this, tmpl) {
  ++liveCount_;
}

CTemplatePropPg::~CTemplatePropPg() {
  if (--liveCount_ == 0) brushExists_ = false;
}

void CTemplatePropPg::EnsureCreated() {
  if (BuildOnce()) OnInitDialog();
}

void CTemplatePropPg::OnInitDialog() {
  ApplyEditLook(this, DialogFont());
  brushExists_ = true;
}

void CTemplatePropPg::showEvent(QShowEvent* e) {
  EnsureCreated();
  QWidget::showEvent(e);
  ui::TabAsDrawn(this);
  OnSetActive();
}

bool CTemplatePropPg::OnSetActive() {
  QMetaObject::invokeMethod(this, [this] { emit activated(); }, Qt::QueuedConnection);
  return true;
}

void CTemplatePropPg::ShowHelp() const { ui::ShowWindowHelp(this); }

int CTemplatePropPg::WindowHelpTopic() const {
  if (const ui::IEditHost* sheet = ui::FindEditHost(this)) return sheet->WindowHelpTopic();
  return PageHelpTopic();
}

int CTemplatePropPg::OnCommand(int id, int code) {
  if (int answer = 0; DispatchEditNotification(id, code, answer)) return answer;
  // Everything else (Enter and Tab included) belongs to the sheet that holds the page.
  if (ui::IEditHost* sheet = ui::FindEditHost(this)) return sheet->OnCommand(id, code);
  return 0;
}

void CTemplatePropPg::OnHostKeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const bool forward = key == Qt::Key_Down;
    MoveToNextField(this, forward, [this, forward] { focusNextPrevChild(forward); });
  }
}

void CTemplatePropPg::OnHostChar(int ch, Qt::KeyboardModifiers mods) {
  if (ui::IEditHost* sheet = ui::FindEditHost(this)) sheet->OnHostChar(ch, mods);
}

void CTemplatePropPg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F1: ShowHelp(); return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Tab: return;
    default: QWidget::keyPressEvent(e);
  }
}

void CTemplatePropPg::UpdateChildControls(QWidget* window, bool save) {
  if (!window) return;
  for (CEditEx* e : window->findChildren<CEditEx*>()) e->DataExchange(save);
}

bool CTemplatePropPg::TakesEdits(const QWidget* window) {
  if (!window) return false;
  bool takes = false;
  for (const CEditEx* e : window->findChildren<CEditEx*>()) {
    if (!e->isEnabled() || e->GetDlgCtrlID() <= 0) continue;
    if (e->MemberViewRefuses()) return false;
    takes = takes || !e->isReadOnly();
  }
  return takes;
}

void CTemplatePropPg::SetChildEditsEnabled(QWidget* window, int enable) {
  if (!window) return;
  for (CEditEx* e : window->findChildren<CEditEx*>()) {
    const int id = e->GetDlgCtrlID();
    if (id <= 0 || id == ui::IDCANCEL) continue;
    e->setEnabled(enable == 1);
    e->setReadOnly(enable != 1);
  }
}
