#include "ui/lista_edit.h"
#include "ui/list_type_ahead.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QFocusEvent>
#include <QStyleHints>
#include <QTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QModelIndex>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <cctype>
#include <cstring>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "data/db/ado.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/companion_button.h"
#include "ui/declaration_of.h"
#include "ui/edit_host.h"
#include "ui/messages.h"
#include "ui/refused_key.h"
#include "ui/typed_text.h"

namespace {
constexpr int kClearLineString = 200;  // "<BORRAR>"
constexpr int kDropTipString = 361;    // "Lista desplegable"
// Why a look-up field refused: a name of no line, a beginning of several lines' names, a list that
// waits for the field it depends on, a key that edits the text letter by letter.
constexpr int kNameRefusedString = 94240;
constexpr int kNameOfSeveralString = 94241;
constexpr int kListWaitsString = 94242;
constexpr int kNotEditedString = 94243;
// Why a name of a row the list leaves out is not taken (the wealth tax's code 99).
constexpr int kLeftOutRegionString = 99800;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The second click of a double click on a line of a list that the first click closed: it would land
// on the control that lay under the list. It is dropped, press and release; any other press ends
// the watch.
class SecondClickOfDoubleClick : public QObject {
 public:
  SecondClickOfDoubleClick(const QPoint& at, quint64 firstPress) : at_(at), firstPress_(firstPress) {
    qApp->installEventFilter(this);
    // The events' own times decide; this only ends a watch that nothing ended.
    QTimer::singleShot(4 * QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease)
      return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    if (t == QEvent::MouseButtonRelease) {
      if (!eating_) return false;
      Done();
      return true;
    }
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool second = m->button() == Qt::LeftButton && m->timestamp() >= firstPress_ &&
                        m->timestamp() - firstPress_ <= static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                        (m->globalPosition().toPoint() - at_).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (!second) {
      Done();
      return false;
    }
    eating_ = true;
    return true;
  }

 private:
  void Done() {
    qApp->removeEventFilter(this);
    deleteLater();
  }
  QPoint at_;
  quint64 firstPress_;
  bool eating_ = false;
};

std::string ReadColumn(db::CAdoRecordset& rs, const std::string& column) {
  std::string v;
  if (!column.empty()) rs.GetText(column, v);
  return ui::TrimRight(v).substr(0, 255);
}

}  // namespace

CListaEdit::CListaEdit(CBoxField* box, db::CAdoConnection* connection, QWidget* parent)
    : CEditEx(box, parent), connection_(connection) {}

CListaEdit::CListaEdit(int width, db::CAdoConnection* connection, QWidget* parent)
    : CEditEx(width, parent), connection_(connection) {}

CListaEdit::~CListaEdit() {
  CloseList();
  delete button_.data();
}

void CListaEdit::SetLookupTable(const std::string& table) {
  if (box_ && !table.empty()) box_->FicheroTab = table;
}

unsigned CListaEdit::SetupControl() {
  catalogueRead_ = false;
  if (!ControlReadOnly() && !button_) {
    button_ = new ui::CCompanionButton(this, ui::CCompanionButton::Look::Drop, kDropTipString);
    connect(button_, &QToolButton::clicked, this, [this] {
      if (toggling_) return;
      toggling_ = true;
      setFocus();
      ToggleList();
      toggling_ = false;
    });
  }
  ReadCatalogue();
  return GetEditStyle();
}

void CListaEdit::ReadCatalogue() {
  if (catalogueRead_ || !box_) return;
  if (auto row = ui::ReadCatalogueRow(connection_, box_->FicheroTab)) {
    catalogue_ = *row;
    catalogueRead_ = true;
  }
}

std::string CListaEdit::TableName() const {
  return box_ ? ui::LanguageTable(box_->FicheroTab, platform::Language()) : std::string();
}

std::string CListaEdit::BoundText() const {
  if (!box_ || !box_->IsBound()) return {};
  return ui::FieldText(box_->Bound() + box_->TextOffset(), static_cast<std::size_t>(std::max(box_->width, 0)));
}

std::string CListaEdit::ShownBoundText() const {
  const std::string kept = BoundText();
  if (!box_) return kept;
  return ui::LookupTextIn(connection_, box_->FicheroTab, ui::TrimRight(kept), static_cast<std::size_t>(std::max(box_->width, 0)),
                          platform::Language())
      .value_or(kept);
}

void CListaEdit::WriteTarget(const std::string& value, bool padToWidth) {
  ui::LookupLink* link = Link();
  const std::span<const std::uint8_t> before = link ? link->target.Bytes() : std::span<const std::uint8_t>{};
  if (before.empty()) return;
  std::vector<std::uint8_t> target(before.begin(), before.end());
  const std::string bytes = platform::Utf8ToCp1252(value);
  const std::size_t n = std::min(bytes.size(), target.size());
  std::copy_n(bytes.begin(), n, target.begin());
  if (padToWidth) std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
  link->target.Store(target);
}

QString CListaEdit::ItemText(int line) const {
  return line >= 0 && static_cast<std::size_t>(line) < items_.size() ? items_[static_cast<std::size_t>(line)] : QString();
}

void CListaEdit::LookUpKey(const std::string& key, std::string& description, std::string& filterValue) {
  const std::string col = catalogue_.KeyColumn();
  if (!connection_ || !db::IsIdentifier(col)) return;
  db::CAdoRecordset rs;
  if (!rs.Open(TableName(), connection_, db::Filter::Eq(col, key))) return;
  description = ReadColumn(rs, catalogue_.descr);
  filterValue = ReadColumn(rs, catalogue_.filter);
}

bool CListaEdit::BuildFilter(db::Filter& out) {
  out = db::Filter();
  const std::string& f = catalogue_.filter;
  if (f.empty()) return true;
  if (catalogue_.FixedFilter()) {
    if (auto parsed = ui::ParseFixedFilter(f)) out = *parsed;
    return true;
  }
  if (ui::LookupLink* link = Link()) {
    const std::string prefix = link->FilterPrefix();
    const bool blank = prefix == "  " || (prefix.size() == 1 && prefix[0] == ' ');
    if (blank || (prefix.empty() && catalogue_.key != "EPIGRAFE")) {
      ShowMessage(QStringLiteral("WIN063"), platform::kIconExclamation);
      return false;
    }
    if (!prefix.empty() && db::IsIdentifier(f)) out = db::Filter::Eq(f, prefix);
    return true;
  }
  // A bare column name with nothing to compare it with restricts nothing.
  return true;
}

