#include "data/store/store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <unordered_set>

#include <unistd.h>

#include "blocks/form100.h"
#include "platform/cp1252.h"
#include "platform/texts.h"

namespace store {

namespace {

using db::CAdoRecordset;
using db::Filter;

constexpr const char* kDec = "DATOSDEC";
constexpr const char* kFisc = "DATOSFISC";
constexpr const char* kCorr = "CORREGIX";
constexpr const char* kVersions = "VERSIONES";

// A block stamp as VERSIONES keeps it: 16 hex digits.
std::string StampText(std::uint64_t stamp) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, stamp >>= 4) text[static_cast<std::size_t>(i)] = kHex[stamp & 15];
  return text;
}
std::optional<std::uint64_t> StampOf(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t stamp = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    stamp = stamp << 4 | static_cast<std::uint64_t>(digit);
  }
  return stamp;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += !IsContinuation(c);
  return n;
}

Filter ByKey(std::string_view key) { return Filter::Eq("CLAVE", PadKey(key)); }

std::string ModalityText(char c) {
  if (c == '\0') return {};
  return platform::Cp1252ToUtf8(std::string_view(&c, 1));
}

char ModalityChar(std::string_view utf8) {
  std::string b = platform::Utf8ToCp1252(utf8);
  return b.empty() ? '\0' : b[0];
}

}  // namespace

std::string StoreFullText(int maximum) { return platform::TextWith(text::kStoreFull, std::to_string(maximum)); }

void StoreMessages::Plain(int textId, MessageIcon icon) const {
  if (plain) plain(platform::Text(textId), icon);
}

std::string PadKey(std::string_view key) {
  std::size_t n = CharCount(key);
  std::string k(key);
  if (n < kKeyChars) k.append(kKeyChars - n, ' ');
  return k;
}

std::string TrimKey(std::string_view key) {
  std::size_t e = key.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(key.substr(0, e + 1));
}

std::string FirstChars(std::string_view utf8, std::size_t chars) {
  std::size_t n = 0, i = 0;
  for (; i < utf8.size(); ++i) {
    if (!IsContinuation(utf8[i])) {
      if (n == chars) break;
      ++n;
    }
  }
  return std::string(utf8.substr(0, i));
}

std::string NewKeyFromTyped(std::string_view typed) {
  std::string_view line = typed.substr(0, typed.find_first_of("\r\n"));
  std::string k = FirstChars(line);
  std::string out;
  for (char c : k) {
    if (c == '\'') out += "\xC2\xB4";  // ´
    else out += c;
  }
  return FirstChars(out);
}

std::string CopyName(std::string_view key) { return FirstChars("COPIA DE " + std::string(key)); }

bool SameKey(std::string_view a, std::string_view b) { return db::SameText(a, b); }

CheckedName CheckName(std::string_view name) {
  // cp1252 holds one character in one byte; a character it lacks becomes a zero byte here, as
  // does a zero character, and both are refused.
  std::string bytes = platform::Utf8ToCp1252(FirstChars(name), '\0');
  CheckedName r;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0 && name.find('\0') == std::string_view::npos) r.fault = NameFault::NotCp1252;
    else if (b < 0x20 || b == 0x7F) r.fault = NameFault::ControlCharacter;
    if (!r.ok()) return r;
  }
  r.key = TrimKey(platform::Cp1252ToUtf8(platform::UpperCp1252(bytes)));
  if (r.key.empty()) r.fault = NameFault::Empty;
  return r;
}

namespace {
// The family unit's slot of page 1's change-of-civil-status date, where earlier versions kept one
// filing mark per member. Bytes 1 and 2 are no characters of a date: five bytes of 0, 1 and 2,
// not all 0, are such marks.
constexpr std::size_t kFormerMarks = f100::Family.offset + f100::family::FormerFilingMark.off;
constexpr std::size_t kFilingMark = f100::Personal.offset + f100::personal::FilingMark.off;
constexpr std::size_t kMembers = f100::kMembers;

std::uint8_t FormerFilingMarks(std::span<const std::uint8_t> block) {
  const auto marks = block.subspan(kFormerMarks, kMembers);
  const std::uint8_t most = *std::max_element(marks.begin(), marks.end());
  return most <= 2 ? most : 0;
}
}  // namespace

void ClearReferenceData(int kind, std::span<std::uint8_t> block) {
  // Form 100: the five member status bytes, reference numbers and reference texts at the start of
  // Form100Family (288 .. 692), and the filing mark, with the marks an earlier version kept.
  // Form 714: printed flag, reference number and text at the start of Form714Personal
  // (6200 .. 6280), and the filing mark (0).
  if (CarriesForm100(kind) && block.size() == kForm100Bytes) {
    std::fill(block.begin() + 288, block.begin() + kFormerMarks, 0);
    CarryOverFilingMarks(kind, block);
    block[kFilingMark] = 0;
  }
  if (CarriesForm714(kind) && block.size() == kForm714Bytes) {
    std::fill(block.begin() + 6200, block.begin() + 6281, 0);
    block[0] = 0;
  }
}

void CarryOverFilingMarks(int kind, std::span<std::uint8_t> block) {
  if (!CarriesForm100(kind) || block.size() != kForm100Bytes) return;
  const std::uint8_t former = FormerFilingMarks(block);
  if (former == 0) return;
  block[kFilingMark] = std::max(block[kFilingMark], former);
  std::fill_n(block.begin() + kFormerMarks, kMembers, 0);
}

DeclarationStore::DeclarationStore(db::CAdoConnection& connection, StoreMessages messages)
    : conn_(connection), messages_(std::move(messages)) {}

int DeclarationStore::Count() {
  CAdoRecordset rs;
  if (!rs.Open(kDec, &conn_, {}, {}, "CLAVE")) return 0;
  return rs.GetRecordCount();
}

bool DeclarationStore::Exists(std::string_view key) {
  CAdoRecordset rs;
  return rs.Open(kDec, &conn_, ByKey(key), {}, "CLAVE");
}

