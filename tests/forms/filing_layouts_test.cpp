// The shipped layout tables: their rows name only pages the writers hold and positions those pages
// have, reserve the places of the sheet list and the seal, and lay out a whole file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "tools/dbsource/dbsource.h"
#include "filing_fixture.h"
#include "forms/filing/filing_writer100.h"
#include "forms/filing/filing_pages.h"
#include "forms/filing/filing_writer714.h"

using filingtest::BoxDef;

namespace {

struct ShippedRow {
  int page, position, length, decimals;
  char kind;
  std::string text, comment;
};

class ShippedLayouts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new dbtest::TempDir;
    std::string error;
    ASSERT_TRUE(db::BuildDatabaseFromSources(QX_SOURCE_DIR "/resources/db/DatLocal", dir_->Path() / "DatLocal.db", &error))
        << error;
  }
  static void TearDownTestSuite() { delete dir_; }
  void SetUp() override { ASSERT_TRUE(local.Open(dir_->Str() + "DatLocal.db", db::OpenMode::ReadOnly)); }

  std::vector<ShippedRow> Rows(const char* table) {
    std::vector<ShippedRow> rows;
    db::CAdoRecordset rs;
    EXPECT_TRUE(rs.Open(table, &local, {}, "[idinternet] ASC"));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) {
      ShippedRow r{};
      std::string page, number, kind;
      rs.GetText("INDICEFICH", page);
      rs.GetText("INDNUMERO", number);
      rs.GetText("fminternet", kind);
      rs.GetInt("longitud", r.length);
      rs.GetInt("decimales", r.decimals);
      rs.GetText("caracter", r.text);
      rs.GetText("comentario", r.comment);
      EXPECT_EQ(page.size(), 4u) << page;
      r.page = std::stoi(page);
      r.position = std::stoi(number);
      r.kind = kind.empty() ? ' ' : kind[0];
      rows.push_back(r);
    }
    return rows;
  }

  // Boxes for every position the layout names, each on a slot of its own; amounts where the
  // layout reads amounts, marks where it reads marks.
  void DefinePages(const std::vector<ShippedRow>& rows, filingtest::PageSet& pages, std::size_t& next) {
    std::map<int, std::set<int>> seen;
    for (const ShippedRow& r : rows) {
      if (r.position <= 0 || !seen[r.page].insert(r.position).second) continue;
      const std::string spec = r.kind == 'D' ? "R13.2" : r.kind == 'B' || r.kind == 'K' ? "B1" : "S60";
      pages.defs[r.page].push_back({r.position, spec, static_cast<int>(next)});
      next += 64;
    }
  }

  static dbtest::TempDir* dir_;
  db::CAdoConnection local;
};
dbtest::TempDir* ShippedLayouts::dir_ = nullptr;

void CheckStructure(const std::vector<ShippedRow>& rows, const std::set<int>& pages, int firstPage) {
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().page, firstPage);
  int sheetList = 0, seal = 0;
  std::set<std::string> comments;
  for (const ShippedRow& r : rows) {
    EXPECT_TRUE(pages.count(r.page)) << r.page;
    EXPECT_NE(std::string("CRJDSEBKV ").find(r.kind), std::string::npos) << r.kind;
    if (r.position == forms::kSheetListPosition) {
      ++sheetList;
      EXPECT_EQ(r.page, firstPage);
    }
    if (r.position == forms::kSealPosition) {
      ++seal;
      EXPECT_EQ(r.page, firstPage);
      EXPECT_EQ(r.length, 13);
    }
    if (r.kind == 'J') {
      EXPECT_TRUE(comments.count(r.comment)) << "repeat without its label: " << r.comment;
    }
    if (r.kind == 'D' || r.kind == 'S' || r.kind == 'E') {
      EXPECT_GT(r.length, 0);
    }
    comments.insert(r.comment);
  }
  EXPECT_EQ(sheetList, 1);
  EXPECT_EQ(seal, 1);
}

