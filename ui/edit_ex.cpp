#include "ui/edit_ex.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QFontMetrics>
#include <QAction>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <string>
#include <vector>


#include "blocks/numtext.h"
#include "platform/cp1252.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "platform/sound.h"
#include "ui/edit_host.h"
#include "ui/leave_refusal.h"
#include "ui/messages.h"
#include "ui/primary_button.h"
#include "ui/refused_key.h"
#include "ui/session.h"
#include "ui/template_dlg.h"
#include "ui/typed_opening.h"
#include "ui/typed_text.h"

namespace {
CEditEx::CalculatorHook g_calculator;
bool g_overwrite = false;
}  // namespace

bool IsNavigationKey(int key, Qt::KeyboardModifiers mods) {
  switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F7: case Qt::Key_F9:
      return true;
    case Qt::Key_Left: case Qt::Key_Right:
      return (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier);
    default:
      return false;
  }
}

CEditEx::CEditEx(CBoxField* box, QWidget* parent) : QLineEdit(parent), box_(box) {
  if (box_) editWidth_ = box_->width;
  Init();
}

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) { Init(); }

CEditEx::CEditEx(int width, QWidget* parent) : QLineEdit(parent), box_(new CBoxField), ownsBox_(true) {
  box_->owner = this;
  box_->width = width;
  box_->StrValidac = std::string("S").append(std::to_string(width));
  box_->NumeroDeCo = 1;
  editWidth_ = width;
  Init();
}

CEditEx::~CEditEx() {
  if (ownsBox_) delete box_;
}

void CEditEx::Init() {
  // The middle button's release pastes (mouseReleaseEvent); its press does nothing.
  ui::TakeOtherButtons(this, Qt::NoButton, Qt::MiddleButton);
  if (editWidth_ > 0) setMaxLength(editWidth_);
  setTextMargins(1, 0, 1, 0);
  setFocusPolicy(Qt::StrongFocus);
  // Text put in at once (a paste) that the field has no room for is cut by the line edit: said.
  // A field given a validator of its own says why through it.
  connect(this, &QLineEdit::inputRejected, this, [this] {
    if (!validator()) SayRefused(ui::refused::Width(maxLength()));
  });
  connect(this, &QLineEdit::textChanged, this, [this] {
    // Changed by the window, not typed: the new value is what the user's typing replaces.
    if (replacing_ && hasFocus()) selectAll();
    Notify(ui::kEnChange);
  });
  ApplyColours(false);
}

void CEditEx::SetCalculatorHook(CalculatorHook hook) { g_calculator = std::move(hook); }
bool CEditEx::OverwriteMode() { return g_overwrite; }
void CEditEx::SetOverwriteMode(bool on) { g_overwrite = on; }

int CEditEx::Bind(const doc::FieldRef& f) {
  if (!box_) return 0;
  box_->Bind(f);
  setTextMargins(1, 0, 1, 0);
  return box_->width;
}

void CEditEx::ShowInvalidMessage() { ShowMessage(QStringLiteral("WIN070"), platform::kIconExclamation); }

unsigned CEditEx::GetEditStyle() const {
  unsigned s = kStyleUpperCase | kStyleWantReturn;
  const char t = box_ ? box_->TypeLetter() : 'S';
  if (t == 'S' && box_ && box_->decimals == 1) s |= kStyleMultiLine;
  else s |= kStyleAutoHScroll;
  return s;
}

char32_t FoldAccentedLetter(char32_t ch) {
  switch (ch) {
    case U'Ñ': case U'ñ': case U'Ç': case U'ç': return ch;
    default: return ui::typed::PlainLetter(ch);
  }
}

QString FoldAccentedLetters(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4()) {
    const char32_t folded = FoldAccentedLetter(c);
    out += QString::fromUcs4(&folded, 1);
  }
  return out;
}

void CEditEx::Paste() { EditKey(Qt::Key_V, Qt::ControlModifier); }

namespace {
// What was pasted, in quotes, where it reads whole on the prompt line; empty where it would not.
QString QuotedPaste(const QString& text) {
  constexpr qsizetype kLongest = 24;
  if (text.size() > kLongest) return {};
  return QStringLiteral("\u00AB") + text + QStringLiteral("\u00BB");
}
}  // namespace

