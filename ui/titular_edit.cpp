#include "ui/titular_edit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMargins>
#include <QStyle>

#include "platform/strings.h"
#include "ui/session.h"
#include "ui/template_dlg.h"

namespace ui {

char HolderLetter(int code) {
  static const char letters[] = {0, 'O', 'D', 'C', '1', '2'};
  return code >= 1 && code <= 5 ? letters[code] : 0;
}

int HolderCodeOfLetter(char32_t letter) {
  switch (letter) {
    case U'O': return kHolderCommon;
    case U'D': return kHolderDeclarant;
    case U'C': return kHolderSpouse;
    case U'1': return kHolderChild1;
    case U'2': return kHolderChild2;
    default: return -1;
  }
}

bool HolderModeAccepts(int mode, char32_t letter) {
  static const char* const accepted[] = {"ODC12", "D", "DC", "ODC", "DC12", "ODC12", "D12", "OD"};
  if (mode < 0 || mode > 7 || letter > 0x7F) return false;
  for (const char* p = accepted[mode]; *p; ++p)
    if (static_cast<char32_t>(*p) == letter) return true;
  return false;
}

QString HolderWord(int code) {
  static const int ids[] = {0, 193, 188, 190, 195, 197};
  return code >= 1 && code <= 5 ? platform::LoadString(ids[code]).toUpper() : QString();
}

bool HolderAvailable(int mode, int code, const doc::DeclarationRef& declaration) {
  if (code == kHolderNone) return true;
  const char letter = HolderLetter(code);
  if (!letter || !HolderModeAccepts(mode, static_cast<char32_t>(letter))) return false;
  if (code == kHolderCommon && !declaration.HouseholdHas(kSpouse)) return false;
  return declaration.HouseholdHas(code);  // code 1 reads the family-unit flag, 2 the declarant's ...
}

}  // namespace ui


// The field is one byte but the edit shows a word: no character limit on the text.
CTitularEdit::CTitularEdit(CBoxField* box, QWidget* parent) : CListaEdit(box, nullptr, parent) {
  if (box_) mode_ = box_->occurrences;
  editWidth_ = 0;
  setMaxLength(32767);
  ownFont_ = font();
  connect(this, &QLineEdit::textChanged, this, &CTitularEdit::FitWord);
}

CTitularEdit::CTitularEdit(int holderMode, QWidget* parent) : CListaEdit(1, nullptr, parent), mode_(holderMode) {
  box_->StrValidac = "T1";
  box_->width = 1;
  editWidth_ = 0;
  setMaxLength(32767);
  ownFont_ = font();
  connect(this, &QLineEdit::textChanged, this, &CTitularEdit::FitWord);
}

void CTitularEdit::resizeEvent(QResizeEvent* event) {
  CListaEdit::resizeEvent(event);
  FitWord();
}

void CTitularEdit::changeEvent(QEvent* event) {
  // A font given from outside (the page's, a dialog's) is the edit's own from then on.
  if (event->type() == QEvent::FontChange && !fitting_) ownFont_ = font();
  CListaEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && !fitting_) FitWord();
}

void CTitularEdit::FitWord() {
  if (fitting_) return;
  fitting_ = true;
  QString word = text();
  while (word.endsWith(u' ')) word.chop(1);
  const QMargins margins = textMargins();
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // The line edit keeps two pixels of its own on each side, and room for the cursor.
  const int room = contentsRect().width() - margins.left() - margins.right() - 2 * frame - 5;
  QFont f = ownFont_;
  const auto wide = [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(word) > room; };
  for (int step = 0; step < 16 && room > 0 && wide(f); ++step) {
    if (f.pixelSize() > 6) f.setPixelSize(f.pixelSize() - 1);
    else if (f.pixelSize() < 0 && f.pointSizeF() > 4.0) f.setPointSizeF(f.pointSizeF() * 0.94);
    else break;
  }
  if (f != font()) setFont(f);
  fitting_ = false;
}

int CTitularEdit::Bind(const doc::FieldRef& f) {
  CListaEdit::Bind(f);
  return 1;
}

unsigned char CTitularEdit::Code() const {
  const std::uint8_t* bound = box_ ? box_->Bound() : nullptr;
  return bound ? blocks::U8{0}.get(bound) : 0;
}

void CTitularEdit::SetCode(unsigned char code) {
  if (box_ && box_->IsBound()) WriteField(0, 1, [code](std::uint8_t* p) { blocks::U8{0}.set(p, code); });
}

void CTitularEdit::ShowWord(int code) {
  const QString t = code == 0 ? QString() : HolderWordShown(code);
  setText(t.toUpper());
  if (box_) box_->displayText = text();
}

QString CTitularEdit::HolderWordShown(int code) const {
  return InMemberView() ? ui::HolderWord(ui::kHolderDeclarant) : ui::HolderWord(code);
}

void CTitularEdit::LoadFromData(int) {
  if (!box_ || !box_->IsBound()) return;
  unsigned char code = Code();
  if (code > 5) {
    SetCode(0);
    code = 0;
  }
  SetTextKeep(code == 0 ? QStringLiteral(" ") : HolderWordShown(code).toUpper());
  box_->displayText = text();
}

int CTitularEdit::AskClear() {
  ui::IEditHost* h = ui::FindEditHost(this);
  return h ? h->OnCommand(GetDlgCtrlID(), ui::kNotifyValueCleared) : 1;
}