std::vector<IndexRow> DeclarationStore::List(const ListFilter& filter) {
  std::vector<IndexRow> rows;
  Filter f;
  if (filter.renta && filter.patrimonio) f = Filter::Lt("TIPODEC", std::int64_t{5});
  else if (filter.renta) f = Filter::Lt("TIPODEC", std::int64_t{3});
  else if (filter.patrimonio) f = Filter::Eq("TIPODEC", std::int64_t{3});
  else return rows;
  CAdoRecordset rs;
  if (!rs.Open(kDec, &conn_, f, {}, "CLAVE, TIPODEC, MODALIDAD, DATOS")) return rows;
  std::vector<std::uint8_t> block;
  for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
    IndexRow r;
    rs.GetText("CLAVE", r.key);
    rs.GetInt("TIPODEC", r.kind);
    rs.GetText("MODALIDAD", r.modality);
    block.clear();
    if (rs.GetBlob("DATOS", block)) {
      r.printed = BlockPrinted(r.kind, block);
      r.filed = BlockFiled(r.kind, block);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

bool BlockPrinted(int kind, std::span<const std::uint8_t> block) {
  // The member status bytes at the start of Form100Family: 1 printed, 2 printed and changed since.
  if (CarriesForm100(kind) && block.size() == kForm100Bytes)
    return std::any_of(block.begin() + 288, block.begin() + 293, [](std::uint8_t b) { return b == 1; });
  // Form714Personal's printed flag.
  if (CarriesForm714(kind) && block.size() == kForm714Bytes) return block[6200] != 0;
  return false;
}

int BlockFiled(int kind, std::span<const std::uint8_t> block) {
  // Form 100: the declaration's filing mark, or the members' marks an earlier version kept.
  if (CarriesForm100(kind) && block.size() == kForm100Bytes) {
    const std::uint8_t mark = block[kFilingMark] <= 2 ? block[kFilingMark] : 0;
    return std::max(mark, FormerFilingMarks(block));
  }
  // The first byte of the block.
  if (CarriesForm714(kind) && block.size() == kForm714Bytes) return block[0] <= 2 ? block[0] : 0;
  return 0;
}

std::vector<FiscalSlot> DeclarationStore::LoadFiscal(std::string_view key, bool* ok) {
  std::vector<FiscalSlot> rows;
  *ok = true;
  CAdoRecordset rs;
  if (!rs.Open(kFisc, &conn_, ByKey(key))) {
    *ok = rs.IsOpen();
    return rows;
  }
  for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
    FiscalSlot s;
    std::int32_t yes = 0, no = 0;
    rs.GetInt("SUJETODECLA", s.subject);
    rs.GetInt("TAMANOFICHEROSI", yes);
    rs.GetInt("TAMANOFICHERONO", no);
    // A size the file column does not hold means the fiscal file cannot be read.
    if (yes > 0 && (!rs.GetBlob("FICHEROSI", s.yes) || s.yes.size() < static_cast<std::size_t>(yes))) *ok = false;
    if (no > 0 && (!rs.GetBlob("FICHERONO", s.no) || s.no.size() < static_cast<std::size_t>(no))) *ok = false;
    if (!*ok) return {};
    s.yes.resize(static_cast<std::size_t>(std::max(yes, 0)));
    s.no.resize(static_cast<std::size_t>(std::max(no, 0)));
    rows.push_back(std::move(s));
  }
  return rows;
}

std::optional<StoredDeclaration> DeclarationStore::Load(std::string_view key) {
  CAdoRecordset rs;
  if (!rs.Open(kDec, &conn_, ByKey(key))) return std::nullopt;
  StoredDeclaration d;
  rs.GetText("CLAVE", d.key);
  rs.GetInt("TIPODEC", d.kind);
  rs.GetText("MODALIDAD", d.modality);
  rs.GetBlob("DATOS", d.block);
  if (CarriesForm100(d.kind)) {
    bool ok = true;
    d.fiscal = LoadFiscal(key, &ok);
    if (!ok) return std::nullopt;
  }
  return d;
}

bool DeclarationStore::AddRow(std::string_view key, int kind, std::string_view modality,
                              std::span<const std::uint8_t> block) {
  CAdoRecordset rs;
  rs.Open(kDec, &conn_, Filter::Eq("TIPODEC", std::int64_t{-1}), {}, "CLAVE, TIPODEC, MODALIDAD, DATOS");
  if (!rs.IsOpen()) return false;
  rs.SetDefaultBlockSize(BlockBytesForKind(kind));
  return rs.PrepareNewRow() && rs.AddPendingInt("TIPODEC", kind) && rs.AddPendingValue("MODALIDAD", modality) &&
         rs.AddPendingValue("CLAVE", PadKey(key)) && (block.empty() || rs.AddPendingBlob("DATOS", block)) &&
         rs.AppendPendingRow();
}

bool DeclarationStore::AddFiscal(std::string_view key, const FiscalSlot& slot) {
  CAdoRecordset rs;
  rs.Open(kFisc, &conn_, Filter::Eq("SUJETODECLA", std::int64_t{-1}));
  if (!rs.IsOpen()) return false;
  rs.SetDefaultBlockSize(0);
  return rs.PrepareNewRow() && rs.AddPendingValue("CLAVE", PadKey(key)) &&
         rs.AddPendingInt("SUJETODECLA", slot.subject) &&
         rs.AddPendingInt("TAMANOFICHEROSI", static_cast<std::int64_t>(slot.yes.size())) &&
         rs.AddPendingBlob("FICHEROSI", slot.yes) &&
         rs.AddPendingInt("TAMANOFICHERONO", static_cast<std::int64_t>(slot.no.size())) &&
         rs.AddPendingBlob("FICHERONO", slot.no) && rs.AppendPendingRow();
}

bool DeclarationStore::DeleteRows(const char* table, std::string_view key, bool* anyFailed) {
  CAdoRecordset rs;
  bool found = rs.Open(table, &conn_, ByKey(key), {}, "CLAVE");
  if (!rs.IsOpen()) {
    if (anyFailed) *anyFailed = true;
    return false;
  }
  bool ok = true;
  if (found)
    for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) ok = rs.DeleteCurrent() && ok;
  if (!ok && anyFailed) *anyFailed = true;
  return found && ok;
}