void CEditEx::TakePaste(QString pasted) {
  if (RefusesChange()) return;
  // A line copied whole brings its line end with it.
  if (pasted.endsWith(u'\n')) pasted.chop(1);
  if (pasted.endsWith(u'\r')) pasted.chop(1);
  if (pasted.isEmpty()) return;
  // One line of one field is typed: a line break or a tab within the text is a blank there, as
  // the field takes it when left (its own rule then says whether it takes a blank).
  pasted = ui::typed::OneLine(pasted);
  if (OpensDialogOnTyping()) {
    PasteIntoOpener(pasted);
    return;
  }
  UserActs(true);
  // Everything the paste could change, as it is before it.
  const QString textBefore = text();
  const int caretBefore = cursorPosition();
  const int selectionFrom = selectionStart();
  const int selectionLength = static_cast<int>(selectedText().size());
  const bool modifiedBefore = modified_, validatedBefore = validated_, replacingBefore = replacing_;
  const QVariant stateBefore = TypingState();
  pasteRefusal_ = {};
  pastedWrites_.clear();
  pastedNotices_.clear();
  pasting_ = true;
  const QPointer<CEditEx> self(this);
  for (const char32_t ch : pasted.toUcs4()) {
    pastedChar_ = ch;
    // A control character is no key a person types into a field.
    if (ch < 0x20 || ch == 0x7F) {
      pasteRefusal_.refused = true;
      pasteRefusal_.reason = ui::refused::PastedControl();
      break;
    }
    OnChar(ch, Qt::NoModifier);
    if (!self) return;
    if (pasteRefusal_.refused) break;
  }
  pasting_ = false;
  std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> writes;
  writes.swap(pastedWrites_);
  std::vector<int> notices;
  notices.swap(pastedNotices_);
  const PasteRefusal refusal = std::exchange(pasteRefusal_, {});
  if (refusal.refused) {
    SetTypingState(stateBefore);
    SetTextKeep(textBefore);
    if (selectionLength > 0) setSelection(selectionFrom, selectionLength);
    else setCursorPosition(caretBefore);
    modified_ = modifiedBefore;
    validated_ = validatedBefore;
    replacing_ = replacingBefore;
    if (!refusal.message.isEmpty()) {
      ShowMessage(refusal.message, refusal.icon, refusal.extra);
      return;
    }
    // The reason names the paste where it named the character of it that was refused.
    QString why = refusal.reason;
    if (const QString quoted = QuotedPaste(pasted); !quoted.isEmpty()) why.replace(ui::refused::Quoted(pastedChar_), quoted);
    SayRefused(why);
    return;
  }
  for (const auto& [at, bytes] : writes)
    if (box_) box_->Store(at, bytes);
  // What was said of an earlier key or paste no longer holds once a paste is taken whole.
  ui::ReasonEnds(this);
  if (!modifiedBefore && modified_ && modifiedListener_) modifiedListener_();
  PasteTaken();
  if (!self) return;
  for (const int code : notices) {
    Notify(code);
    if (!self) return;
  }
}

void CEditEx::PasteIntoOpener(const QString& pasted) {
  // Refused before any of it is typed: the opening its first characters ask for would go ahead.
  for (const char32_t ch : pasted.toUcs4())
    if (ch < 0x20 || ch == 0x7F) {
      SayRefused(ui::refused::PastedControl());
      return;
    }
  UserActs(true);
  // Typed as its characters are, it opens the dialog they open; its field then takes it as a paste.
  const bool opens = !ui::OpeningPending(this);
  pasteRefusal_ = {};
  pasting_ = true;
  const QPointer<CEditEx> self(this);
  for (const char32_t ch : pasted.toUcs4()) {
    pastedChar_ = ch;
    OnChar(ch, Qt::NoModifier);
    if (!self) return;
    if (pasteRefusal_.refused) break;
  }
  pasting_ = false;
  pastedWrites_.clear();
  pastedNotices_.clear();
  const PasteRefusal refusal = std::exchange(pasteRefusal_, {});
  if (refusal.refused) {
    if (!refusal.message.isEmpty()) {
      ShowMessage(refusal.message, refusal.icon, refusal.extra);
      return;
    }
    QString why = refusal.reason;
    if (const QString quoted = QuotedPaste(pasted); !quoted.isEmpty()) why.replace(ui::refused::Quoted(pastedChar_), quoted);
    SayRefused(why);
    return;
  }
  if (opens) ui::OpeningIsPaste(this);
}

void CEditEx::HandOver(const ui::Handing& what) {
  if (box_) box_->HandOver(what);
}

int CEditEx::IsReadOnly() const { return box_ ? box_->SoloLectur : 0; }

int CEditEx::IsInputAllowed() const { return box_ ? box_->textFieldFlag : 0; }

void CEditEx::SetEditableInMemberView(bool editable) {
  if (box_) box_->textFieldFlag = editable ? 1 : 0;
}

int CEditEx::SetShownDecimals(int count) {
  if (!box_) return 0;
  const int prev = box_->shownDecimals;
  box_->shownDecimals = count;
  return prev;
}

doc::DeclarationRef CEditEx::Declaration() const {
  if (box_ && box_->declaration) return box_->declaration;
  return ui::DeclarationOf(this);
}

bool CEditEx::InMemberView() const {
  const doc::DeclarationRef declaration = Declaration();
  return declaration.ShownMember() != ui::kFamilyUnit && declaration.HouseholdHasSeveralHolders();
}

bool CEditEx::MemberViewRefuses() const { return InMemberView() && !IsInputAllowed(); }