int CTitularEdit::FilterChar(char32_t ch, int, int, bool) {
  if (!box_ || !box_->IsBound()) return kRefuse;
  // Backspace edits no holder's word; the other control characters (Escape) type nothing.
  if (ch == kChBackspace) {
    RefuseEditingKey();
    return kHandled;
  }
  // Alt+Down, and "(", open the list, as in every look-up field: no holder's word has one.
  if (ch == U'(' || ch == kChDownArrow) return CListaEdit::FilterChar(ch, 1, 0, true);
  if (ch < 0x20 || ch == 0x7F) return kRefuse;
  const QString typed = QString::fromUcs4(&ch, 1).toUpper();
  // A blank only goes on with a word ("HIJO 1"); it types nothing else (Delete clears).
  if (typed == QStringLiteral(" ")) {
    const auto rows = NameRows();
    if (typed_.Refused() || !typed_.GoesOn(this) ||
        ui::NameTyped(*rows, typed_.Text() + typed).verdict == ui::TypedName::kNone) {
      RefuseEditingKey();
      return kHandled;
    }
  }
  // The letters typed one after another are one name, whatever the pauses between them:
  // "DECLARANTE" is the declarant, never the spouse of its "C"; a name no holder offered has is
  // refused aloud and the holder stays as it was.
  TypeIntoName(typed);
  return kHandled;
}

std::optional<std::vector<ui::LookupRow>> CTitularEdit::NameRows() {
  std::vector<ui::LookupRow> rows;
  namedCodes_.clear();
  const auto add = [&](int code, int word) {
    rows.push_back({{QString(QChar(ui::HolderLetter(word)))}, {ui::HolderWord(word)}});
    namedCodes_.push_back(code);
  };
  if (InMemberView()) {
    // Only the declarant's letter: the member shown.
    add(Declaration().ShownMember(), ui::kHolderDeclarant);
  } else {
    for (int code = 1; code <= 5; ++code)
      if (ui::HolderAvailable(mode_, code, Declaration())) add(code, code);
  }
  return rows;
}

void CTitularEdit::TakeNamedRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= namedCodes_.size()) return;
  const auto stored = static_cast<unsigned char>(namedCodes_[static_cast<std::size_t>(row)]);
  SetCode(stored);
  ShowWord(stored);
  MarkModified();
  Notify(ui::kNotifyValueStored);
  // The parent may have changed the field or rebound the edit.
  if (Code() != stored) {
    ShowWord(Code());
    modified_ = false;
  }
  setText(text().toUpper());
  box_->displayText = text();
}

ui::LookupRow CTitularEdit::LineRow(int line) {
  ui::LookupRow row;
  if (!list_ || line < 0 || line >= list_->count()) return row;
  const int code = ItemText(line).toInt();
  // A member view's line is the declarant's, whatever member it stores.
  const int word = InMemberView() && code != 0 ? ui::kHolderDeclarant : code;
  if (const char letter = ui::HolderLetter(word)) row.codes.push_back(QString(QChar(letter)));
  row.names.push_back(list_->item(line)->text());
  return row;
}

int CTitularEdit::SearchWithFilter(char32_t ch) {
  if (ch != U' ') return 1;
  setText(QString());
  LoadFromData(1);
  MarkModified();
  const int answer = AskClear();
  if (answer == 0) return 1;
  SetCode(0);
  Notify(ui::kNotifyValueStored);
  if (Code() != 0) {
    ShowWord(Code());
    modified_ = false;
    return 2;
  }
  Notify(ui::kNotifyValueStored);
  ShowWord(Code());
  if (Code() == 0) setText(QStringLiteral(" "));
  box_->displayText = text();
  return 0;
}

int CTitularEdit::FilterKeyDown(int key, int repeat, int flags) {
  const int r = CListaEdit::FilterKeyDown(key, repeat, flags);
  if (key == Qt::Key_Up || key == Qt::Key_Down) return kAccept;
  if (key == Qt::Key_Delete) return r;
  return r == kRefuse ? kRefuse : CEditEx::FilterKeyDown(key, repeat, flags);
}

int CTitularEdit::LoadTable() {
  if (!list_) return 0;
  AddLine(QString(), QStringLiteral("0"));
  if (!InMemberView()) {
    for (int code = 1; code <= 5; ++code)
      if (ui::HolderAvailable(mode_, code, Declaration())) AddLine(ui::HolderWord(code), QString::number(code));
  } else {
    AddLine(ui::HolderWord(ui::kHolderDeclarant), QString::number(Declaration().ShownMember()));
  }
  const unsigned char code = Code();
  int selected = 0;
  if (code != ' ')
    for (int i = 0; i < list_->count(); ++i)
      if (ItemText(i).toInt() == code || (InMemberView() && code != 0 && i == 1)) selected = i;
  filling_ = true;
  list_->setCurrentRow(selected);
  filling_ = false;
  return 1;
}

int CTitularEdit::ApplySelection() {
  if (!list_) return 1;
  const int row = list_->currentRow();
  if (row < 0) return 1;
  const int code = ItemText(row).toInt();
  if (code == Code()) return 0;
  // The clearing line passed over in the open list empties the field as drawn; the parent is asked
  // only if it is chosen.
  if (code == 0 && Previewing()) {
    SetCode(0);
    LoadFromData(1);
    MarkModified();
    return 1;
  }
  if (code == 0) {
    const QString line = list_->item(row)->text();
    CloseList();
    // The parent may refuse the clearing or put another holder; only the latter shows its word, the
    // chosen line stands otherwise until the value is reloaded.
    if (SearchWithFilter(U' ') == 2) ShowWord(Code());
    else setText(line);
    if (box_) box_->displayText = text();
    return 1;
  }
  SetCode(static_cast<unsigned char>(InMemberView() ? Declaration().ShownMember() : code));
  ShowWord(Code());
  MarkModified();
  return 1;
}