std::optional<std::string> DeclarationStore::RuledName(std::string_view name) {
  CheckedName c = CheckName(name);
  if (c.fault == NameFault::Empty) return std::string();
  if (!c.ok()) {
    messages_.Coded(msg::kBadName, MessageIcon::Warning, name);
    return std::nullopt;
  }
  return c.key;
}

std::optional<std::string_view> NewNameRefusal(DeclarationStore& store, std::string_view name,
                                               std::span<const std::string> chosenNames) {
  const CheckedName checked = CheckName(name);
  if (checked.fault == NameFault::Empty) return msg::kNoName;
  if (!checked.ok()) return msg::kBadName;
  if (store.Exists(checked.key)) return msg::kNameTaken;
  if (std::any_of(chosenNames.begin(), chosenNames.end(),
                  [&checked](const std::string& k) { return !TrimKey(k).empty() && SameKey(k, checked.key); }))
    return msg::kNameChosenInImport;
  return std::nullopt;
}

void TellNameRefusal(DeclarationStore& store, std::string_view refusal, std::string_view name) {
  store.Messages().Coded(refusal, MessageIcon::Warning, refusal == msg::kBadName ? name : std::string_view());
}

std::optional<std::string> TakeNewName(DeclarationStore& store, std::string_view name,
                                       std::span<const std::string> chosenNames) {
  if (const auto refused = NewNameRefusal(store, name, chosenNames)) {
    TellNameRefusal(store, *refused, name);
    return std::nullopt;
  }
  return CheckName(name).key;
}

bool DeclarationStore::Create(std::string_view name, int kind, int limit) {
  const auto taken = TakeNewName(*this, name);
  if (!taken) return false;
  const std::string& key = *taken;
  if (Count() >= limit) {
    messages_.Plain(StoreFullText(limit));
    return false;
  }
  db::Transaction t(conn_);
  std::vector<std::uint8_t> block(BlockBytesForKind(kind == kKindForm714 ? kKindForm714 : kKindForm100), 0);
  if (!AddRow(key, kind, "0", block)) {
    messages_.Coded(msg::kCannotPrepare);
    return false;
  }
  if (!t.Commit()) return false;
  CopiesFollow({&key, 1});
  return true;
}

std::optional<std::string> DeclarationStore::Duplicate(std::string_view sourceKey) {
  if (TrimKey(sourceKey).empty()) return std::nullopt;
  auto src = Load(sourceKey);
  if (!src) {
    messages_.Coded(msg::kNotFound);
    return std::nullopt;
  }
  if (Count() >= kMaxDeclarations) {
    messages_.Plain(StoreFullText());
    return std::nullopt;
  }
  const auto copyName = TakeNewName(*this, CopyName(PadKey(sourceKey)));
  if (!copyName) return std::nullopt;
  const std::string& newKey = *copyName;
  std::vector<std::uint8_t> block;
  if (std::size_t n = BlockBytesForKind(src->kind)) {
    block = src->block;
    block.resize(n, 0);
    ClearReferenceData(src->kind, block);
  }
  db::Transaction t(conn_);
  if (src->kind == kKindForm100)
    for (const FiscalSlot& s : src->fiscal)
      if (!AddFiscal(newKey, s)) return std::nullopt;
  std::string modality = src->modality.empty() ? std::string() : FirstChars(src->modality, 1);
  if (!AddRow(newKey, src->kind, modality, block)) {
    messages_.Coded(msg::kCannotPrepare);
    return std::nullopt;
  }
  if (!t.Commit()) return std::nullopt;
  CopiesFollow({&newKey, 1});
  return PadKey(newKey);
}

bool DeclarationStore::Rename(std::string_view oldKey, std::string_view newName, bool ask) {
  if (TrimKey(oldKey).empty()) return false;
  const auto taken = TakeNewName(*this, newName);
  if (!taken) return false;
  const std::string& name = *taken;
  if (Count() == 0) return false;
  if (ask && messages_.Coded(msg::kAskRename) != 1) return false;
  db::Transaction t(conn_);
  for (const char* table : {kDec, kFisc, kCorr}) {
    CAdoRecordset rs;
    bool found = rs.Open(table, &conn_, ByKey(oldKey), {}, "CLAVE");
    if (!rs.IsOpen()) return false;
    if (table == kDec && !found) return false;
    if (!found) continue;
    for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext())
      if (!rs.SetText("CLAVE", PadKey(name))) return false;
  }
  if (!t.Commit()) return false;
  const std::string changed[] = {TrimKey(oldKey), name};
  CopiesFollow(changed);
  return true;
}

bool DeclarationStore::Delete(std::string_view key, bool ask) {
  if (TrimKey(key).empty()) return false;
  if (ask && messages_.Coded(msg::kAskDelete) != 1) return false;
  db::Transaction t(conn_);
  bool failed = false;
  if (!DeleteRows(kDec, key, &failed)) {
    if (failed) messages_.Coded(msg::kCannotDelete);
    return false;
  }
  DeleteRows(kFisc, key, &failed);
  DeleteRows(kCorr, key, &failed);
  if (failed) {
    messages_.Coded(msg::kCannotDelete);
    return false;
  }
  if (!t.Commit()) return false;
  const std::string changed = TrimKey(key);
  CopiesFollow({&changed, 1});
  return true;
}

bool DeclarationStore::DeleteUnsaved(std::string_view key) {
  db::Transaction t(conn_);
  bool failed = false;
  bool found = DeleteRows(kDec, key, &failed);
  if (found) DeleteRows(kFisc, key, &failed);
  if (failed) {
    messages_.Plain(text::kCannotDeleteRow);
    return false;
  }
  if (!t.Commit()) return false;
  const std::string changed = TrimKey(key);
  if (found) CopiesFollow({&changed, 1});
  return found;
}