void CEditEx::RefuseInMemberView() {
  SayRefused(ui::refused::MemberView());
  ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
}

bool CEditEx::RefusesChange() {
  // In the order typing asks: the member's view first, then the field's lock.
  if (MemberViewRefuses()) {
    RefuseInMemberView();
    return true;
  }
  if (ControlReadOnly()) {
    SayRefused(ui::refused::Locked());
    return true;
  }
  return false;
}

namespace {
enum class EditOfKey { kNone, kPaste, kCut, kUndo, kDelete };
// What a key does to the text besides typing; Ctrl+Insert and Ctrl+C copy, which changes nothing.
EditOfKey EditOf(int key, Qt::KeyboardModifiers mods) {
  const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
  if (ctrl && (key == Qt::Key_Insert || key == Qt::Key_C)) return EditOfKey::kNone;
  if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) return EditOfKey::kPaste;
  if ((shift && key == Qt::Key_Delete) || (ctrl && key == Qt::Key_X)) return EditOfKey::kCut;
  if (ctrl && key == Qt::Key_Z) return EditOfKey::kUndo;
  if (key == Qt::Key_Delete) return EditOfKey::kDelete;
  return EditOfKey::kNone;
}
}  // namespace

bool CEditEx::EditKey(int key, Qt::KeyboardModifiers mods) {
  const EditOfKey edit = EditOf(key, mods);
  if (edit != EditOfKey::kNone && RefusesChange()) return true;
  if (edit == EditOfKey::kDelete) {
    OnKeyDown(key, mods);
    return true;
  }
  return HandleKey(key, mods);
}

bool CEditEx::BaseCharAccepted(char32_t ch) const {
  if (ch == kChBackspace || ch == kChEscape) return true;
  if (takesPostalCode_) return ch >= U'0' && ch <= U'9';
  if (takesOnly_) return takesOnly_(ch);
  if (ch == U'\'') return allowApostrophe_;
  if (ch == U'/') return takesPlaceName_;
  if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') || (ch >= U'0' && ch <= U'9')) return true;
  switch (ch) {
    case U':': case U';': case U' ': case U'&': case U'-': case U'_': case U',': case U'.':
    case U'Ç': case U'Ñ': case U'ç': case U'ñ':
      return true;
    default:
      return false;
  }
}

QString CEditEx::ShownValue() const {
  if (!box_ || !box_->IsBound()) return {};
  box_->UpdateText();
  return box_->displayText;
}

QString CEditEx::BaseSigns() const {
  QString signs = QStringLiteral(": ; & - _ , .");
  if (allowApostrophe_) signs += QStringLiteral(" '");
  if (takesPlaceName_) signs += QStringLiteral(" /");
  return signs;
}

int CEditEx::FilterChar(char32_t ch, int, int, bool) { return BaseCharAccepted(ch) ? kAccept : kRefuse; }

QString CEditEx::WhyRefused(char32_t ch) const {
  // A key the text filter takes, refused by a field's own rule of the moment (a look-up box's
  // name), is said so where that rule says nothing of its own.
  if (BaseCharAccepted(ch)) return ui::refused::NotHere();
  if (takesPostalCode_) return ui::refused::Digit(ch);
  if (takesOnly_ && whyNotTaken_) return whyNotTaken_(ch);
  return ui::refused::TextCharacter(ch, BaseSigns());
}

void CEditEx::SayRefused(const QString& why) const {
  // Within a paste, the first refusal refuses the paste: said once the field is as it was.
  if (pasting_) {
    if (!pasteRefusal_.refused) pasteRefusal_.reason = why;
    pasteRefusal_.refused = true;
    return;
  }
  ui::RefuseKey(this, why);
}

bool CEditEx::RoomFor(char32_t ch) const {
  if (ch == kChBackspace || hasSelectedText()) return true;
  if (g_overwrite && ch != U'-' && ch != U'.' && cursorPosition() < text().size()) return true;
  return text().size() < maxLength();
}

int CEditEx::FilterKeyDown(int key, int, int) {
  if (key == Qt::Key_Delete && MemberViewRefuses()) {
    ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
    return kRefuse;
  }
  return kAccept;
}

int CEditEx::CheckText(const QString&) { return kTextValid; }