TEST_F(ShippedLayouts, Form714RowsCoverEveryDataBoxOnce) {
  const std::vector<ShippedRow> rows = Rows("internet_patrimonio");
  CheckStructure(rows, {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311}, 301);
  // Positions per page; the section pages 302-308 lay out every box from 4 to the three foot boxes.
  const std::map<int, int> boxes{{301, 51}, {302, 200}, {303, 187}, {304, 112}, {305, 95}, {306, 81},
                                 {307, 106}, {308, 80},  {309, 34},  {310, 30},  {311, 34}};
  std::map<int, std::multiset<int>> used;
  for (const ShippedRow& r : rows)
    if (r.position > 0) {
      EXPECT_LE(r.position, boxes.at(r.page)) << r.page;
      used[r.page].insert(r.position);
    }
  for (int page = 302; page <= 308; ++page)
    for (int p = 4; p <= boxes.at(page) - 3; ++p) EXPECT_EQ(used[page].count(p), 1u) << page << " position " << p;
}

TEST_F(ShippedLayouts, Form100RowsAreConsistent) {
  const std::vector<ShippedRow> rows = Rows("internet");
  std::set<int> held{290};
  for (int p = 201; p <= 217; ++p) held.insert(p);
  CheckStructure(rows, held, 201);
  // The barcode text ends where the signature section begins.
  bool signature = false;
  for (const ShippedRow& r : rows) signature = signature || (r.kind == 'C' && r.text.rfind("<FIRMA", 0) == 0);
  EXPECT_TRUE(signature);
}

TEST_F(ShippedLayouts, Form714WholeFileWithEveryPageInUse) {
  std::vector<std::uint8_t> block(f714::kBlockSize + 64 * 1200, 0);
  filingtest::PageSet pages(block);
  std::size_t next = f714::kBlockSize;
  DefinePages(Rows("internet_patrimonio"), pages, next);
  for (int page = 302; page <= 308; ++page)  // one amount on each section page
    for (const BoxDef& d : pages.defs[page])
      if (d.spec == "R13.2") {
        blocks::F64{static_cast<std::size_t>(d.offset)}.set(block.data(), 1.0);
        break;
      }
  MessageRecorder messages;
  forms::FilingContext c;
  c.local = &local;
  c.messages = &messages;
  c.block = block;
  c.pages = pages.Factory();
  dbtest::TempDir out;
  std::string path = out.Str() + "X.714";
  forms::CFilingFileWriter714 writer(std::move(c));
  EXPECT_EQ(writer.GetFilter(), "");
  ASSERT_TRUE(writer.Generate(path, forms::kFilingCreate));
  EXPECT_EQ(writer.SheetList(), "001002003004005006007008009010011FIN");
  const std::string file = filingtest::ReadFile(path);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every record ends with CR LF";
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 13u);  // the header, eleven pages, the end
  EXPECT_EQ(lines[0].rfind("<T7142003", 0), 0u);
  EXPECT_NE(lines[0].find("001002003004005006007008009010011FIN"), std::string::npos);
  for (int page = 301; page <= 311; ++page)
    EXPECT_EQ(lines[static_cast<std::size_t>(page - 300)].rfind("<P" + std::to_string(page), 0), 0u) << page;
  EXPECT_EQ(lines[12], "</T714>");
}

}  // namespace