void CListaEdit::AddLine(const QString& text, const QString& item) {
  list_->addItem(text.isEmpty() ? platform::LoadString(kClearLineString) : text);
  items_.push_back(item);
}

int CListaEdit::LoadTable() {
  if (!list_ || !box_) return 0;
  const std::string keyCol = catalogue_.KeyColumn();
  std::string sort;
  if (catalogue_.ordered && db::IsIdentifier(catalogue_.order)) sort = catalogue_.order + " ASC";
  db::Filter filter;
  if (!BuildFilter(filter)) return 0;
  if (!connection_) return 1;
  db::CAdoRecordset rs;
  if (!rs.Open(TableName(), connection_, filter, sort)) return 1;
  const bool itemIsDescription = catalogue_.FixedFilter() && !(Link() && Link()->target);
  filling_ = true;
  for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) {
    const QString descr = Q(ReadColumn(rs, catalogue_.descr));
    const QString key = Q(ReadColumn(rs, keyCol));
    const QString line = catalogue_.descr2.empty() ? descr : descr + QStringLiteral(" (") + key + u')';
    QString item = key;
    if (itemIsDescription && key.size() > 1 && key[1].isDigit()) item = descr;
    AddLine(line, item);
  }
  rs.Close();
  if (const int held = HeldLine(); held >= 0) list_->setCurrentRow(held);
  filling_ = false;
  return 1;
}

int CListaEdit::HeldLine() {
  if (!list_ || !box_) return -1;
  box_->UpdateText();
  const QString shown = box_->displayText.trimmed();
  // A choice writes the line's key into the link's target when the field has one, the line's
  // text into the field; else the key into the field (ApplySelection).
  const ui::LookupLink* link = Link();
  QString code = shown;
  if (link && link->target) {
    const std::span<const std::uint8_t> t = link->target.Bytes();
    code = Q(ui::FieldText(t.data(), t.size())).trimmed();
  }
  const auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; };
  for (int i = 0; i < list_->count(); ++i)
    if (same(ItemText(i), code) && (!code.isEmpty() || shown.isEmpty())) return i;
  if (shown.isEmpty()) return -1;
  const int width = std::max(editWidth_, box_->width);
  for (int i = 0; i < list_->count(); ++i)
    if (same(list_->item(i)->text().left(width), shown)) return i;
  for (int i = 0; i < list_->count(); ++i) {
    const ui::LookupRow row = LineRow(i);
    for (const QStringList* texts : {&row.codes, &row.names})
      for (const QString& t : *texts)
        if (same(t.left(width), shown)) return i;
  }
  return -1;
}

int CListaEdit::ApplySelection() {
  if (!list_ || !box_) return 1;
  const int row = list_->currentRow();
  if (row < 0) return 1;
  const QString lineText = list_->item(row)->text();
  const QString item = ItemText(row);
  QString t = lineText.left(std::max(editWidth_, box_->width));
  if (lineText.contains(platform::LoadString(kClearLineString))) t.clear();
  // The code first: whoever hears of the new text finds its code beside it.
  ui::LookupLink* link = Link();
  if (link && link->target) {
    if (t.isEmpty()) {
      WriteTarget(std::string(static_cast<std::size_t>(item.toStdString().size()), ' '), false);
    } else {
      if (link->filterSource) WriteTarget(std::string(), true);  // blanks over the whole target first
      WriteTarget(item.toStdString(), false);
    }
  }
  setText(t);
  if (!(link && link->target) && !t.isEmpty()) setText(item);
  StoreToData();
  MarkModified();
  // A line taken is what the refusal asked for: its reason is over.
  EndRefusalSaid();
  return 1;
}

int CListaEdit::SearchWithFilter(char32_t ch) {
  if (!box_) return 1;
  // A blank empties the field, unless it goes on from a name typed so far ("LA R").
  const auto empty = [this] {
    pending_ = false;
    typed_.Reset();
    setText(QString());
    StoreToData();
    MarkModified();
    LoadFromData(1);
    Notify(ui::kNotifyValueCleared);
    return 0;
  };
  const bool blank = ch == U' ';
  if (blank && !typed_.GoesOn(this)) return empty();
  const bool opensList = ch == U'\'' && !typed_.GoesOn(this);
  if (box_->FicheroTab.empty() || opensList || !catalogue_.descr2.empty()) return blank ? empty() : 1;
  if (!connection_ || !db::IsIdentifier(catalogue_.descr)) return blank ? empty() : 1;
  // A blank goes on from a name only where a row's name goes on with it; else it empties.
  if (blank && !typed_.Refused()) {
    const auto rows = NameRows();
    if (rows && ui::NameTyped(*rows, typed_.Text() + u' ').verdict == ui::TypedName::kNone) return empty();
  }
  const std::string before = ShownBoundText();
  bool continued = false;
  const ui::TypedName named = TypeIntoName(QString::fromUcs4(&ch, 1), &continued);
  if (named.verdict != ui::TypedName::kOne) return 0;
  // The same first letter again opens the list: the row it finds is the one the field holds. An
  // edit that keeps the code opens it when the letter finds the line it holds already.
  ui::LookupLink* link = Link();
  const bool keepsCode = !(link && link->target) && db::IsIdentifier(catalogue_.ret);
  const RowValue& v = nameValues_[static_cast<std::size_t>(named.row)];
  const std::string ident = catalogue_.cut || keepsCode ? v.ret : v.descr;
  const bool openToo = !continued && !ident.empty() && !before.empty() &&
                       (keepsCode ? ident == ui::TrimRight(before) : ident[0] == before[0]);
  if (openToo) OpenListTyped();
  return 0;
}