bool DeclarationStore::SaveAs(std::string_view oldKey, std::string_view newName, int kind, int modalityByte,
                              std::span<const std::uint8_t> block) {
  const auto taken = TakeNewName(*this, newName);
  if (!taken) return false;
  const std::string& newKey = *taken;
  if (Count() >= kMaxDeclarations) {
    messages_.Plain(StoreFullText());
    return false;
  }
  std::vector<std::uint8_t> copy(block.begin(), block.end());
  ClearReferenceData(kind, copy);
  std::string modality = kind == kKindForm714 ? "0" : (modalityByte == 1 ? "C" : "I");
  db::Transaction t(conn_);
  if (!AddRow(newKey, kind, modality, copy)) return false;
  if (CarriesForm100(kind)) {
    bool ok = true;
    for (const FiscalSlot& s : LoadFiscal(oldKey, &ok))
      if (!AddFiscal(newKey, s)) return false;
    if (!ok) return false;
  }
  if (!t.Commit()) return false;
  CopiesFollow({&newKey, 1});
  return true;
}

bool DeclarationStore::RowHolds(std::string_view key, int kind, std::optional<char> modality,
                                std::span<const std::uint8_t> block) {
  CAdoRecordset rs;
  if (!rs.Open(kDec, &conn_, ByKey(key))) return false;
  std::int32_t storedKind = 0;
  std::string text;
  if (!rs.GetInt("TIPODEC", storedKind) || storedKind != kind) return false;
  if (!rs.GetText("CLAVE", text) || text != PadKey(key)) return false;
  if (modality && (!rs.GetText("MODALIDAD", text) || text != ModalityText(*modality))) return false;
  // The write takes as many bytes as the stored block has.
  std::vector<std::uint8_t> stored;
  return rs.GetBlob("DATOS", stored) && !stored.empty() && block.size() >= stored.size() &&
         std::equal(stored.begin(), stored.end(), block.begin());
}

std::uint64_t DeclarationStore::BlockStamp(std::span<const std::uint8_t> block) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : block) h = (h ^ b) * 1099511628211ull;
  return (h ^ block.size()) * 1099511628211ull;
}

bool DeclarationStore::WriteRow(std::string_view key, int kind, std::optional<char> modality,
                                std::span<const std::uint8_t> block, std::optional<std::uint64_t> expectedStamp,
                                bool* changedElsewhere) {
  if (changedElsewhere) *changedElsewhere = false;
  db::Transaction t(conn_);
  CAdoRecordset rs;
  if (!rs.Open(kDec, &conn_, ByKey(key))) return false;
  // Read inside the transaction that writes: no other copy can slip a save in between.
  std::vector<std::uint8_t> stored;
  rs.GetBlob("DATOS", stored);
  if (expectedStamp && BlockStamp(stored) != *expectedStamp) {
    if (changedElsewhere) *changedElsewhere = true;
    return false;
  }
  std::string storedModality;
  rs.GetText("MODALIDAD", storedModality);
  if (!rs.SetInt("TIPODEC", kind) || !rs.SetText("CLAVE", PadKey(key))) return false;
  if (modality && !rs.SetText("MODALIDAD", ModalityText(*modality))) return false;
  if (!rs.SetBlob("DATOS", block)) return false;
  // The declaration as its copy will carry it: the write takes as many bytes as the stored block
  // had, and its fiscal rows are as they were.
  std::optional<TransferDeclaration> saved;
  if (!copiesFolder_.empty()) {
    saved.emplace();
    saved->key = TrimKey(PadKey(key));
    saved->kind = kind;
    saved->modality = modality ? *modality : ModalityChar(storedModality);
    const std::span<const std::uint8_t> written = stored.empty() ? block : block.first(std::min(stored.size(), block.size()));
    saved->block.assign(written.begin(), written.end());
    if (const std::size_t n = BlockBytesForKind(kind)) saved->block.resize(n, 0);
    bool fiscalRead = true;
    if (CarriesForm100(kind)) saved->fiscalSlots = LoadFiscal(key, &fiscalRead);
    if (saved->fiscalSlots.size() > static_cast<std::size_t>(kFiscalSlots)) saved->fiscalSlots.resize(kFiscalSlots);
    if (!fiscalRead) saved.reset();
  }
  // In the same commit, the record holds the block the copy is about to hold, and no longer what
  // the copy neither holds nor will hold.
  if (saved) {
    const std::string path = copiesFolder_ + (CarriesForm100(kind) ? kLocalCopy100 : kLocalCopy714);
    const auto file = copyFiles_.find(path);
    if (file != copyFiles_.end() && file->second.entries) {
      const std::pair<std::uint64_t, std::string> adds[] = {{BlockStamp(saved->block), saved->key}};
      if (!KeepInRecord(path, adds, file->second.stamps)) return false;
    }
  }
  if (!t.Commit()) return false;
  const std::string changed = TrimKey(key);
  CopiesFollow({&changed, 1}, saved ? &*saved : nullptr);
  return true;
}

bool DeclarationStore::DeleteCorrections(std::string_view key) {
  db::Transaction t(conn_);
  bool failed = false;
  DeleteRows(kCorr, key, &failed);
  return !failed && t.Commit();
}

// --- transfer files ---

std::optional<TransferDeclaration> DeclarationStore::AsTransfer(std::string_view key) {
  auto d = Load(key);
  if (!d) return std::nullopt;
  TransferDeclaration e;
  e.key = TrimKey(d->key);
  e.kind = d->kind;
  e.modality = ModalityChar(d->modality);
  if (std::size_t n = BlockBytesForKind(d->kind)) {
    e.block = std::move(d->block);
    e.block.resize(n, 0);
  }
  if (CarriesForm100(d->kind)) {
    e.fiscalSlots = std::move(d->fiscal);
    if (e.fiscalSlots.size() > static_cast<std::size_t>(kFiscalSlots)) e.fiscalSlots.resize(kFiscalSlots);
  }
  return e;
}

bool DeclarationStore::CollectForExport(std::span<const std::string> keys, std::vector<TransferDeclaration>& out) {
  for (const std::string& key : keys) {
    auto e = AsTransfer(key);
    if (!e) {
      messages_.Coded(msg::kNotFound);
      return false;
    }
    out.push_back(std::move(*e));
  }
  return true;
}