namespace {

// The program's pages: the shipped box definitions and binding tables of page 301, the shipped
// layout; pages not yet defined are reported once each and lay out as blanks.
TEST(FilingProgramPages, Form714IdentificationFromTheShippedDefinitions) {
  db::CAdoConnection local;
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  std::vector<std::uint8_t> block(f714::kBlockSize, 0);
  const auto put = [&](std::size_t offset, std::string_view text) {
    std::memcpy(block.data() + f714::Personal.offset + offset, text.data(), text.size());
  };
  put(86, "12345678Z");
  put(96, "GARCIA");
  put(230, "MADRID");
  std::vector<int> reported;
  forms::BoxTables tables{&local, 'e', [&](int id, bool) { reported.push_back(id); }};
  MessageRecorder messages;
  forms::FilingContext c;
  c.local = &local;
  c.messages = &messages;
  c.block = block;
  c.pages = forms::BindingTableFilingPages(tables, block);
  forms::CFilingFileWriter714 writer(std::move(c));
  std::string text;
  ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
  const std::string page301 = text.substr(text.find("<P301"));
  EXPECT_EQ(page301.substr(0, 5 + 1 + 3 + 1 + 9 + 15), "<P301" "0" "   " "0" "12345678Z" "GARCIA         ");
  EXPECT_NE(page301.find("MADRID              28"), std::string::npos);
  EXPECT_EQ(text.substr(36, 11), "E0" "12345678Z");
  for (int id : reported) EXPECT_EQ(id, forms::kStrCannotInitPage);
}

}  // namespace

namespace {

// The shipped layouts against the shipped box definitions: every field row reads a box that its
// page has, by the kind that box's value needs (an amount as an amount, a date or a code as text,
// a mark as a mark); every data box of a filed page is filed once.
TEST(FilingProgramPages, LayoutRowsReadEveryDataBoxByItsKind) {
  db::CAdoConnection local;
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  struct Box {
    char type;
    int paint;
    std::string id;
  };
  std::map<int, std::map<int, Box>> boxes;
  {
    db::CAdoRecordset rs;
    ASSERT_TRUE(rs.Open("ControlX", &local, {}, ""));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) {
      std::string page, number, spec, id;
      std::int32_t paint = 0;
      rs.GetText("IndiceFich", page);
      rs.GetText("IndNumero", number);
      rs.GetText("StrValidac", spec);
      rs.GetText("Identifica", id);
      rs.GetInt("PintarEn", paint);
      boxes[std::stoi(page)][std::stoi(number)] = {spec.empty() ? ' ' : spec[0], paint, id};
    }
  }
  const auto fits = [](char kind, char type) {
    const std::string_view amounts = "FRM", integers = "CI";
    switch (kind) {
      case 'D': return amounts.find(type) != std::string_view::npos;
      case 'B': return type == 'B';
      case 'K': return type == 'T' || type == 'B';
      case 'E': return integers.find(type) != std::string_view::npos || std::string_view("FRMBT").find(type) == std::string_view::npos;
      case 'S':
      case 'V': return std::string_view("FRMBTCIZ").find(type) == std::string_view::npos;
      default: return true;  // special fields name their own values
    }
  };
  for (const char* table : {"internet", "internet_patrimonio"}) {
    std::map<int, std::map<int, int>> filed;
    db::CAdoRecordset rs;
    ASSERT_TRUE(rs.Open(table, &local, {}, "[idinternet] ASC"));
    for (; rs.IsNotAtEnd(); rs.MoveNext()) {
      std::string page, number, kind;
      rs.GetText("INDICEFICH", page);
      rs.GetText("INDNUMERO", number);
      rs.GetText("fminternet", kind);
      const int code = std::stoi(page), position = std::stoi(number);
      if (position <= 0 || code == 204) continue;
      ASSERT_TRUE(boxes.count(code)) << table << ": page " << code << " has no boxes";
      const auto box = boxes[code].find(position);
      ASSERT_NE(box, boxes[code].end()) << table << ": page " << code << " has no box " << position;
      EXPECT_TRUE(fits(kind.empty() ? ' ' : kind[0], box->second.type))
          << table << ": page " << code << " box " << position << " of type " << box->second.type << " read as " << kind;
      ++filed[code][position];
    }
    for (const auto& [code, positions] : filed) {
      if (code == 201 || code == 301) continue;  // the header reads some of their boxes again
      for (const auto& [position, box] : boxes[code]) {
        // The identity at the head of a sheet is the header's; page 205's registry numbers are
        // filed split into number and year.
        const int first714 = code == 311 ? 15 : code >= 309 ? 3 : 4;
        const bool head = code > 300 ? position < first714 : box.id == "ZDNID" || box.id == "ZAPEND";
        const bool split = code == 205 && (position == 55 || position == 115);
        const bool data = box.paint == 0 && box.type != 'Z' && !head && !split;
        const auto it = positions.find(position);
        EXPECT_EQ(it == positions.end() ? 0 : it->second, data ? 1 : 0) << table << ": page " << code << " box " << position;
      }
    }
  }
}

}  // namespace