std::optional<std::vector<ui::LookupRow>> CListaEdit::NameRows() {
  if (nameRowsRead_) return nameRowsRefused_ ? std::nullopt : std::optional(nameRows_);
  nameRowsRead_ = true;
  nameRowsRefused_ = false;
  nameRows_.clear();
  nameValues_.clear();
  rowOfCode_.clear();
  // The rows the list shows: a list refused (its filter's source empty) is said, and names none.
  db::Filter filter;
  if (!BuildFilter(filter)) {
    nameRowsRefused_ = true;
    return std::nullopt;
  }
  if (!connection_ || !box_) return nameRows_;
  std::string sort;
  if (catalogue_.ordered && db::IsIdentifier(catalogue_.order)) sort = catalogue_.order + " ASC";
  // A row's codes: its key, the value it returns and the column it is sorted by, those of them
  // that are not its name (a month is named by its number as well as by its name).
  const std::string keyCol = catalogue_.KeyColumn();
  std::vector<std::string> codeColumns;
  for (const std::string& c : {keyCol, catalogue_.ret, catalogue_.order})
    if (db::IsIdentifier(c) && c != catalogue_.descr && std::find(codeColumns.begin(), codeColumns.end(), c) == codeColumns.end())
      codeColumns.push_back(c);
  // The column that is the same row in every language's table; without one, the row's place.
  std::string sameRow;
  for (const std::string& c : {keyCol, catalogue_.order})
    if (sameRow.empty() && db::IsIdentifier(c) && c != catalogue_.descr) sameRow = c;
  std::map<std::string, std::size_t> rowOf;
  {
    db::CAdoRecordset rs;
    if (!rs.Open(TableName(), connection_, filter, sort)) return nameRows_;
    for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) {
      ui::LookupRow row;
      for (const std::string& c : codeColumns) row.codes.push_back(Q(ReadColumn(rs, c)));
      const std::string descr = ReadColumn(rs, catalogue_.descr);
      row.names.push_back(Q(descr));
      if (!sameRow.empty()) rowOf.emplace(ReadColumn(rs, sameRow), nameRows_.size());
      nameRows_.push_back(std::move(row));
      nameValues_.push_back({descr, ReadColumn(rs, catalogue_.ret)});
    }
    rs.Close();
  }
  // The names of the same rows in the program's other languages, where the table has them, and
  // those of its table of no language ("x"): other ways a row's name is written that no list shows
  // (the months' SETIEMBRE), found by the column that is the same row.
  const char shown = static_cast<char>(std::tolower(static_cast<unsigned char>(platform::Language())));
  for (const char letter : {'e', 'c', 'g', 'v', 'x'}) {
    if (letter == shown || (letter == 'x' && sameRow.empty())) continue;
    const std::string table = ui::LanguageTable(box_->FicheroTab, letter);
    if (QString::fromStdString(table).compare(QString::fromStdString(TableName()), Qt::CaseInsensitive) == 0 ||
        !connection_->HasTable(table))
      continue;
    db::CAdoRecordset rs;
    if (!rs.Open(table, connection_, filter, sort)) continue;
    std::size_t place = 0;
    for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext(), ++place) {
      std::size_t at = place;
      if (!sameRow.empty()) {
        const auto found = rowOf.find(ReadColumn(rs, sameRow));
        if (found == rowOf.end()) continue;
        at = found->second;
      }
      if (at < nameRows_.size()) nameRows_[at].names.push_back(Q(ReadColumn(rs, catalogue_.descr)));
    }
    rs.Close();
  }
  for (std::size_t i = nameRows_.size(); i-- > 0;)
    for (const QString& code : nameRows_[i].codes) rowOfCode_.insert(code, static_cast<int>(i));
  return nameRows_;
}

void CListaEdit::TakeNamedRow(int row) {
  if (!box_ || row < 0 || static_cast<std::size_t>(row) >= nameValues_.size()) return;
  const RowValue& v = nameValues_[static_cast<std::size_t>(row)];
  ui::LookupLink* link = Link();
  // Without a field of its own for the code, the edit keeps the code, as a line chosen from the
  // list leaves it: a two-letter region box holds "12", never the first letters of "MADRID".
  const bool keepsCode = !(link && link->target) && db::IsIdentifier(catalogue_.ret);
  // The code first: whoever hears of the new text finds its code beside it.
  if (link && link->target) WriteTarget(v.ret, false);
  setText(Q(v.descr).left(std::max(editWidth_, box_->width)));
  if (!(link && link->target) && (catalogue_.cut || keepsCode)) setText(Q(v.ret));
  StoreToData();
  MarkModified();
  LoadFromData(1);
  // What the row wrote, before its rule (told below) may put another value in its place.
  takenBytes_ = HeldBytes();
  if (!quietTake_) Notify(ui::kNotifyValueStored);
}

std::vector<std::uint8_t> CListaEdit::HeldBytes() const {
  std::vector<std::uint8_t> held;
  if (box_ && box_->IsBound() && box_->width > 0) {
    const std::uint8_t* f = box_->Bound() + box_->TextOffset();
    held.assign(f, f + box_->width);
  }
  if (const ui::LookupLink* link = Link()) {
    const std::span<const std::uint8_t> t = link->target.Bytes();
    held.insert(held.end(), t.begin(), t.end());
  }
  return held;
}

ui::LookupRow CListaEdit::LineRow(int line) {
  ui::LookupRow row;
  if (!list_ || line < 0 || line >= list_->count()) return row;
  const QString item = ItemText(line);
  row.codes.push_back(item);
  row.names.push_back(list_->item(line)->text());
  // The line's codes and names in the other languages: those of its row, read in the same order
  // as the list's lines, or found by the line's code.
  if (const auto rows = NameRows()) {
    int at = static_cast<int>(rows->size()) == list_->count() ? line : rowOfCode_.value(item, -1);
    if (at >= 0) {
      row.codes.append((*rows)[static_cast<std::size_t>(at)].codes);
      row.names.append((*rows)[static_cast<std::size_t>(at)].names);
    }
  }
  return row;
}