bool DeclarationStore::WriteTransferFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  int error = 0;
  if (WriteFileAtomically(path, bytes, &error)) return true;
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
    messages_.Plain(text::kDiskFull);
  } else if (error == ENOENT || error == ENOTDIR) {
    messages_.Coded(msg::kNoSuchFolder, MessageIcon::Warning, std::filesystem::path(path).parent_path().string());
  } else {
    messages_.Coded(msg::kCannotWrite, MessageIcon::Warning, path);
  }
  return false;
}

bool DeclarationStore::Export(const std::string& path, std::span<const std::string> keys, bool announceSuccess) {
  if (keys.size() > static_cast<std::size_t>(kMaxDeclarations)) keys = keys.first(kMaxDeclarations);
  std::vector<TransferDeclaration> entries;
  if (!CollectForExport(keys, entries)) return false;
  // A name the file cannot carry would arrive as question marks.
  for (const TransferDeclaration& e : entries)
    if (!CheckName(e.key).ok() && !TrimKey(e.key).empty()) {
      messages_.Coded(msg::kBadName, MessageIcon::Warning, e.key);
      return false;
    }
  auto bytes = EncodeTransferFile(entries);
  if (!bytes) {
    messages_.Plain(text::kCannotCreate);
    return false;
  }
  if (!WriteTransferFile(path, *bytes)) return false;
  if (announceSuccess) messages_.Plain(text::kExported, MessageIcon::Information);
  return true;
}

std::optional<std::vector<TransferDeclaration>> DeclarationStore::ReadTransfer(const std::string& path) {
  TransferError e = TransferError::None;
  auto bytes = ReadWholeFile(path, &e);
  if (!bytes) {
    messages_.Plain(TransferErrorTextId(e));
    return std::nullopt;
  }
  TransferFileContents c = DecodeTransferFile(*bytes);
  bytes.reset();
  if (!c.ok()) {
    messages_.Plain(TransferErrorTextId(c.error));
    return std::nullopt;
  }
  std::vector<TransferDeclaration> entries;
  std::string badNames, unknownKinds;
  auto note = [](std::string& list, std::string_view key) {
    if (!list.empty()) list += ", ";
    list += key;
  };
  for (TransferDeclaration& d : c.entries) {
    // A row of another form would count against the maximum and never be listed.
    if (!CarriesForm100(d.kind) && !CarriesForm714(d.kind)) {
      note(unknownKinds, d.key);
      continue;
    }
    // An empty name stays: the choice of entries refuses it with its own message.
    CheckedName name = CheckName(d.key);
    if (!name.ok() && name.fault != NameFault::Empty) {
      note(badNames, d.key);
      continue;
    }
    d.key = name.key;
    entries.push_back(std::move(d));
  }
  if (!unknownKinds.empty()) messages_.Coded(msg::kImportUnknownKind, MessageIcon::Warning, unknownKinds);
  if (!badNames.empty()) messages_.Coded(msg::kImportBadNames, MessageIcon::Warning, badNames);
  return entries;
}

std::optional<std::vector<std::string>> DeclarationStore::ReadIndex(const std::string& path) {
  auto entries = ReadTransfer(path);
  if (!entries) return std::nullopt;
  std::vector<std::string> keys;
  for (const auto& d : *entries) keys.push_back(d.key);
  return keys;
}

bool DeclarationStore::WriteImported(const TransferDeclaration& d, std::string_view key) {
  // An existing declaration is replaced whole, so that its modality and fiscal rows never
  // belong to another declaration than its block.
  bool failed = false;
  DeleteRows(kDec, key, &failed);
  DeleteRows(kFisc, key, &failed);
  if (failed) return false;
  if (CarriesForm100(d.kind))
    for (const FiscalSlot& s : d.fiscalSlots)
      if (!s.Empty() && !AddFiscal(key, s)) return false;
  return AddRow(key, d.kind, ModalityText(d.modality), d.block);
}

bool DeclarationStore::Import(const std::string& path, std::span<const ImportChoice> choices, bool announceSuccess) {
  auto entries = ReadTransfer(path);
  return entries && Import(*entries, choices, announceSuccess);
}

bool DeclarationStore::Import(std::span<const TransferDeclaration> entries, std::span<const ImportChoice> choices,
                              bool announceSuccess) {
  // Room: every chosen entry that creates a declaration counts against the maximum.
  int stored = Count();
  int added = 0;
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < entries.size() && i < choices.size(); ++i) {
    if (!choices[i].import) {
      targets.emplace_back();
      continue;
    }
    const TransferDeclaration& d = entries[i];
    if (!CarriesForm100(d.kind) && !CarriesForm714(d.kind)) {
      messages_.Coded(msg::kImportUnknownKind, MessageIcon::Warning, d.key);
      return false;
    }
    const auto key = RuledName(choices[i].newName.empty() ? d.key : choices[i].newName);
    if (!key) return false;
    if (key->empty()) {
      messages_.Coded(msg::kEmptyListName);
      return false;
    }
    // Two entries under one name: the later would silently replace the earlier.
    for (const auto& t : targets)
      if (!t.empty() && SameKey(t, *key)) {
        messages_.Coded(msg::kNameTaken);
        return false;
      }
    if (!Exists(*key)) ++added;
    targets.push_back(*key);
  }
  if (stored + added > kMaxDeclarations) {
    messages_.Plain(StoreFullText());
    return false;
  }
  db::Transaction t(conn_);
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].empty() && !WriteImported(entries[i], targets[i])) return false;
  if (!t.Commit()) return false;
  targets.erase(std::remove(targets.begin(), targets.end(), std::string()), targets.end());
  CopiesFollow(targets);
  if (announceSuccess) messages_.Plain(text::kImported, MessageIcon::Information);
  return true;
}