int CEditEx::StoreToData() {
  if (ControlReadOnly()) return 1;
  if (!box_ || !box_->IsBound()) return 0;
  std::string bytes = platform::Utf8ToCp1252(text().toStdString());
  if (auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  const blocks::Text f{0, static_cast<std::size_t>(std::max(box_->width, 0))};
  WriteField(box_->TextOffset(), f.width, [&](std::uint8_t* p) { f.set(p, bytes); });
  return 1;
}

void CEditEx::WriteField(std::size_t at, std::size_t length, const std::function<void(std::uint8_t*)>& write) {
  if (!box_) return;
  const std::span<const std::uint8_t> bytes = box_->field.Bytes();
  if (at > bytes.size() || length > bytes.size() - at) return;
  std::vector<std::uint8_t> value(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  // What a paste stores waits for the whole paste: the bytes as its later writes will find them.
  for (const auto& [pendingAt, pending] : pastedWrites_)
    for (std::size_t i = 0; i < pending.size(); ++i)
      if (pendingAt + i >= at && pendingAt + i < at + length) value[pendingAt + i - at] = pending[i];
  write(value.data());
  if (pasting_) {
    pastedWrites_.emplace_back(at, std::move(value));
    return;
  }
  box_->Store(at, value);
}

void CEditEx::LoadFromData(int) {
  if (!box_ || !box_->IsBound()) return;
  box_->UpdateText();
  SetTextKeep(box_->displayText);
  if (editWidth_ > 0) setMaxLength(box_->width > 0 ? box_->width : editWidth_);
}

bool CEditEx::HandleKey(int key, Qt::KeyboardModifiers mods) {
  const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
  if ((ctrl && key == Qt::Key_Insert) || (ctrl && key == Qt::Key_C)) {
    copy();
    return true;
  }
  if ((shift && key == Qt::Key_Insert) || (ctrl && key == Qt::Key_V)) {
    TakePaste(pasteSource_ ? *pasteSource_ : QApplication::clipboard()->text());
    return true;
  }
  if ((shift && key == Qt::Key_Delete) || (ctrl && key == Qt::Key_X)) {
    if (ControlReadOnly()) {
      SayRefused(ui::refused::Locked());
      return true;
    }
    cut();
    MarkModified();
    return true;
  }
  if (ctrl && key == Qt::Key_Z) {
    if (isUndoAvailable()) undo();
    MarkModified();
    return true;
  }
  return false;
}

void CEditEx::SetTextKeep(const QString& t) {
  const bool m = modified_;
  if (t != text()) setText(t);
  modified_ = m;
}

void CEditEx::Notify(int code) {
  if (noticesWithheld_ > 0) return;
  // Its window hears of a paste once it is taken whole.
  if (pasting_) {
    if (pastedNotices_.empty() || pastedNotices_.back() != code) pastedNotices_.push_back(code);
    return;
  }
  if (ui::IEditHost* h = ui::FindEditHost(this)) h->OnCommand(GetDlgCtrlID(), code);
}

void CEditEx::ShowMessage(const QString& code, int icon, const QString& extra) {
  // A rule that answers a key with a message refuses a paste with it.
  if (pasting_) {
    if (!pasteRefusal_.refused) pasteRefusal_ = {true, {}, code, icon, extra};
    return;
  }
  // What the edit says is said of its own value: Corregir is to mend it here.
  if (ui::ShowMessage(this, code, icon, extra) == kAnsCorregir) ui::KeyboardToFinding(this);
}

bool CEditEx::IsDialogChild() const {
  const ui::IEditHost* h = ui::FindEditHost(this);
  return h && h->IsDialogHost();
}

void CEditEx::SendKeyDownToHost(int key, Qt::KeyboardModifiers mods) {
  if (ui::IEditHost* h = ui::FindEditHost(this)) h->OnHostKeyDown(key, mods);
  else focusNextPrevChild(key != Qt::Key_Up);
}

void CEditEx::ApplyColours(bool focused) {
  if (ui::CurrentSession().plainColours) return;
  QPalette pal = palette();
  pal.setColor(QPalette::Active, QPalette::Base, focused ? FocusColour() : NormalColour());
  pal.setColor(QPalette::Inactive, QPalette::Base, focused ? FocusColour() : NormalColour());
  pal.setColor(QPalette::Active, QPalette::Text, Qt::black);
  pal.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
  setPalette(pal);
}

namespace {
// The height an edit without a frame needs to show in `font` every character a box takes whole:
// the line, and as much again above and below as an accent over a capital or a cedilla, a comma
// or an underline reach beyond it (the edit centres the line and cuts what leaves it).
int EditExGlyphHeight(const QFont& font) {
  const QFontMetrics fm(font);
  const QRect ink = fm.boundingRect(QStringLiteral("\u00D1\u00C7\u00C1\u00DC_,;gjpq|"));
  const int over = std::max({0, -ink.top() - fm.ascent(), ink.bottom() + 1 - fm.descent()});
  return fm.height() + 2 * over;
}
}  // namespace

bool CEditEx::CreateInView(QWidget* view, int originX, int originY, const QFont& font) {
  if (!box_ || !view) return false;
  setParent(view);
  const QRect box = box_->rect.translated(-originX, -originY);
  // A mark's box is hardly wider than the mark: its edit takes all of it within the edited frame.
  QRect r = box_->TypeLetter() == 'B' ? box.adjusted(2, 2, -2, -2) : box.adjusted(2 + 2, 2, -2, -2);
  // The page draws the box's frame round its edit, and the box's text unclipped once it is left:
  // a row lower than its characters gets an edit as high as they are, over the row's middle, so
  // that what is typed shows whole where the page will draw it.
  setFrame(false);
  if (const int grow = EditExGlyphHeight(font) - r.height(); grow > 0) r.adjust(0, -(grow / 2), 0, grow - grow / 2);
  setGeometry(r);
  SetDlgCtrlID(box_->IndNumero);
  setFont(font);
  if (GetEditStyle() & kStyleRight) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  styled_ = true;
  ApplyTextLimit();
  setTextMargins(1, 0, 1, 0);
  show();
  return true;
}

void CEditEx::showEvent(QShowEvent* e) {
  if (!hasFocus()) firstFocusSinceShown_ = true;
  if (!styled_) {
    styled_ = true;
    if (GetEditStyle() & kStyleRight) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  QLineEdit::showEvent(e);
}

void CEditEx::OpenCalculator() {
  if (!g_calculator) {
    SayRefused(ui::refused::NotHere());
    return;
  }
  // A field that cannot be changed does not offer to take the result.
  const std::optional<QString> res = g_calculator(this, TakesCalculatorResult());
  if (!res) return;
  QString t = *res;
  t.replace(u',', u'.');
  const std::string fixed = blocks::FormatFixed(t.toDouble(), 2);
  QString out = QString::fromStdString(fixed).replace(u'.', u',');
  if (out.size() >= 13) {
    ShowMessage(QStringLiteral("100R147"), platform::kIconExclamation);
    return;
  }
  // The result goes in only as the field would take it typed: a sign, digits or decimals it has
  // no room for are told, and the field keeps its value (it would be changed silently once left).
  CalculatorFigure figure;
  figure.negative = QString::fromStdString(fixed).toDouble() < 0.0;
  const std::size_t point = fixed.find('.');
  const std::size_t first = !fixed.empty() && fixed[0] == '-' ? 1 : 0;
  figure.integerDigits = static_cast<int>((point == std::string::npos ? fixed.size() : point) - first);
  if (point != std::string::npos) {
    std::string decimals = fixed.substr(point + 1);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    figure.decimals = static_cast<int>(decimals.size());
  }
  TakeCalculatorResult(out, figure);
}

void CEditEx::TakeCalculatorResult(const QString& out, const CalculatorFigure& figure) {
  if (const QString refused = RefuseCalculatorFigure(figure); !refused.isEmpty()) {
    ShowMessage(refused, platform::kIconExclamation);
    return;
  }
  setText(out);
  StoreToData();
  LoadFromData(0);
  MarkModified();
}

void CEditEx::DataExchange(bool save) {
  // A figure typed before its row's holder is the field's until its row opens the field: the row's
  // data neither replaces it nor, while the row keeps the field locked, takes it.
  if (ui::HoldsTypedFigure(this) && (!save || !isEnabled())) return;
  if (save) {
    StoreToData();
    if (box_) box_->UpdateText();
  } else {
    LoadFromData(1);
  }
}

bool CEditEx::CommitAsLeft() {
  if (!validated_) {
    if (CheckText(text()) == kTextInvalid) {
      // Said for the window: the keyboard is elsewhere in it.
      ui::RefuseKey(window(), ui::refused::InvalidLeft());
      return false;
    }
    validated_ = true;
  }
  if (modified_) StoreToData();
  LoadFromData(1);
  if (editWidth_ > 0) setMaxLength(std::max(editWidth_, static_cast<int>(text().size())));
  Notify(ui::kEnKillFocus);
  return true;
}

void CEditEx::PutBackTyped(const QString& t) {
  if (ControlReadOnly()) return;
  replacing_ = false;
  SetTextKeep(t);
  setCursorPosition(static_cast<int>(t.size()));
  MarkModified();
  validated_ = false;
}

void CEditEx::TypeChar(char32_t ch) {
  if (ch == kChBackspace) {
    backspace();
    return;
  }
  QString s = QString::fromUcs4(&ch, 1).toUpper();
  if (g_overwrite && !hasSelectedText() && ch != U'-' && ch != U'.' && cursorPosition() < text().size())
    cursorForward(true, 1);
  insert(s);
}

CEditEx::DialogRunning::DialogRunning(CEditEx& edit) : edit_(&edit) { ++edit.dialogsRunning_; }

CEditEx::DialogRunning::~DialogRunning() {
  if (!edit_ || --edit_->dialogsRunning_ > 0 || !std::exchange(edit_->deleteWhenDone_, false)) return;
  // Its own deletion was taken, which deleteLater does not repeat: the application deletes it
  // once the queue is read.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [edit = edit_] { delete edit.data(); }, Qt::QueuedConnection);
}

namespace {
// Set while the field has had the keyboard since it last lost it.
constexpr char kKeyboardCame[] = "qxKeyboardCame";
}  // namespace

bool CEditEx::event(QEvent* e) {
  if (e->type() == QEvent::FocusIn) setProperty(kKeyboardCame, true);
  if (e->type() == QEvent::DeferredDelete && dialogsRunning_ > 0) {
    deleteWhenDone_ = true;
    return true;
  }
  // Tab and Shift+Tab belong to the edit (the platform's "want all keys"), not to focus chaining.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

namespace {
char32_t CharOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return kChBackspace;
    case Qt::Key_Return: case Qt::Key_Enter: return kChEnter;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kChTab;
    case Qt::Key_Escape: return kChEscape;
    case Qt::Key_Delete: return 0;
    default: break;
  }
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  const char32_t c = t.toUcs4().value(0);
  return c >= 0x20 && c != 0x7F ? c : 0;
}
}  // namespace

void CEditEx::SelectForReplacing() {
  selectAll();
  replacing_ = TypingReplacesValue();
}

void CEditEx::UserActs(bool edits) {
  if (!replacing_) return;
  replacing_ = false;
  // Whatever moved the caret since the value was selected, the first thing typed replaces it.
  if (edits) selectAll();
}

void CEditEx::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const Qt::KeyboardModifiers mods = e->modifiers();
  switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
    case Qt::Key_CapsLock: case Qt::Key_NumLock:
      break;
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
      replacing_ = false;
      break;
    default: {
      const bool typed = key == Qt::Key_Delete || key == Qt::Key_Backspace ||
                         (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty() &&
                          e->text().at(0).unicode() >= 0x20);
      UserActs(typed);
    }
  }
  // Before translation: help, then the clipboard keys.
  if (key == Qt::Key_F1) {
    // A box with a topic of its own opens it; a field without one (its box names the contents, 1)
    // opens its window's, as the window's help button does.
    if (box_ && box_->NumeroDeCo > 1) platform::ShowHelp(box_->NumeroDeCo);
    else ui::ShowWindowHelp(this);
    return;
  }
  if (EditKey(key, mods)) return;
  if (key == Qt::Key_Down && (mods & Qt::AltModifier)) {
    FilterChar(kChDownArrow, 1, 0, true);
    return;
  }
  if (key == Qt::Key_Insert && !(mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
    g_overwrite = !g_overwrite;
    return;
  }
  if (IsNavigationKey(key, mods) || key == Qt::Key_F5) {
    OnKeyDown(key, mods);
    return;
  }
  if (const char32_t ch = CharOf(e)) {
    OnChar(ch, mods);
    return;
  }
  // Keys that only move the caret or select: the control's own handling, flag unchanged.
  if (e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfLine) ||
      e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfWord) ||
      e->matches(QKeySequence::DeleteCompleteLine) || e->matches(QKeySequence::Paste) ||
      e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo))
    return;
  const bool m = modified_;
  QLineEdit::keyPressEvent(e);
  modified_ = m;
}