namespace {

// A writer that looks at every field row of the shipped layout as it is laid out: a row with a
// box position must find that box on its page; a row of no kind must have its value filled by
// the writer (a probe value put in its place must not come back); the church and social-purposes
// choice reads check-mark boxes. Every page is laid out, in use or not.
template <class Writer>
class LayoutProbe : public Writer {
 public:
  using Writer::Writer;
  std::vector<std::string> faults;
  std::set<std::string> probed;
  const std::set<std::tuple<int, int, std::string>>* noKindRows = nullptr;  // page, number, name of rows of no kind

 protected:
  void GetSpecialFieldValue(int p, int page, int rowOffset, std::string& value, int& length,
                            const std::string& name) override {
    const std::string where = std::to_string(page) + " " + std::to_string(p) + " " + name;
    const CBoxField* box = p > 0 ? this->CurrentBox(p) : nullptr;
    if (p > 0 && !box) faults.push_back(where + ": no such box on the page");
    if ((name.find("Z61") != std::string::npos || name.find("Z71") != std::string::npos) &&
        !(box && box->TypeLetter() == 'B'))
      faults.push_back(where + ": the assignment choice reads no check-mark box");
    const bool noKind = noKindRows && noKindRows->count({page, p, name});
    if (!noKind || p == forms::kSheetListPosition || p == forms::kSealPosition) {
      Writer::GetSpecialFieldValue(p, page, rowOffset, value, length, name);
      return;
    }
    const std::string probe(value.size(), '\x7f');
    value = probe;
    Writer::GetSpecialFieldValue(p, page, rowOffset, value, length, name);
    if (value.size() == probe.size() && value.find('\x7f') != std::string::npos)
      faults.push_back(where + ": a row of no kind that the writer does not fill");
    probed.insert(where);
  }
};

std::set<std::tuple<int, int, std::string>> NoKindRows(db::CAdoConnection& local, const char* table) {
  std::set<std::tuple<int, int, std::string>> rows;
  db::CAdoRecordset rs;
  EXPECT_TRUE(rs.Open(table, &local, {}, "[idinternet] ASC"));
  for (; rs.IsNotAtEnd(); rs.MoveNext()) {
    std::string page, number, kind, name;
    rs.GetText("INDICEFICH", page);
    rs.GetText("INDNUMERO", number);
    rs.GetText("fminternet", kind);
    rs.GetText("comentario", name);
    if (kind.empty() || std::string("CRJDSEBKV").find(kind[0]) == std::string::npos)
      rows.insert({std::stoi(page), std::stoi(number), name});
  }
  return rows;
}

TEST(FilingProgramPages, EveryLayoutRowNamesABoxOrAFieldTheWriterFills) {
  db::CAdoConnection local;
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  forms::BoxTables tables{&local, 'e', [](int, bool) {}};
  MessageRecorder messages;
  const auto context = [&](std::span<std::uint8_t> block) {
    forms::FilingContext c;
    c.local = &local;
    c.messages = &messages;
    c.block = block;
    c.pages = forms::BindingTableFilingPages(tables, block);
    return c;
  };
  {
    std::vector<std::uint8_t> block(f100::kBlockSize, 0);
    const auto noKind = NoKindRows(local, "internet");
    LayoutProbe<forms::CFilingFileWriter100> writer(2, context(block));
    writer.SetFilter({});  // every page, in use or not
    writer.noKindRows = &noKind;
    std::string text;
    ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
    EXPECT_TRUE(writer.faults.empty()) << ::testing::PrintToString(writer.faults);
    EXPECT_GT(writer.probed.size(), 20u);
    EXPECT_TRUE(writer.probed.count("201 163 Z61") && writer.probed.count("201 164 Z71"));
  }
  {
    std::vector<std::uint8_t> block(f714::kBlockSize, 0);
    const auto noKind = NoKindRows(local, "internet_patrimonio");
    LayoutProbe<forms::CFilingFileWriter714> writer(context(block));
    writer.SetFilter({});
    writer.noKindRows = &noKind;
    std::string text;
    ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
    EXPECT_TRUE(writer.faults.empty()) << ::testing::PrintToString(writer.faults);
    EXPECT_FALSE(writer.probed.empty());
  }
}

}  // namespace