// --- local copies ---
//
// The record (VERSIONES) answers one question of a local copy's entry: may a copy hold this block
// because the store held it, so that it is no loss of the store's? What must hold, with several
// machines and copies many runs old:
//
//   Every block a local copy file holds has its stamp in the record, in a row naming that file
//   (COPIA: the machine's identity and the file's path), from before the file is written until a
//   later write of that same file, known to have reached the disk, has replaced it; or in a row
//   an earlier version wrote, which names no file and stays.
//
// So a file's rows are added in the commit before it is written (a kill between the two leaves a
// row too many, never one too few), and a file's row goes only while its file is known to hold
// something else: its stamps as this run read or last wrote them. A store restored from an older
// copy lacks the rows of what was written since, which is then what it lost. The record is thus
// kept to what the copies hold: about 50 rows a copy file, however long the store is in use.

std::string DeclarationStore::RecordNameOf(const std::string& path) const {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  const std::string name = machine_ + '\n' + full.lexically_normal().string();
  return StampText(BlockStamp({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}));
}

bool DeclarationStore::RecordHolds(std::uint64_t stamp) {
  CAdoRecordset rs;
  return rs.Open(kVersions, &conn_, Filter::Exact("SELLO", StampText(stamp)), {}, "SELLO");
}

bool DeclarationStore::KeepInRecord(const std::string& path, std::span<const std::pair<std::uint64_t, std::string>> adds,
                                    const std::optional<std::vector<std::uint64_t>>& held) {
  // A store an earlier version made, one the user may only read, and one whose record is no use
  // work without: its copies' older versions may then come back beside it, named.
  if (conn_.ReadOnly() || db::VersionsRecord(conn_) != db::RecordState::Ours) return true;
  const std::string name = RecordNameOf(path);
  std::unordered_set<std::uint64_t> keep;
  if (held) keep.insert(held->begin(), held->end());
  for (const auto& add : adds) keep.insert(add.first);
  std::unordered_set<std::uint64_t> present;
  CAdoRecordset rs;
  const bool any = rs.Open(kVersions, &conn_, Filter::Exact("COPIA", name), {}, "CLAVE, SELLO, COPIA");
  if (!rs.IsOpen()) return false;
  std::string text;
  if (any)
    for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
      const auto stamp = rs.GetText("SELLO", text) ? StampOf(text) : std::nullopt;
      if (stamp && keep.contains(*stamp) && present.insert(*stamp).second) continue;
      // What the file no longer holds, or a row twice.
      if (held && !rs.DeleteCurrent()) return false;
    }
  for (const auto& [stamp, key] : adds) {
    if (!present.insert(stamp).second) continue;
    if (!rs.PrepareNewRow() || !rs.AddPendingValue("CLAVE", PadKey(key)) ||
        !rs.AddPendingValue("SELLO", StampText(stamp)) || !rs.AddPendingValue("COPIA", name) || !rs.AppendPendingRow())
      return false;
  }
  return true;
}

std::vector<std::uint64_t> DeclarationStore::RowStamps(CopyEntries* forCopies) {
  std::vector<std::uint64_t> stamps;
  CAdoRecordset rs;
  std::vector<std::uint8_t> block;
  if (forCopies) forCopies->assign({std::vector<TransferDeclaration>{}, std::vector<TransferDeclaration>{}});
  if (rs.Open(kDec, &conn_, {}, {}, "CLAVE, TIPODEC, MODALIDAD, DATOS"))
    for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
      block.clear();
      if (rs.GetBlob("DATOS", block) && !block.empty()) stamps.push_back(BlockStamp(block));
      std::int32_t kind = 0;
      rs.GetInt("TIPODEC", kind);
      if (!forCopies || (kind != kKindForm100 && kind != kKindForm714)) continue;
      // As the copy carries it (AsTransfer).
      TransferDeclaration e;
      std::string text;
      rs.GetText("CLAVE", text);
      e.key = TrimKey(text);
      e.kind = kind;
      text.clear();
      rs.GetText("MODALIDAD", text);
      e.modality = ModalityChar(text);
      e.block = block;
      e.block.resize(BlockBytesForKind(kind), 0);
      auto& entries = (*forCopies)[kind == kKindForm100 ? 0 : 1];
      if (kind == kKindForm100) {
        bool ok = true;
        e.fiscalSlots = LoadFiscal(e.key, &ok);
        if (e.fiscalSlots.size() > static_cast<std::size_t>(kFiscalSlots)) e.fiscalSlots.resize(kFiscalSlots);
        if (!ok) entries.reset();
      }
      if (entries) entries->push_back(std::move(e));
    }
  return stamps;
}

void DeclarationStore::SetCopyEntries(const std::string& path, std::optional<std::vector<TransferDeclaration>> entries) {
  CopyFile& file = copyFiles_[path];
  file.entries = std::move(entries);
  file.entryStamps.clear();
  if (file.entries)
    for (const TransferDeclaration& e : *file.entries) file.entryStamps.push_back(BlockStamp(e.block));
}

bool DeclarationStore::WriteCopy(const std::string& path) {
  CopyFile& file = copyFiles_[path];
  if (!file.entries) return false;
  std::vector<std::pair<std::uint64_t, std::string>> adds;
  for (std::size_t i = 0; i < file.entries->size(); ++i) adds.emplace_back(file.entryStamps[i], (*file.entries)[i].key);
  {
    // Written to the record first; a copy is still written where the record cannot be.
    db::Transaction t(conn_);
    if (t.Active() && KeepInRecord(path, adds, file.stamps)) t.Commit();
  }
  auto bytes = EncodeTransferFile(*file.entries, /*writeCountWhenEmpty=*/false);
  if (!bytes || !WriteFileAtomically(path, *bytes)) return false;
  file.stamps = file.entryStamps;
  return true;
}