// Text composed through an input method (dead keys) goes through the same filter as typed keys;
// the composition itself is not shown.
void CEditEx::inputMethodEvent(QInputMethodEvent* e) {
  if (!e->commitString().isEmpty()) UserActs(true);
  for (char32_t c : e->commitString().toUcs4())
    if (c >= 0x20 && c != 0x7F) OnChar(c, Qt::NoModifier);
  e->accept();
}

void CEditEx::OnKeyDown(int key, Qt::KeyboardModifiers mods) {
  refusal_.clear();
  const int r = FilterKeyDown(key, 1, 0);
  if (r == kRefuse) {
    SayRefused(refusal_.isEmpty() ? ui::refused::NotHere() : refusal_);
    return;
  }
  if (r == kHandled) return;
  if (key == Qt::Key_Delete) {
    // Past the gate (EditKey): the field takes a change.
    del();
    MarkModified();
    return;
  }
  if (key == Qt::Key_F5) {
    if (MemberViewRefuses()) SayRefused(ui::refused::MemberView());
    else OpenCalculator();
    return;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !validated_) {
    const int c = CheckText(text());
    if (c == kTextInvalid) {
      ShowInvalidMessage();
      return;
    }
    validated_ = true;
    if (c == kTextLeave) return;
  }
  SendKeyDownToHost(key, mods);
}