ui::TypedName CListaEdit::TypeIntoName(const QString& typed, bool* continued) {
  bool goesOn = false;
  const QString name = typed_.Add(this, typed, &goesOn);
  if (continued) *continued = goesOn;
  if (!goesOn) {
    pending_ = false;
    nameRowsRead_ = false;
    takenRow_ = -1;
    KeepBeforeName();
    EndRefusalSaid();
  }
  if (typed_.Refused()) {
    SayRefusedAgain();
    return {};
  }
  const auto rows = NameRows();
  if (!rows) {
    // The list itself is refused, and has said why.
    pending_ = false;
    typed_.SetRefused();
    RestoreBeforeName();
    SayRefused(platform::LoadString(kListWaitsString));
    return {};
  }
  const ui::TypedName named = ui::NameTyped(*rows, name);
  switch (named.verdict) {
    case ui::TypedName::kOne:
      pending_ = false;
      // A name typed on that still names the row it took chooses nothing anew: whoever hears of a
      // choice (a message of the row's meaning) hears of one per name, and a value its rule put in
      // place of the row's (a region emptied) stays.
      if (named.row != takenRow_) {
        TakeNamedRow(named.row);
        takenRow_ = named.row;
      } else if (HeldBytes() == takenBytes_) {
        quietTake_ = true;
        TakeNamedRow(named.row);
        quietTake_ = false;
      }
      break;
    case ui::TypedName::kSeveral:
      // Shown as typed: the field keeps its value until the name is one row's.
      pending_ = true;
      setText(name);
      validated_ = false;
      break;
    case ui::TypedName::kNone: RefuseName(name); break;
  }
  return named;
}

void CListaEdit::KeepBeforeName() {
  fieldBeforeName_.clear();
  targetBeforeName_.clear();
  if (box_ && box_->IsBound() && box_->width > 0) {
    const std::uint8_t* f = box_->Bound() + box_->TextOffset();
    fieldBeforeName_.assign(f, f + box_->width);
  }
  if (const ui::LookupLink* link = Link()) {
    const std::span<const std::uint8_t> t = link->target.Bytes();
    targetBeforeName_.assign(t.begin(), t.end());
  }
  modifiedBeforeName_ = modified_;
}

void CListaEdit::RestoreBeforeName() {
  pending_ = false;
  bool changed = false;
  if (box_ && box_->IsBound() && box_->width > 0 && fieldBeforeName_.size() == static_cast<std::size_t>(box_->width)) {
    const std::uint8_t* f = box_->Bound() + box_->TextOffset();
    if (!std::equal(fieldBeforeName_.begin(), fieldBeforeName_.end(), f)) {
      changed = true;
      WriteField(box_->TextOffset(), fieldBeforeName_.size(),
                 [&](std::uint8_t* p) { std::memcpy(p, fieldBeforeName_.data(), fieldBeforeName_.size()); });
    }
  }
  if (const ui::LookupLink* link = Link(); link && !targetBeforeName_.empty() &&
                                           targetBeforeName_.size() == link->target.Bytes().size()) {
    const std::span<const std::uint8_t> t = link->target.Bytes();
    if (!std::equal(targetBeforeName_.begin(), targetBeforeName_.end(), t.begin())) {
      changed = true;
      link->target.Store(targetBeforeName_);
    }
  }
  modified_ = modifiedBeforeName_;
  LoadFromData(1);
  if (box_) box_->UpdateText();
  validated_ = true;
  // Whoever heard of the rows the name passed over hears of the value put back.
  if (changed) Notify(ui::kNotifyValueStored);
}

const CListaEdit::RowsLeftOut* CListaEdit::LeftOutNamed(const QString& typed) {
  // The wealth-tax return names the communities of the common regime only: code 99 (a foral
  // territory or abroad) is its list's row left out, which the income-tax list keeps.
  static constexpr RowsLeftOut kRowsLeftOut[] = {{"PATCCAA", "COMAUTOE.TAB", "WIN1224", kLeftOutRegionString}};
  if (!box_ || !connection_) return nullptr;
  const std::string key = catalogue_.KeyColumn();
  if (!db::IsIdentifier(key) || !db::IsIdentifier(catalogue_.descr)) return nullptr;
  const QString listTable = QString::fromStdString(TableName());
  for (const RowsLeftOut& left : kRowsLeftOut) {
    if (!listTable.startsWith(QLatin1String(left.list), Qt::CaseInsensitive)) continue;
    // The codes the list has, then the other rows of the wider table under every name they have.
    QStringList listed;
    if (const auto rows = NameRows())
      for (const ui::LookupRow& r : *rows)
        for (const QString& c : r.codes) listed.append(c.trimmed());
    std::map<QString, ui::LookupRow> others;
    for (const char letter : {'e', 'c', 'g', 'v', 'x'}) {
      const std::string table = ui::LanguageTable(left.whole, letter);
      if (!connection_->HasTable(table)) continue;
      db::CAdoRecordset rs;
      if (!rs.Open(table, connection_, db::Filter())) continue;
      for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) {
        const QString code = Q(ReadColumn(rs, key)).trimmed();
        if (code.isEmpty() || listed.contains(code)) continue;
        ui::LookupRow& row = others[code];
        if (row.codes.isEmpty()) row.codes.append(code);
        row.names.append(Q(ReadColumn(rs, catalogue_.descr)));
      }
      rs.Close();
    }
    std::vector<ui::LookupRow> rows;
    for (auto& [code, row] : others) rows.push_back(std::move(row));
    if (ui::NameTyped(rows, typed).verdict != ui::TypedName::kNone) return &left;
  }
  return nullptr;
}