void DeclarationStore::CopiesFollow(std::span<const std::string> keys, const TransferDeclaration* saved) {
  if (copiesFolder_.empty()) return;
  // A caller's transaction may still be taken back: what it changed is read again once it is over.
  if (conn_.InTransaction()) {
    changedInTransaction_.insert(changedInTransaction_.end(), keys.begin(), keys.end());
    return;
  }
  std::vector<std::string> changed(keys.begin(), keys.end());
  changed.insert(changed.end(), changedInTransaction_.begin(), changedInTransaction_.end());
  changedInTransaction_.clear();
  std::error_code ec;
  std::filesystem::create_directories(copiesFolder_, ec);
  // Copies this run has not read yet hold declarations the store lacks: they join it first.
  if (!localCopiesLoaded_) LoadLocalCopies(copiesFolder_);
  // The changed declarations as the store now holds them; one that cannot be read whole leaves the
  // copies as they are.
  std::vector<TransferDeclaration> now;
  for (const std::string& key : changed) {
    if (saved && SameKey(saved->key, key)) {
      now.push_back(*saved);
    } else if (auto e = AsTransfer(key)) {
      now.push_back(std::move(*e));
    } else if (Exists(key)) {
      return;
    }
  }
  for (int kind : {kKindForm100, kKindForm714}) {
    const std::string path = copiesFolder_ + (kind == kKindForm100 ? kLocalCopy100 : kLocalCopy714);
    if (std::find(keepLocal_.begin(), keepLocal_.end(), path) != keepLocal_.end()) continue;
    CopyFile& file = copyFiles_[path];
    if (!file.entries) {
      // Not read whole in this run yet: read once, from the store.
      ExportLocalCopies(copiesFolder_, {}, kind);
      continue;
    }
    // What the copy is rewritten from changes whether or not the file is written: the file's own
    // stamps say what it holds.
    std::vector<TransferDeclaration>& entries = *file.entries;
    bool touched = false;
    for (std::size_t i = entries.size(); i-- > 0;)
      if (std::any_of(changed.begin(), changed.end(), [&](const std::string& k) { return SameKey(entries[i].key, k); })) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        file.entryStamps.erase(file.entryStamps.begin() + static_cast<std::ptrdiff_t>(i));
        touched = true;
      }
    for (TransferDeclaration& e : now)
      if (e.kind == kind) {
        file.entryStamps.push_back(BlockStamp(e.block));
        entries.push_back(std::move(e));
        touched = true;
      }
    if (touched) WriteCopy(path);
  }
}

bool DeclarationStore::ExportLocalCopies(const std::string& folder, const std::function<void()>& between,
                                         int onlyKind) {
  // Copies this run has not read yet hold declarations the store lacks: they join it first.
  if (!localCopiesLoaded_) LoadLocalCopies(folder);
  bool all = true;
  for (int kind : {kKindForm100, kKindForm714}) {
    if (onlyKind && kind != onlyKind) continue;
    const std::string path = folder + (kind == kKindForm100 ? kLocalCopy100 : kLocalCopy714);
    // A copy that could not be read is all that is left of what it held.
    if (std::find(keepLocal_.begin(), keepLocal_.end(), path) != keepLocal_.end()) {
      all = false;
      continue;
    }
    std::vector<std::string> keys;
    {
      CAdoRecordset rs;
      if (rs.Open(kDec, &conn_, Filter::Eq("TIPODEC", std::int64_t{kind}), {}, "CLAVE"))
        for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext()) {
          std::string k;
          rs.GetText("CLAVE", k);
          keys.push_back(k);
        }
    }
    std::vector<TransferDeclaration> entries;
    bool ok = true;
    for (const std::string& k : keys) {
      if (between) between();
      std::vector<TransferDeclaration> one;
      if (!CollectForExport(std::span(&k, 1), one)) {
        ok = false;
        break;
      }
      entries.push_back(std::move(one.front()));
    }
    // A fiscal file that cannot be read ends the export; the file already in place stays.
    if (!ok) return false;
    SetCopyEntries(path, std::move(entries));
    if (!WriteCopy(path)) all = false;
  }
  return all;
}