namespace {

// A print marks its record at place 35 (the filing file leaves it blank): in both shipped
// layouts that place is a field of its own, so the mark overwrites no datum of the record.
TEST_F(ShippedLayouts, ThePrintMarkHasAPlaceOfItsOwn) {
  for (const char* table : {"internet", "internet_patrimonio"}) {
    std::size_t place = 0;
    bool found = false;
    for (const ShippedRow& r : Rows(table)) {
      if (r.position == forms::kPrintMarkPosition) {
        found = true;
        EXPECT_EQ(place, forms::kPrintMarkPlace) << table;
        EXPECT_EQ(r.length, 1) << table;
        break;
      }
      ASSERT_NE(r.kind, 'B') << table << ": a mark of varying width before the print mark";
      ASSERT_NE(r.kind, 'V') << table;
      place += static_cast<std::size_t>(r.kind == 'D' ? r.length + r.decimals : r.kind == 'R' ? 2 : r.length);
    }
    EXPECT_TRUE(found) << table;
  }
}

}  // namespace

namespace {

// Every layout row that reads a box names it by its identifier (column Identifica), and the box
// at the row's page and position is that box. The boxes the rows read are given values each
// unlike its neighbours' (a province name beside the province boxes); every field both writers
// lay out must then be what the box its row names gives, formatted by the row, so that a row
// pointing at a neighbour box files the neighbour's value and fails here.
struct NamedLayoutRow {
  char kind = ' ';
  int length = 0, decimals = 0;
  std::string text, box;
};
using NamedRowKey = std::tuple<int, int, std::string>;  // page, INDNUMERO, comentario

// What a special field makes of the box it names.
enum class SpecialReads { Formatted, ProvinceCode, Mark, Receipt, RegistryNumber, RegistryYear, NotTheBox };
struct SpecialMeaning {
  const char* name;
  const char* box;
  SpecialReads reads;
};
constexpr SpecialMeaning kSpecialMeanings[] = {
    {"ZPROV", "PROVINCIA", SpecialReads::ProvinceCode},     {"PROV", "PROVINCIA", SpecialReads::ProvinceCode},
    {"Z61", "IGLESIA", SpecialReads::Mark},                 {"Z71", "FINESOC", SpecialReads::Mark},
    {"REFERENCIA", "REFERENCIA", SpecialReads::Formatted},  {"REF", "REFERENCIA", SpecialReads::Formatted},
    {"JUSTIFI", "JUSTIFICAN", SpecialReads::Receipt},       {"NUMREG1", "E5J50R1", SpecialReads::RegistryNumber},
    {"ANOREG1", "E5J50R1", SpecialReads::RegistryYear},     {"NUMREG2", "E5J50R2", SpecialReads::RegistryNumber},
    {"ANOREG2", "E5J50R2", SpecialReads::RegistryYear},
    // The member's result, which the page shows in that box: the summary's, not the box's.
    {"RESULTADO", "INGOTRO", SpecialReads::NotTheBox},
};
const SpecialMeaning* MeaningOf(const std::string& name) {
  for (const SpecialMeaning& m : kSpecialMeanings)
    if (name == m.name) return &m;
  return nullptr;
}

template <class Writer>
class NamedBoxProbe : public Writer {
 public:
  using Writer::Writer;
  std::map<NamedRowKey, NamedLayoutRow> rows;
  std::map<int, std::set<int>> read;  // page: the positions its rows read
  db::CAdoConnection* local = nullptr;
  std::vector<std::string> faults;
  int compared = 0;