void CEditEx::OnChar(char32_t ch, Qt::KeyboardModifiers mods) {
  // A refusal names the key as the user typed it, accent and all.
  const char32_t typed = ch;
  ch = FoldAccentedLetter(ch);
  const bool shift = mods & Qt::ShiftModifier;
  if (ch == kChTab || ch == kChEnter) {
    Notify(ui::kNotifyEnterTab);
    const int r = CheckText(text());
    if (r == kTextInvalid) {
      ShowInvalidMessage();
      return;
    }
    validated_ = true;
    if (r == kTextLeave) return;
    ui::IEditHost* h = ui::FindEditHost(this);
    if (h && h->IsDialogHost()) {
      const QPointer<QWidget> window(this->window());
      const CEditEx* self = this;
      if (ch == kChTab) h->OnHostKeyDown(shift ? Qt::Key_Up : Qt::Key_Down, mods);
      else if (!shift) h->OnHostChar(kChEnter, mods);
      // Reached by this road, the next field's value is what typing replaces, also while its
      // window waits for the keyboard and no focus event has told the field how it came.
      if (window)
        if (auto* next = qobject_cast<CEditEx*>(window->focusWidget()); next && next != self && next->TypingReplacesValue())
          next->SelectForReplacing();
    } else if (h) {
      h->OnHostChar(static_cast<int>(ch), mods);
    } else {
      focusNextPrevChild(!shift);
    }
    return;
  }
  if (ch == kChEscape) {
    FilterChar(kChEscape, 1, 0, true);
    if (ui::IEditHost* h = ui::FindEditHost(this)) h->OnHostChar(kChEscape, mods);
    return;
  }
  if (MemberViewRefuses()) {
    RefuseInMemberView();
    return;
  }
  refusal_.clear();
  const int r = FilterChar(ch, 1, 0, true);
  if (r == kRefuse) {
    // A control key (Backspace) has no character to name.
    SayRefused(!refusal_.isEmpty() ? refusal_ : typed < 0x20 ? ui::refused::NotHere() : WhyRefused(typed));
    return;
  }
  if (r == kHandled) return;
  // The line edit would drop a character it has no room for without a word.
  if (!ControlReadOnly() && !RoomFor(ch)) {
    SayRefused(pasting_ ? ui::refused::PastedWidth(maxLength()) : ui::refused::Width(maxLength()));
    return;
  }
  validated_ = false;
  if (!ControlReadOnly()) {
    TypeChar(ch);
    MarkModified();
  }
}