std::optional<std::string> DeclarationStore::FreeLocalKey(std::string_view key) {
  const std::string base = TrimKey(key);
  std::string k = base;
  std::vector<std::string> seen;
  for (;;) {
    CAdoRecordset rs;
    if (!rs.Open(kDec, &conn_, ByKey(k), {}, "CLAVE")) return k;
    seen.push_back(k);
    k = TrimKey(FirstChars(std::to_string(rs.GetRecordCount()) + " " + k));
    // Cutting to 50 characters can bring the chain back to a key it passed ("1 1 1 ...").
    if (std::any_of(seen.begin(), seen.end(), [&k](const std::string& s) { return SameKey(s, k); })) break;
  }
  // Then the first free "n key", counting: no more can be taken than there are rows.
  const int rows = Count();
  for (int n = 1; n <= rows + 1; ++n) {
    std::string candidate = TrimKey(FirstChars(std::to_string(n) + " " + base));
    if (!Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

namespace {
// "%1", "%2" ... of `text` filled in one pass: what is filled in is never read again.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
    if (text[i] == '%' && n < values.size()) {
      out.append(values.begin()[n]);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Why the local copy at `path` could not be read, as a string id; `error` is what the reader said.
int WhyCopyUnread(const std::string& path, TransferError error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return text::kCopyIsFolder;
  if (!ec && !fs::is_regular_file(status)) return text::kCopyIsNoFile;
  if (error == TransferError::TooLarge) return text::kCopyTooLarge;
  if (::access(path.c_str(), R_OK) != 0 && errno == EACCES) return text::kCopyNotPermitted;
  return text::kCopyReadFailed;
}
}  // namespace

std::string DeclarationStore::KeepLocalCopy(const std::string& path) {
  namespace fs = std::filesystem;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".bak" + (n > 1 ? std::to_string(n) : std::string());
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    break;
  }
  keepLocal_.push_back(path);
  return path;
}

std::optional<int> DeclarationStore::LoadLocalCopies(const std::string& folder,
                                                     const std::function<void(std::string_view)>& progress) {
  localCopiesLoaded_ = true;
  int loaded = 0;
  // Every block the store holds, or its record says a copy may hold: a copy of one of them brings
  // nothing the store lost (an earlier version, one deleted or renamed since, one an earlier load
  // added).
  // The same reading gives what the copies are rewritten from in this run.
  CopyEntries forCopies;
  const std::vector<std::uint64_t> stamps = RowStamps(&forCopies);
  std::unordered_set<std::uint64_t> known(stamps.begin(), stamps.end());
  const db::RecordState record = db::VersionsRecord(conn_);
  const bool recordRead = record == db::RecordState::Ours || record == db::RecordState::Earlier;
  // What was added, named to the user at the end: restored under its own name, or kept beside
  // the store's own row of that name under a new one; and, for each file, what did not fit.
  struct Added {
    std::string key, storedAs;
  };
  std::vector<Added> added;
  struct LeftOut {
    std::vector<std::string> keys;
    std::string keptAt;
  };
  std::vector<LeftOut> leftOut;
  bool unread = false;
  const auto tell = [&] {
    if (!added.empty()) {
      std::string lines;
      for (const Added& a : added) {
        if (!lines.empty()) lines += '\n';
        lines += SameKey(a.key, a.storedAs) ? Filled(platform::Text(text::kLocalCopyRestored), {a.key})
                                            : Filled(platform::Text(text::kLocalCopyBeside), {a.key, a.storedAs});
      }
      messages_.Plain(Filled(platform::Text(text::kLocalCopiesAdded), {folder, lines}), MessageIcon::Information);
    }
    for (const LeftOut& l : leftOut) {
      std::string lines;
      for (const std::string& key : l.keys) {
        if (!lines.empty()) lines += '\n';
        lines += Filled(platform::Text(text::kLocalCopyLeftOut), {key});
      }
      messages_.Plain(Filled(platform::Text(text::kLocalCopiesNoRoom),
                             {folder, std::to_string(kMaxDeclarations), lines, l.keptAt}));
    }
  };
  for (int kind : {kKindForm100, kKindForm714}) {
    const std::string path = folder + (kind == kKindForm100 ? kLocalCopy100 : kLocalCopy714);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      copyFiles_[path].stamps.emplace();
      continue;
    }
    TransferError error = TransferError::None;
    auto bytes = ReadWholeFile(path, &error);
    if (!bytes) {
      // Named with why, and kept as it is; the other copy is still loaded, so that it is not
      // written over with what the store holds before what it held came back.
      const std::string why = platform::Text(WhyCopyUnread(path, error));
      const std::string keptAt = KeepLocalCopy(path);
      if (keptAt != path) copyFiles_[path].stamps.emplace();
      messages_.Plain(Filled(platform::Text(text::kLocalCopyUnreadable), {path, why, keptAt}));
      unread = true;
      continue;
    }
    LocalCopyContents copy = DecodeLocalCopy(*bytes, kind, static_cast<std::size_t>(kMaxDeclarations));
    bytes.reset();
    if (progress && !copy.entries.empty())
      progress(platform::Text(kind == kKindForm100 ? text::kLoadingForm100 : text::kLoadingForm714));
    bool whole = copy.whole;
    db::Transaction t(conn_);
    // The maximum counts the store's rows, whoever added them.
    int rows = Count();
    int here = 0;
    std::vector<Added> fileAdded;
    LeftOut fileLeftOut;
    // What the file holds, for the record: it stays there until this run writes it anew.
    std::vector<std::pair<std::uint64_t, std::string>> held;
    // The entries read whole that the store may keep: none, of a copy not read whole, is a copy
    // nothing of which could be loaded.
    int readWhole = 0;
    for (TransferDeclaration& d : copy.entries) {
      const std::uint64_t stamp = BlockStamp(d.block);
      held.emplace_back(stamp, d.key);
      CheckedName name = CheckName(d.key);
      if (!name.ok()) {
        whole = false;
        continue;
      }
      ++readWhole;
      d.key = name.key;
      if (known.contains(stamp) || (recordRead && RecordHolds(stamp))) continue;
      if (rows >= kMaxDeclarations) {
        fileLeftOut.keys.push_back(d.key);
        continue;
      }
      auto key = FreeLocalKey(d.key);
      if (!key) {
        whole = false;
        continue;
      }
      if (CarriesForm100(d.kind))
        for (const FiscalSlot& s : d.fiscalSlots)
          if (!s.Empty() && !AddFiscal(*key, s)) return std::nullopt;
      if (!AddRow(*key, d.kind, ModalityText(d.modality), d.block)) return std::nullopt;
      known.insert(stamp);
      fileAdded.push_back({d.key, *key});
      ++here;
      ++rows;
    }
    // Read whole, it is all the file holds; one kept aside below holds nothing at its name any more.
    const bool staysAtItsName = whole && fileLeftOut.keys.empty();
    std::optional<std::vector<std::uint64_t>> atItsName;
    if (staysAtItsName) {
      atItsName.emplace();
      for (const auto& h : held) atItsName->push_back(h.first);
    }
    if (!KeepInRecord(path, held, atItsName)) return std::nullopt;
    if (!t.Commit()) return std::nullopt;
    copyFiles_[path].stamps = std::move(atItsName);
    for (const Added& a : fileAdded) {
      auto e = AsTransfer(a.storedAs);
      auto& entries = forCopies[CarriesForm100(e ? e->kind : kKindForm100) ? 0 : 1];
      if (!e) entries.reset();
      else if (entries && (e->kind == kKindForm100 || e->kind == kKindForm714)) entries->push_back(std::move(*e));
    }
    loaded += here;
    added.insert(added.end(), fileAdded.begin(), fileAdded.end());
    // What it holds that the store could not take stays in a file no later copy overwrites.
    if (!staysAtItsName) {
      const std::string keptAt = KeepLocalCopy(path);
      if (keptAt != path) copyFiles_[path].stamps.emplace();
      if (!whole)
        messages_.Coded(readWhole ? msg::kLocalCopyKept : msg::kLocalCopyNoneLoaded, MessageIcon::Warning, keptAt);
      if (!fileLeftOut.keys.empty()) {
        fileLeftOut.keptAt = keptAt;
        leftOut.push_back(std::move(fileLeftOut));
      }
    }
  }
  for (int kind : {kKindForm100, kKindForm714})
    SetCopyEntries(folder + (kind == kKindForm100 ? kLocalCopy100 : kLocalCopy714),
                   std::move(forCopies[kind == kKindForm100 ? 0 : 1]));
  tell();
  if (unread) return std::nullopt;
  return loaded;
}

}  // namespace store