 protected:
  bool SelectPage(int code) override {
    const bool inUse = Writer::SelectPage(code);
    if (this->current_ && code != filled_) Fill(code);
    filled_ = code;
    return inUse;
  }
  bool ContinueRepeat(const std::string& label, int counter, int count) override {
    const bool more = Writer::ContinueRepeat(label, counter, count);
    if (more && this->current_) Fill(filled_);  // the next sheet's rows
    return more;
  }
  void GetSpecialFieldValue(int p, int page, int rowOffset, std::string& value, int& length,
                            const std::string& name) override {
    Writer::GetSpecialFieldValue(p, page, rowOffset, value, length, name);
    const std::string where = std::to_string(page) + " " + std::to_string(p) + " " + name;
    const auto it = rows.find({page, p, name});
    if (it == rows.end()) return faults.push_back(where + ": no such row");
    const NamedLayoutRow& row = it->second;
    const SpecialMeaning* meaning = MeaningOf(name);
    if (meaning && row.box != meaning->box) faults.push_back(where + ": names " + row.box + ", not " + meaning->box);
    if (row.box.empty()) {
      if (p > 0) faults.push_back(where + ": reads a box it does not name");
      return;
    }
    const CBoxField* box = Named(row.box);
    if (!box) return faults.push_back(where + ": its page has no box " + row.box);
    if (p > 0 && box->IndNumero != p) {
      const CBoxField* at = this->CurrentBox(p);
      faults.push_back(where + ": names " + row.box + ", reads " + (at ? at->Identifica : std::string("nothing")));
    }
    const std::optional<std::string> expected = Expected(row, meaning ? meaning->reads : SpecialReads::Formatted, *box);
    if (!expected) return;
    std::string filed = value;
    if (row.kind == 'V' && !filed.empty() && filed.back() == '\n') filed.pop_back();  // a signature line
    if (meaning && (name == "REFERENCIA" || name == "REF") && filed.size() > 20 && expected->size() > 20)
      filed[20] = (*expected)[20];  // the system letter
    ++compared;
    if (filed != *expected)
      faults.push_back(where + ": filed \"" + value + "\", " + row.box + " gives \"" + *expected + "\"");
  }

 private:
  const CBoxField* Named(const std::string& id) const {
    for (int i = 0; i < this->current_->BoxCount(); ++i)
      if (const CBoxField* b = this->current_->BoxAt(i); b && b->Identifica == id) return b;
    return nullptr;
  }

  static bool PostalCode(const CBoxField* box) {
    for (const char* id : {"CODPOSTAL", "CPCONY", "CPREP", "CPOSTAL"})
      if (box->Identifica == id) return true;
    return false;
  }
  static void Put(CBoxField* box, const void* bytes, std::size_t size) {
    // The test's block and the lists' working copies: bytes this test owns, as far as they go.
    std::memcpy(const_cast<std::uint8_t*>(box->Bound()), bytes, std::min(size, box->field.Bytes().size()));
  }
  static void PutText(CBoxField* box, const std::string& text) {
    std::string bytes(static_cast<std::size_t>(box->width), '\0');
    text.copy(bytes.data(), std::min(text.size(), bytes.size()));
    Put(box, bytes.data(), bytes.size());
  }