bool CEditEx::KeyboardArrives(const QFocusEvent* e) const {
  switch (e->reason()) {
    case Qt::TabFocusReason: case Qt::BacktabFocusReason: case Qt::ShortcutFocusReason: case Qt::OtherFocusReason:
      return true;
    case Qt::ActiveWindowFocusReason:
      return firstFocusSinceShown_;
    default:
      return false;
  }
}

namespace {
// The keyboard lent to a menu: to the menu itself, or to the window it is in where the menu takes
// its window's activation.
bool LentToMenu(const QFocusEvent* e) {
  return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
}
}  // namespace

void CEditEx::focusInEvent(QFocusEvent* e) {
  // Back from the menu: the field was not left, so nothing is reloaded over what it holds.
  if ((menuOver_ || lentToMenu_) && LentToMenu(e)) {
    lentToMenu_ = false;
    QLineEdit::focusInEvent(e);
    return;
  }
  lentToMenu_ = false;
  const bool arrives = KeyboardArrives(e);
  firstFocusSinceShown_ = false;
  QLineEdit::focusInEvent(e);
  ApplyColours(true);
  Notify(ui::kEnSetFocus);
  LoadFromData(0);
  // What the field holds before anything is typed into it: what a rule that refuses puts back.
  if (arrives || !modified_) heldWhenCame_ = ShownValue();
  // The keyboard arriving, the value is selected so that typing replaces it (the reload above
  // drops the selection the line edit made), whatever brought it: Tab, a dialog opened on data.
  // Back from another window before the user acted in it: the value is still the one to replace.
  if (arrives || (replacing_ && e->reason() == Qt::ActiveWindowFocusReason)) SelectForReplacing();
  repaint();
}

void CEditEx::focusOutEvent(QFocusEvent* e) {
  if (menuOver_ && LentToMenu(e)) {
    lentToMenu_ = true;
    QLineEdit::focusOutEvent(e);
    return;
  }
  lentToMenu_ = false;
  const bool came = property(kKeyboardCame).toBool();
  setProperty(kKeyboardCame, false);
  // Given the focus as another field's rules put a message up (the keyboard moving on from a value
  // they refuse), the field loses it to the message before the keyboard ever came: it is not left,
  // and its rules, which would store what the other field shows before they have run, do not run.
  if (e->reason() == Qt::ActiveWindowFocusReason && !came) {
    QLineEdit::focusOutEvent(e);
    ApplyColours(false);
    return;
  }
  // Its own list or menu, or another window, over it: the user has not acted in the field, and
  // the value the keyboard comes back to is still the one the first key replaces.
  if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) replacing_ = false;
  QString t = text();
  if (t.contains(u'\r') || t.contains(u'\n')) {
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    SetTextKeep(t);
    MarkModified();
  }
  if (!validated_) {
    const int r = CheckText(text());
    if (r == kTextInvalid) {
      // Said for the window the keyboard goes on in: the field is left.
      ui::RefuseKey(window(), ui::refused::InvalidLeft());
      QLineEdit::focusOutEvent(e);
      ApplyColours(false);
      return;
    }
    validated_ = true;
  }
  if (modified_) StoreToData();
  LoadFromData(1);
  // The value as shown (an amount with its thousands points and decimals) may be longer than what
  // is typed: the limit must not cut it.
  if (editWidth_ > 0) setMaxLength(std::max(editWidth_, static_cast<int>(text().size())));
  QLineEdit::focusOutEvent(e);
  ApplyColours(false);
  const QPointer<CEditEx> self(this);
  const ui::LeaveRefusal leaving(*this);
  Notify(ui::kEnKillFocus);
  if (!self) return;
  // The window's rules refused what was typed: the keyboard is back here, on what they left (the
  // field emptied, or what it held) to be typed over, also where the window gets the keyboard back
  // only once their message has gone. Its own list closing takes nothing from the field.
  if (leaving.Refused() && e->reason() != Qt::PopupFocusReason) {
    LoadFromData(0);
    SelectForReplacing();
    setFocus(Qt::OtherFocusReason);
  }
  repaint();
}