void CListaEdit::RefuseName(const QString& typed, bool shared) {
  typed_.SetRefused();
  RestoreBeforeName();
  const QString name = typed.trimmed();
  // A name of a row the list leaves out on purpose is answered with why.
  if (const RowsLeftOut* left = shared ? nullptr : LeftOutNamed(name)) {
    SayRefused(ui::refused::WithTyped(left->reason, name));
    const QPointer<CListaEdit> alive(this);
    ui::ShowMessage(this, QString::fromLatin1(left->message), platform::kIconExclamation);
    if (alive) typed_.Reset();
    return;
  }
  SayRefused(ui::refused::WithTyped(shared ? kNameOfSeveralString : kNameRefusedString, name));
  // The keys typed while the message opens go to it or are dropped with the window it blocks:
  // never a row of the refused name's last letters.
  const QPointer<CListaEdit> alive(this);
  ui::ShowMessage(this, QString::fromLatin1(shared ? ui::kNameOfSeveral : ui::kNameNotInList), platform::kIconExclamation,
                  name);
  // Answered, the refusal is over: the letters typed next begin the name its advice asks for.
  if (alive) typed_.Reset();
}

bool CListaEdit::RefusePendingName() {
  if (!pending_) return false;
  RefuseName(typed_.Text(), true);
  return true;
}

void CListaEdit::SayRefused(const QString& why) {
  refusalSaid_ = why;
  ++refusals_;
  CEditEx::SayRefused(why);
}

bool CListaEdit::IsPasteKey(int key, Qt::KeyboardModifiers mods) {
  const Qt::KeyboardModifiers m = mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  return (m == Qt::ControlModifier && key == Qt::Key_V) || (m == Qt::ShiftModifier && key == Qt::Key_Insert);
}

void CListaEdit::TakePaste(QString pasted) {
  // What every field refuses whatever is pasted, it says as every field does.
  if (!ListOpen() && (ControlReadOnly() || MemberViewRefuses() || OpensDialogOnTyping())) {
    CEditEx::TakePaste(pasted);
    return;
  }
  // A line break or a tab within a paste is a blank, as in every one-line field; a line copied
  // whole brings its line end with it, which names nothing.
  pasted = ui::typed::OneLine(pasted);
  while (pasted.endsWith(u' ') && pasted.trimmed().size() > 0) pasted.chop(1);
  if (pasted.isEmpty()) return;
  if (std::any_of(pasted.begin(), pasted.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; })) {
    SayRefused(ui::refused::PastedControl());
    return;
  }
  // A paste is one name, typed key by key where the keyboard is (the field, or the list its
  // letters open): it takes the row typing it takes, and is refused where typing it is, the field
  // as before the name and the rest of it dropped.
  typed_.Reset();
  listTyped_.Reset();
  const QPointer<CListaEdit> alive(this);
  const int refusedBefore = refusals_;
  for (const char32_t ch : pasted.toUcs4()) {
    if (ListOpen()) {
      browsing_ = true;
      TakeTypedLine(QString::fromUcs4(&ch, 1));
    } else {
      OnChar(ch, Qt::NoModifier);
    }
    if (!alive || refusals_ != refusedBefore) return;
  }
}

void CListaEdit::SayRefusedAgain() {
  SayRefused(refusalSaid_.isEmpty() ? ui::refused::WithTyped(kNameRefusedString, typed_.Text().trimmed()) : refusalSaid_);
}

void CListaEdit::RefuseEditingKey() { SayRefused(platform::LoadString(kNotEditedString)); }

void CListaEdit::EndRefusalSaid() {
  ui::ReasonEnds(this);
  if (refusalSaid_.isEmpty()) return;
  refusalSaid_.clear();
  if (ui::IEditHost* host = ui::FindEditHost(this)) host->ShowPrompt(box_ ? QString::fromStdString(box_->prompt) : QString());
}

int CListaEdit::CheckText(const QString&) { return RefusePendingName() ? kTextLeave : kTextValid; }

int CListaEdit::StoreToData() {
  // The name shown as typed is no value: it is refused before anything is stored.
  RefusePendingName();
  // The row shown in the user's words is kept as the tax office reads it, in every language.
  if (ControlReadOnly() || !box_ || !box_->IsBound() || box_->width <= 0) return CEditEx::StoreToData();
  const blocks::Text f{0, static_cast<std::size_t>(box_->width)};
  const std::optional<std::string> kept =
      ui::LookupTextIn(connection_, box_->FicheroTab, text().toStdString(), f.width, ui::kKeptLanguage);
  if (!kept) return CEditEx::StoreToData();
  const std::string bytes = platform::Utf8ToCp1252(*kept);
  WriteField(box_->TextOffset(), f.width, [&](std::uint8_t* p) { f.set(p, bytes); });
  return 1;
}

int CListaEdit::FilterChar(char32_t ch, int, int, bool) {
  if (ch == kChTab || ch == kChEnter) {
    if (ListOpen()) {
      CloseKeepingChoice();
      return kHandled;
    }
    return kAccept;
  }
  if (ch == kChEscape) {
    CloseListAsOpened();
    return kHandled;
  }
  if (ch == kChBackspace) {
    RefuseEditingKey();
    return kHandled;
  }
  // Alt+Down opens the list that the field's reasons name, its drop button drawn or not (a page's
  // holder box draws none); a field that cannot change says so, not that advice.
  if (ch == kChDownArrow) {
    if (ControlReadOnly()) SayRefused(ui::refused::Locked());
    else ToggleList();
    return kHandled;
  }
  if (ch == U'(') {
    if (button_ && button_->isVisible()) {
      ToggleList();
      return kHandled;
    }
    RefuseEditingKey();
    return kHandled;
  }
  char32_t c = QString::fromUcs4(&ch, 1).toUpper().toUcs4().value(0);
  if (c == U'*') c = U'\'';
  // What is typed on from a name refused is refused with it: it opens nothing.
  if (typed_.Refused() && typed_.GoesOn(this)) {
    typed_.Add(this, QString::fromUcs4(&c, 1));
    SayRefusedAgain();
    return kHandled;
  }
  // The apostrophe that begins a name opens the list; inside a name it goes on with it
  // ("PRINCIPAT D'ASTÚRIES").
  const bool opensList = c == U'\'' && !typed_.GoesOn(this);
  // A list that shows each line's code beside its name is searched in the list: the character
  // that opens it is the first typed there.
  const bool searchedInList = !catalogue_.descr2.empty() && !opensList;
  if (SearchWithFilter(c) == 1) {
    OpenListTyped();
    if (searchedInList && ListOpen()) TakeTypedLine(QString::fromUcs4(&c, 1));
  }
  return kHandled;
}