  // Each box a row reads gets a value of its own: its position (in digits for texts, a mark on
  // odd positions, a member code by position); the province boxes a province name, and their
  // neighbours other ones.
  void Fill(int page) {
    for (int p : read[page]) {
      CBoxField* box = this->CurrentBox(p);
      if (!box || !box->Bound()) continue;
      switch (box->TypeLetter()) {
        case 'F':
        case 'R':
        case 'M': {
          double v = p % 89 + 1.25;
          while ((v + 0.01) / std::pow(10.0, box->width) > 1.0) v /= 10;
          Put(box, &v, sizeof v);
          break;
        }
        case 'C':
        case 'I': {
          const std::int32_t v = p;
          Put(box, &v, sizeof v);
          break;
        }
        case 'B': {
          const std::uint8_t v = p % 2;
          Put(box, &v, 1);
          break;
        }
        case 'T': {
          const std::uint8_t v = static_cast<std::uint8_t>(p % 5 + 1);
          Put(box, &v, 1);
          break;
        }
        case 'Z': break;
        default: {
          // A postal-code box files only a postal code: one of Girona, which the province boxes
          // beside them name, ending in its position.
          if (PostalCode(box)) {
            PutText(box, std::to_string(17000 + p % 1000));
            break;
          }
          const std::string digits = std::to_string(p);
          const auto w = static_cast<std::size_t>(std::max(box->width, 0));
          PutText(box, digits.size() > w ? digits.substr(digits.size() - w) : digits);
        }
      }
    }
    for (const auto& [key, row] : rows) {
      const SpecialMeaning* m = MeaningOf(std::get<2>(key));
      if (std::get<0>(key) != page || !m || m->reads != SpecialReads::ProvinceCode) continue;
      const CBoxField* named = Named(row.box);
      if (!named) continue;
      const std::pair<int, const char*> provinces[] = {
          {named->IndNumero, "GERONA"}, {named->IndNumero - 1, "BARCELONA"}, {named->IndNumero + 1, "SEVILLA"}};
      for (const auto& [p, province] : provinces)
        if (CBoxField* box = this->CurrentBox(p);
            box && box->Bound() && !PostalCode(box) && std::string("FRMBTCIZ").find(box->TypeLetter()) == std::string::npos)
          PutText(box, province);
    }
  }

  std::optional<std::string> Expected(const NamedLayoutRow& row, SpecialReads reads, const CBoxField& box) {
    const std::string text = this->BoundText(&box);
    const std::uint8_t first = box.Bound() ? box.Bound()[0] : 0;
    switch (reads) {
      case SpecialReads::NotTheBox: return std::nullopt;
      case SpecialReads::ProvinceCode: {
        // The codes of the names typed above (Girona by its older name); any other text is no
        // province the tax office could read.
        static const std::map<std::string, std::string> kCodes = {{"GERONA", "17"}, {"BARCELONA", "08"}, {"SEVILLA", "41"}};
        const auto code = kCodes.find(text.substr(0, text.find('\0')));
        return code != kCodes.end() ? code->second : "the code of a province, not of \"" + text + "\"";
      }
      case SpecialReads::Mark: return std::string(first == 1 || first == 'X' ? "X" : " ");
      case SpecialReads::Receipt: {
        std::string receipt(13, ' ');
        text.copy(receipt.data(), std::min<std::size_t>(12, text.size()));
        if (!text.empty()) receipt[12] = text.back();
        return receipt;
      }
      case SpecialReads::RegistryNumber:
      case SpecialReads::RegistryYear: {
        const std::size_t slash = text.find('/');
        std::string part = reads == SpecialReads::RegistryNumber ? text.substr(0, slash)
                           : slash == std::string::npos          ? std::string("0000")
                                                                 : text.substr(slash + 1);
        part.erase(std::remove(part.begin(), part.end(), ','), part.end());
        return std::string(part.size() < 4 ? 4 - part.size() : 0, '0') + part;
      }
      case SpecialReads::Formatted: break;
    }
    switch (row.kind) {
      case 'D':
        return forms::FormatLayoutAmount(box.Bound() ? blocks::F64{0}.get(box.Bound()) : 0.0, row.length, row.decimals,
                                         row.text == "0");
      case 'S': return forms::FormatLayoutText(text, row.length, row.decimals, row.text);
      case 'E': return forms::FormatLayoutDigits(this->DigitsText(&box), row.length, row.decimals, row.text);
      case 'K': return std::string(1, static_cast<char>('0' + first % 10));
      case 'V': return text;
      case 'B': {
        // A group of alternatives fills one place: the first marked one's mark, else the blank
        // of the group's last row.
        const bool marked = first != 0;
        const bool last = row.text.empty() || row.text.size() >= 3;
        const char mark = row.text.empty() ? 'X' : row.text[0], blank = row.text.size() >= 3 ? row.text[2] : ' ';
        std::string out;
        if (marked && !markGroup_) out.assign(1, mark);
        if (!marked && last && !markGroup_) out.assign(1, blank);
        markGroup_ = last ? false : markGroup_ || marked;
        return out;
      }
      default: return std::nullopt;
    }
  }