void CEditEx::mousePressEvent(QMouseEvent* e) {
  UserActs(false);
  QLineEdit::mousePressEvent(e);
}

void CEditEx::mouseReleaseEvent(QMouseEvent* e) {
  // The middle button pastes what is selected on the screen: typed in as every paste is.
  if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
    e->accept();
    if (isReadOnly()) return;
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    PasteFrom(QApplication::clipboard()->text(QClipboard::Selection));
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

void CEditEx::PasteFrom(const QString& text) {
  // Answered as the field answers Ctrl+V: a field that takes no paste says so.
  pasteSource_ = text;
  EditKey(Qt::Key_V, Qt::ControlModifier);
  pasteSource_.reset();
}

void CEditEx::dropEvent(QDropEvent* e) {
  // Text dropped on the field is pasted where it is dropped.
  if (!e->mimeData() || !e->mimeData()->hasText()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
  deselect();
  setCursorPosition(cursorPositionAt(e->position().toPoint()));
  PasteFrom(e->mimeData()->text());
}

namespace {
// The line's own menu's items that change the text. Newer toolkits name them; in every one, an item
// shows its key after a tab, and the delete item, which has none, follows the paste item.
enum class MenuEdit { kNone, kUndo, kRedo, kCut, kPaste, kDelete };
MenuEdit MenuEditOf(const QAction* action, bool afterPaste) {
  const QString name = action->objectName();
  if (name == QStringLiteral("edit-undo")) return MenuEdit::kUndo;
  if (name == QStringLiteral("edit-redo")) return MenuEdit::kRedo;
  if (name == QStringLiteral("edit-cut")) return MenuEdit::kCut;
  if (name == QStringLiteral("edit-paste")) return MenuEdit::kPaste;
  if (name == QStringLiteral("edit-delete")) return MenuEdit::kDelete;
  if (action->isSeparator() || action->menu()) return MenuEdit::kNone;
  const auto shows = [action](QKeySequence::StandardKey key) {
    const QString text = QKeySequence(key).toString(QKeySequence::NativeText);
    return !text.isEmpty() && action->text().endsWith(QLatin1Char('\t') + text);
  };
  if (shows(QKeySequence::Undo)) return MenuEdit::kUndo;
  if (shows(QKeySequence::Redo)) return MenuEdit::kRedo;
  if (shows(QKeySequence::Cut)) return MenuEdit::kCut;
  if (shows(QKeySequence::Paste)) return MenuEdit::kPaste;
  if (afterPaste && !action->text().contains(QLatin1Char('\t'))) return MenuEdit::kDelete;
  return MenuEdit::kNone;
}
}  // namespace

void CEditEx::contextMenuEvent(QContextMenuEvent* e) {
  ui::IEditHost* h = ui::FindEditHost(this);
  if (!h || h->IsDialogHost()) {
    // The line's own menu: each item that changes the text is the field's, as its key.
    QMenu* menu = createStandardContextMenu();
    bool afterPaste = false;
    for (QAction* action : menu->actions()) {
      const MenuEdit edit = MenuEditOf(action, afterPaste);
      afterPaste = edit == MenuEdit::kPaste;
      if (edit == MenuEdit::kNone) continue;
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this, edit] {
        switch (edit) {
          case MenuEdit::kUndo: EditKey(Qt::Key_Z, Qt::ControlModifier); break;
          case MenuEdit::kCut: EditKey(Qt::Key_X, Qt::ControlModifier); break;
          case MenuEdit::kPaste: Paste(); break;
          case MenuEdit::kDelete: EditKey(Qt::Key_Delete, Qt::NoModifier); break;
          case MenuEdit::kRedo:
            // No key of the field redoes: the item takes what undo took back, as a change.
            if (RefusesChange()) break;
            if (isRedoAvailable()) redo();
            MarkModified();
            break;
          case MenuEdit::kNone: break;
        }
      });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The field is not left while its menu is up: its items act on its selection as it was.
    SetMenuOver(true);
    const QPointer<CEditEx> self(this);
    connect(menu, &QMenu::aboutToHide, this, [self] {
      if (self) self->SetMenuOver(false);
    });
    menu->popup(e->globalPos());
    e->accept();
    return;
  }
  const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : e->globalPos();
  h->ShowFloatingMenu(at, this);
}