int CListaEdit::FilterKeyDown(int key, int repeat, int flags) {
  if (CEditEx::FilterKeyDown(key, repeat, flags) == kRefuse) return kRefuse;
  if (key == Qt::Key_Tab || key == Qt::Key_Up || key == Qt::Key_Down) return kAccept;
  if (key == Qt::Key_Delete) {
    // Delete clears the field: the key is taken, nothing is typed into the text.
    if (ControlReadOnly()) return kRefuse;
    pending_ = false;
    typed_.Reset();
    SearchWithFilter(U' ');
    return kHandled;
  }
  return kAccept;
}

bool CListaEdit::HandleKey(int key, Qt::KeyboardModifiers mods) {
  // Escape with the list open, the keyboard still in the edit, closes only the list: the window
  // around it is not cancelled by the same key.
  if (key == Qt::Key_Escape && ListOpen()) {
    CloseListAsOpened();
    return true;
  }
  // A paste is typing: its characters name a row as typed (TakePaste).
  if (IsPasteKey(key, mods)) return CEditEx::HandleKey(key, mods);
  const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
  bool refuse = false;
  if (ctrl) {
    refuse = key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_Z || key == Qt::Key_Insert || key == Qt::Key_Minus;
  } else if (shift) {
    switch (key) {
      case Qt::Key_Delete: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
      case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End:
        refuse = true;
        break;
      default: break;
    }
  }
  if (refuse) RefuseEditingKey();
  return refuse;
}

void CListaEdit::ToggleList() {
  if (MemberViewRefuses()) {
    if (button_) button_->setDown(false);
    SayRefused(ui::refused::MemberView());
    ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
    return;
  }
  if (ListOpen()) {
    CloseKeepingChoice();
    return;
  }
  // The list opened is the user's next step: what was said of a step before holds no more.
  EndRefusalSaid();
  // A name shown as typed goes on in the list, which shows the field's value meanwhile.
  if (pending_) {
    pending_ = false;
    LoadFromData(1);
    validated_ = true;
  }
  ReadCatalogue();
  popup_ = new QFrame(this, Qt::Popup);
  popup_->setFrameShape(QFrame::Box);
  auto* lay = new QVBoxLayout(popup_);
  lay->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(popup_);
  ui::SetControlId(list_, ui::kLookupListId);
  list_->setProperty("qx_own_type_ahead", true);
  list_->setFont(font());
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setSortingEnabled(false);
  lay->addWidget(list_);
  const int side = width() + height();
  popup_->setGeometry(QRect(mapToGlobal(QPoint(0, height() + 1)), QSize(side, side)));
  items_.clear();
  nameRowsRead_ = false;
  KeepBeforeList();
  if (LoadTable() != 1) {
    CloseList();
    return;
  }
  browsing_ = false;
  taken_ = false;
  pressedRow_ = -1;
  // The list opens on the line the field holds; holding none, on no line, which the list would
  // otherwise make of its first as it takes the keyboard: Down goes to the first line.
  heldLine_ = list_->currentRow();
  if (heldLine_ < 0) list_->setCurrentIndex(QModelIndex());
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_ && browsing_ && PreviewLine()) taken_ = true;
  });
  connect(list_, &QListWidget::itemActivated, this, [this] { EnterChosen(); });
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  popup_->installEventFilter(this);
  FitListToContents();
  popup_->show();
  if (heldLine_ >= 0) list_->scrollToItem(list_->item(heldLine_));
  list_->setFocus();
}

void CListaEdit::keyPressEvent(QKeyEvent* e) {
  const bool ends = ui::EndsTypedName(e);
  const QPointer<CListaEdit> alive(this);
  CEditEx::keyPressEvent(e);
  // A key that types no character (Tab, Enter, an arrow, Delete) ends the name typed, whether the
  // field is left or keeps the keyboard (its value refused): what is typed next is another name.
  if (alive && ends) typed_.Reset();
}

void CListaEdit::mousePressEvent(QMouseEvent* e) {
  // A click ends the name typed.
  typed_.Reset();
  CEditEx::mousePressEvent(e);
  if (clickOpensList_ && e->button() == Qt::LeftButton && button_ && button_->isVisible() && !ListOpen()) ToggleList();
}

void CListaEdit::OpenListTyped() {
  if (!ListOpen()) ToggleList();
  if (!ListOpen()) return;
  // "CAT" typed into a box holding CANARIAS: the "C" opens the list, "AT" goes on from it there.
  listTyped_ = typed_;
  listTyped_.MoveTo(list_);
}

void CListaEdit::EnterChosen() {
  if (!ListOpen()) return;
  // Enter, or a click, takes the line shown current: what was typed into the list chose it, and
  // the name typed is done with.
  pending_ = false;
  typed_.Reset();
  listTyped_.Reset();
  const int row = list_->currentRow();
  CommitLine(row);
}

bool CListaEdit::PreviewLine() {
  previewing_ = true;
  ++noticesWithheld_;
  const bool taken = ApplySelection() == 1;
  --noticesWithheld_;
  previewing_ = false;
  return taken;
}

void CListaEdit::CommitLine(int row) {
  // What the lines passed over wrote, which the window never heard of, is taken back; the line
  // chosen is then taken once, as the key naming it would take it, and the window told once. The
  // line the list opened on is the field's own: taking it again changes nothing.
  if (std::exchange(taken_, false)) RestoreBeforeList();
  const bool confirmed = row < 0 || row == heldLine_;
  const QPointer<CListaEdit> alive(this);
  const int r = confirmed ? 0 : ApplySelection();
  if (!alive) return;
  CloseList();
  if (r == 1) {
    MarkModified();
    Notify(ui::kNotifyValueStored);
  }
}

void CListaEdit::CloseKeepingChoice() {
  if (!ListOpen()) return;
  const bool taken = taken_;
  // A name typed into the list that begins several lines names none of them.
  if (pending_) {
    RefuseNameInList(listTyped_.Text(), true);
    return;
  }
  typed_.Reset();
  // Nothing passed over: the list closes on what the field holds.
  CommitLine(taken ? list_->currentRow() : -1);
}