  int filled_ = 0;
  bool markGroup_ = false;
};

template <class Writer>
void ReadNamedRows(NamedBoxProbe<Writer>& probe, db::CAdoConnection& local, const char* table) {
  db::CAdoRecordset rs;
  ASSERT_TRUE(rs.Open(table, &local, {}, "[idinternet] ASC"));
  for (; rs.IsNotAtEnd(); rs.MoveNext()) {
    std::string page, number, kind, name;
    NamedLayoutRow r;
    rs.GetText("INDICEFICH", page);
    rs.GetText("INDNUMERO", number);
    rs.GetText("fminternet", kind);
    rs.GetInt("longitud", r.length);
    rs.GetInt("decimales", r.decimals);
    rs.GetText("caracter", r.text);
    rs.GetText("comentario", name);
    rs.GetText("Identifica", r.box);
    r.kind = kind.empty() ? ' ' : kind[0];
    if (r.kind == 'C' || r.kind == 'R' || r.kind == 'J') continue;
    const NamedRowKey key{std::stoi(page), std::stoi(number), name};
    const auto [it, added] = probe.rows.emplace(key, r);
    EXPECT_TRUE(added || (it->second.box == r.box && it->second.kind == r.kind && it->second.length == r.length))
        << table << ": two rows read position " << number << " of page " << page << " differently, naming "
        << it->second.box << " and " << r.box;
    if (std::get<1>(key) > 0) probe.read[std::get<0>(key)].insert(std::get<1>(key));
  }
}

TEST(FilingProgramPages, EveryFieldIsTheBoxItsRowNames) {
  db::CAdoConnection local;
  ASSERT_TRUE(local.Open(QX_BINARY_DIR "/resources/DatLocal.db", db::OpenMode::ReadOnly));
  forms::BoxTables tables{&local, 'e', [](int, bool) {}};
  MessageRecorder messages;
  const auto context = [&](std::span<std::uint8_t> block) {
    forms::FilingContext c;
    c.local = &local;
    c.messages = &messages;
    c.block = block;
    c.pages = forms::BindingTableFilingPages(tables, block);
    return c;
  };
  const auto run = [&](auto& writer, const char* table) {
    SCOPED_TRACE(table);
    writer.local = &local;
    ReadNamedRows(writer, local, table);
    writer.SetFilter({});  // every page, in use or not
    std::string text;
    ASSERT_TRUE(writer.Generate(text, forms::kFilingTextOnly));
    EXPECT_TRUE(writer.faults.empty()) << ::testing::PrintToString(writer.faults);
    EXPECT_GT(writer.compared, 100);
  };
  std::vector<std::uint8_t> block100(f100::kBlockSize, 0);
  NamedBoxProbe<forms::CFilingFileWriter100> writer100(2, context(block100));
  run(writer100, "internet");
  std::vector<std::uint8_t> block714(f714::kBlockSize, 0);
  NamedBoxProbe<forms::CFilingFileWriter714> writer714(context(block714));
  run(writer714, "internet_patrimonio");
}

}  // namespace
