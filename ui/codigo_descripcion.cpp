/*
 * An edit control for code fields that checks a typed code against a catalogue table and copies
 * the matching row's description into a linked field. The catalogue settings, read at construction
 * and again when the table changes, decide which columns LookUpKey filters, sorts and reads.
 * CheckText turns the typed text into a key and restores the bound value when the lookup fails.
 * StoreToData runs that check before it writes, so what reaches the field is the text left
 * afterwards.
 */
#include "ui/codigo_descripcion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/db/ado.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "ui/session.h"

CCodigoDescripcion::CCodigoDescripcion(CBoxField* box, db::CAdoConnection* connection, QWidget* parent)
    : CEditEx(box, parent), connection_(connection) {
  ReadCatalogue();
}

void CCodigoDescripcion::ReadCatalogue() {
  // Reset first, so a null box or a missing row leaves default settings, not those of the previous
  // table.
  catalogue_ = {};
  if (!box_) return;
  if (auto row = ui::ReadCatalogueRow(connection_, box_->FicheroTab)) catalogue_ = *row;
}

int CCodigoDescripcion::Bind(const doc::FieldRef& f) {
  CEditEx::Bind(f);
  return 4;
}

void CCodigoDescripcion::SetLookupTable(const std::string& table) {
  if (!box_ || table.empty()) return;
  box_->FicheroTab = table;
  ReadCatalogue();
}

int CCodigoDescripcion::LookUpKey(const std::string& key) {
  const std::string table = box_ ? ui::BaseTableName(box_->FicheroTab) : std::string();
  std::string sort;
  if (catalogue_.ordered && db::IsIdentifier(catalogue_.order)) sort = catalogue_.order + " ASC";
  const auto plus = catalogue_.keyColumn.find('+');
  std::optional<db::Filter> filter;
  if (plus == std::string::npos) {
    if (db::IsIdentifier(catalogue_.keyColumn)) filter = db::Filter::Eq(catalogue_.keyColumn, key);
  } else {
    // A '+' marks a two-part key: the first two characters are matched against the filter column,
    // the rest against the column named after the '+'. Key "01123" gives "01" and "123"; a key of
    // two characters or fewer searches for an empty second part.
    const std::string b = catalogue_.keyColumn.substr(plus + 1);
    if (db::IsIdentifier(catalogue_.filter) && db::IsIdentifier(b))
      filter = db::Filter::Eq(catalogue_.filter, key.substr(0, 2)) && db::Filter::Eq(b, key.size() > 2 ? key.substr(2) : "");
  }
  db::CAdoRecordset rs;
  if (filter && connection_ && !table.empty() && rs.Open(table, connection_, *filter, sort)) {
    std::string descr;
    if (db::IsIdentifier(catalogue_.descr)) rs.GetText(catalogue_.descr, descr);
    rs.Close();
    if (ui::LookupLink* link = Link(); link && link->target) {
      // Zero-filled, so a short description leaves no tail of the previous one.
      std::vector<std::uint8_t> field(std::min(link->target.Bytes().size(), kDescriptionWidth), 0);
      const std::string bytes = platform::Utf8ToCp1252(ui::TrimRight(descr));
      std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
      link->target.Store(field);
    }
    return 1;
  }
  // Reached when no row opens, but also when there is no connection, table or usable column name.
  ShowMessage(editWidth_ == 3 ? QStringLiteral("100R128") : QStringLiteral("100R127"), platform::kIconExclamation);
  return 0;
}

int CCodigoDescripcion::CheckText(const QString& typed) {
  if (typed.isEmpty()) return kTextValid;
  const int w = std::max(editWidth_, 0);
  std::string t = ui::TrimRight(typed.left(w).toStdString());
  if (box_ && box_->IsBound()) {
    const std::string stored = ui::FieldText(box_->Bound(), static_cast<std::size_t>(w));
    // An unchanged code that fills the whole width skips the query; a shorter one is looked up
    // again.
    if (static_cast<int>(t.size()) == w && t == stored.substr(0, static_cast<std::size_t>(w))) return kTextValid;
  }
  std::string key = t;
  if (ui::LookupLink* link = Link()) key = link->FilterPrefix() + t;
  if (!LookUpKey(key) && box_ && box_->IsBound())
    SetTextKeep(QString::fromStdString(ui::FieldText(box_->Bound(), static_cast<std::size_t>(w))));
  return kTextValid;
}

int CCodigoDescripcion::StoreToData() {
  if (ControlReadOnly()) return 1;
  if (!box_ || !box_->IsBound()) return 0;
  CheckText(text());
  // Read the text again here, since CheckText may have replaced it.
  const std::string bytes = platform::Utf8ToCp1252(text().toStdString());
  const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(std::max(box_->width, 0)));
  WriteField(0, n, [&](std::uint8_t* p) { std::memcpy(p, bytes.data(), n); });
  box_->UpdateText();
  return 1;
}

int CCodigoDescripcion::FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) {
  const int base = CEditEx::FilterChar(ch, repeat, flags, fromKeyboard);
  if (base != kAccept) return base;
  if (ch == U'º' || ch == U'·' || ch == U'ç') return kRefuse;
  const QString t = text();
  const int decimals = box_ ? box_->decimals : 0;
  if (ch >= U'0' && ch <= U'9') {
    if (decimals == 0 || hasSelectedText()) return kAccept;
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0) return t.size() >= editWidth_ ? kRefuse : kAccept;
    // Right of the comma the decimals are the limit: with two, "12,34" refuses another digit
    // there, while one typed before the comma is judged by editWidth_.
    if (cursorPosition() > comma) return t.size() - comma - 1 >= decimals ? kRefuse : kAccept;
    return comma >= editWidth_ ? kRefuse : kAccept;
  }
  if (ch == kChBackspace || ch == kChEscape) return kAccept;
  if (ch == U',') return decimals > 0 && !t.contains(u',') ? kAccept : kRefuse;
  if (ch == U'-') {
    if (!box_ || !box_->AdmitNega) return kRefuse;
    if (t.isEmpty()) return kAccept;
    // Minus toggles the sign wherever the cursor is: "5" becomes "-5" and back. kHandled reports
    // that the text is already changed.
    SetTextKeep(t.startsWith(u'-') ? t.mid(1) : QStringLiteral("-") + t);
    MarkModified();
    return kHandled;
  }
  return kRefuse;
}