void CListaEdit::TakeClickedLine(const QPoint& globalAt, quint64 pressedAt) {
  EnterChosen();
  new SecondClickOfDoubleClick(globalAt, pressedAt);
}

bool CListaEdit::eventFilter(QObject* watched, QEvent* e) {
  if (list_ && watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) {
    browsing_ = true;
    // A line pointed at: the name typed is done with.
    pending_ = false;
    listTyped_.Reset();
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex at = list_->indexAt(m->position().toPoint());
    pressedRow_ = m->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
    pressedAt_ = m->timestamp();
  }
  if (list_ && watched == list_->viewport() && e->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex at = list_->indexAt(m->position().toPoint());
    if (m->button() == Qt::LeftButton && pressedRow_ >= 0 && at.isValid() && at.row() == pressedRow_ &&
        list_->currentRow() == pressedRow_) {
      TakeClickedLine(m->globalPosition().toPoint(), pressedAt_);
      return true;
    }
    pressedRow_ = -1;
  }
  if (list_ && watched == list_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    browsing_ = true;
    if (IsPasteKey(k->key(), k->modifiers())) {
      TakePaste(QApplication::clipboard()->text());
      return true;
    }
    if (const QString typed = ui::TypedCharacter(k); !typed.isEmpty()) {
      TakeTypedLine(typed);
      return true;
    }
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: EnterChosen(); return true;
      case Qt::Key_Escape:
        typed_.Reset();
        CloseListAsOpened();
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: {
        // One Tab takes the line named and moves on, as it does from the field with its list
        // closed; a name left beginning several lines is refused, the keyboard kept in the field.
        const bool refused = pending_;
        const QPointer<CListaEdit> alive(this);
        CloseKeepingChoice();
        if (alive && !refused && hasFocus()) {
          QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
          keyPressEvent(&tab);
        }
        return true;
      }
      case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
      case Qt::Key_End:
        // Moving through the list writes each line passed over: the name typed is done with.
        pending_ = false;
        listTyped_.Reset();
        if (ui::MoveFromNoLine(list_, k->key(), k->modifiers())) return true;
        break;
      default:
        if (ui::EndsTypedName(k)) listTyped_.Reset();
        break;
    }
  }
  if (popup_ && watched == popup_ && e->type() == QEvent::Hide) {
    QMetaObject::invokeMethod(this, [this] {
      if (popup_ && !popup_->isVisible()) CloseKeepingChoice();
    }, Qt::QueuedConnection);
  }
  return CEditEx::eventFilter(watched, e);
}

void CListaEdit::TakeTypedLine(const QString& typed) {
  // A blank that starts nothing empties the field, as it does typed into the field itself; so does
  // one that no line's name goes on with.
  const auto emptied = [this] {
    CloseList();
    typed_.Reset();
    listTyped_.Reset();
    SearchWithFilter(U' ');
  };
  if (typed == QStringLiteral(" ") && !listTyped_.GoesOn(list_)) return emptied();
  std::vector<ui::LookupRow> rows;
  for (int i = 0; i < list_->count(); ++i) rows.push_back(LineRow(i));
  if (typed == QStringLiteral(" ") && !listTyped_.Refused() &&
      ui::NameTyped(rows, listTyped_.Text() + typed).verdict == ui::TypedName::kNone)
    return emptied();
  bool continued = false;
  const QString name = listTyped_.Add(list_, typed, &continued);
  if (!continued) {
    pending_ = false;
    // A name begun in the list is refused back to what the list opened on, not to a line passed
    // over before it.
    fieldBeforeName_ = fieldBefore_;
    targetBeforeName_ = targetBefore_;
    modifiedBeforeName_ = modifiedBefore_;
    EndRefusalSaid();
  }
  if (listTyped_.Refused()) {
    SayRefusedAgain();
    return;
  }
  const ui::TypedName named = ui::NameTyped(rows, name);
  if (named.verdict == ui::TypedName::kNone) {
    RefuseNameInList(name, false);
    return;
  }
  // The line typed is made current (the list's own moves write nothing); a name that is one line's
  // is the value, also when that line was the current one already (the first line, which the list
  // makes current as it opens, changes nothing). One that begins several lines waits.
  filling_ = true;
  list_->setCurrentRow(named.row);
  filling_ = false;
  list_->scrollToItem(list_->item(named.row));
  if (named.verdict == ui::TypedName::kSeveral) {
    pending_ = true;
    return;
  }
  pending_ = false;
  if (PreviewLine()) taken_ = true;
}

void CListaEdit::focusInEvent(QFocusEvent* e) {
  // Back from elsewhere (not from its own list or a window over it), nothing typed before goes on.
  const bool back = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
  if (!back) {
    typed_.Reset();
    listTyped_.Reset();
  }
  if (std::exchange(lentToList_, false)) QLineEdit::focusInEvent(e);
  else CEditEx::focusInEvent(e);
  // Back from the refusal's message (the window's prompt line showed the field's own prompt as the
  // keyboard came back), the line still says why; come from elsewhere, that is done with.
  if (back && !refusalSaid_.isEmpty()) {
    ui::SayReason(this, refusalSaid_);
  } else if (!back) {
    refusalSaid_.clear();
  }
}

void CListaEdit::focusOutEvent(QFocusEvent* e) {
  const QWidget* to = QApplication::focusWidget();
  if (popup_ && (e->reason() == Qt::PopupFocusReason || (to && popup_->isAncestorOf(to)))) {
    lentToList_ = true;
    QLineEdit::focusOutEvent(e);
    return;
  }
  lentToList_ = false;
  CEditEx::focusOutEvent(e);
}

void CListaEdit::KeepBeforeList() {
  fieldBefore_.clear();
  targetBefore_.clear();
  if (box_ && box_->IsBound() && box_->width > 0) {
    const std::uint8_t* f = box_->Bound() + box_->TextOffset();
    fieldBefore_.assign(f, f + box_->width);
  }
  if (const ui::LookupLink* link = Link()) {
    const std::span<const std::uint8_t> t = link->target.Bytes();
    targetBefore_.assign(t.begin(), t.end());
  }
  textBefore_ = text();
  modifiedBefore_ = modified_;
  waypoints_.clear();
  for (doc::ByteTarget* t : HeldTargets()) waypoints_.emplace_back(t, t->Here());
}

std::vector<doc::ByteTarget*> CListaEdit::HeldTargets() const {
  std::vector<doc::ByteTarget*> out;
  if (box_ && box_->field.target) out.push_back(box_->field.target);
  if (const ui::LookupLink* link = Link())
    if (doc::ByteTarget* t = link->target.Ref().target; t && std::find(out.begin(), out.end(), t) == out.end())
      out.push_back(t);
  return out;
}

void CListaEdit::RestoreBeforeList() {
  // Put back unheard: the window never heard of the lines passed over.
  ++noticesWithheld_;
  if (box_ && box_->IsBound() && box_->width > 0 && fieldBefore_.size() == static_cast<std::size_t>(box_->width))
    WriteField(box_->TextOffset(), fieldBefore_.size(),
               [&](std::uint8_t* p) { std::memcpy(p, fieldBefore_.data(), fieldBefore_.size()); });
  if (const ui::LookupLink* link = Link(); link && !targetBefore_.empty() && targetBefore_.size() == link->target.Bytes().size())
    link->target.Store(targetBefore_);
  setText(textBefore_);
  modified_ = modifiedBefore_;
  if (box_) box_->UpdateText();
  // The lines passed over are taken back: the declaration is as the list found it, unmodified if
  // it was, and its printed references stand.
  const std::vector<doc::ByteTarget*> now = HeldTargets();
  for (const auto& [target, at] : std::exchange(waypoints_, {}))
    if (std::find(now.begin(), now.end(), target) != now.end()) target->BackTo(at);
  --noticesWithheld_;
}

void CListaEdit::CloseListAsOpened() {
  if (!ListOpen()) return;
  taken_ = false;
  pending_ = false;
  RestoreBeforeList();
  CloseList();
}

void CListaEdit::RefuseNameInList(const QString& name, bool shared) {
  // Said with the list closed as Escape closes it (every line passed over taken back, unheard):
  // what is typed on goes to the field, refused with the name.
  typed_.Adopt(listTyped_, this);
  CloseListAsOpened();
  RefuseName(name, shared);
}

void CListaEdit::CloseList() {
  if (!popup_) return;
  QFrame* p = popup_;
  popup_ = nullptr;
  list_ = nullptr;
  items_.clear();
  p->removeEventFilter(this);
  p->hide();
  p->deleteLater();
  // A reason said in the list goes with it, not said again as the keyboard comes back.
  if (!refusalSaid_.isEmpty()) EndRefusalSaid();
  setFocus();
  // The keyboard went elsewhere meanwhile (another window): it comes back to the field anew.
  if (!hasFocus()) lentToList_ = false;
}

void CListaEdit::FitListToContents() {
  const QFontMetrics fm(list_->font());
  int w = 0;
  for (int i = 0; i < list_->count(); ++i) w = std::max(w, fm.horizontalAdvance(list_->item(i)->text()));
  const int h = std::max(1, fm.height() + 2);
  constexpr int s = 28;
  const QRect desk = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                  : QRect(0, 0, 1024, 768);
  QRect r = popup_->geometry();
  if (r.width() < w + s) {
    if (r.left() + w < desk.right() - 2 * s) {
      r.setRight(r.left() + w + s);
    } else if (r.left() > w + s) {
      r.setLeft(r.right() - s - w);
    } else if (desk.right() > w + s + 20) {
      r.setLeft((desk.right() - s - w) / 2);
      r.setWidth(w + s);
    } else {
      r.setLeft(10);
      r.setRight(desk.right() - 10);
    }
  }
  int rows = std::max(r.height() / h, 15);
  rows = std::min(rows, std::max(list_->count(), 1));
  const int frame = 2 * popup_->frameWidth();
  r.setHeight(rows * h + frame);
  if (r.bottom() > desk.bottom() - 2 * h) {
    // Whole on the screen: below the box with the rows that fit there, unless the room above the box
    // holds more of them.
    const int below = (desk.bottom() - 2 * h - r.top() - frame) / h;
    const int boxTop = r.top() - 1 - height();
    const int above = (boxTop - desk.top() - frame) / h;
    if (below >= std::min(rows, 8) || below >= above) {
      r.setHeight(std::max(below, 1) * h + frame);
    } else {
      r.setHeight(std::max(std::min(rows, above), 1) * h + frame);
      r.moveBottom(boxTop);
    }
  }
  popup_->setGeometry(r);
}

// ---------------------------------------------------------------- CListaEpigrafe

CListaEpigrafe::CListaEpigrafe(int width, db::CAdoConnection* connection, QWidget* parent)
    : CListaEdit(width, connection, parent) {}

void CListaEpigrafe::LookUpKey(const std::string& rawKey, std::string& description, std::string& filterValue) {
  const std::string key = ui::TrimRight(rawKey);
  const std::string col = catalogue_.KeyColumn();
  const ui::LookupLink* link = Link();
  const std::string section = link ? link->FilterPrefix().substr(0, 1) : std::string();
  bool found = false;
  if (connection_ && db::IsIdentifier(col) && !section.empty()) {
    db::CAdoRecordset rs;
    if (rs.Open(TableName(), connection_, db::Filter::Eq(col, key))) {
      for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) {
        const std::string f = ReadColumn(rs, catalogue_.filter);
        if (!f.empty() && f[0] == section[0]) {
          description = ReadColumn(rs, catalogue_.descr);
          filterValue = f;
          found = true;
          break;
        }
      }
    }
  }
  if (!found) {
    description.assign(255, ' ');
    filterValue.assign(255, ' ');
  }
}

int CListaEpigrafe::FilterKeyDown(int key, int repeat, int flags) {
  const int r = CListaEdit::FilterKeyDown(key, repeat, flags);
  if (key == Qt::Key_Delete) Notify(ui::kNotifyValueCleared);
  return r;
}
