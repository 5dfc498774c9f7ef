// The page generator: page descriptions to page-table and box-definition rows and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <compare>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "app/menu_texts.h"
#include "forms/view/wmf.h"
#include "platform/cp1252.h"
#include "tools/pagebuild/page_source.h"

namespace {

constexpr const char* kSmallPage = R"(# a small page
page PAT012 312 3
title
  e: Página de prueba
  c: Pàgina de prova
  g: Páxina de proba
section 20 60 964 20
  e: DATOS
  c: DADES
  g: DATOS
rule 20 90 984 90 w=1.5
box 1 NIF S9 40 120 200 140 help=7 ro
  e: NIF | Número de identificación fiscal
  c: NIF | Número d'identificació fiscal
  g: NIF | Número de identificación fiscal
  v: NIF | Número d'identificació fiscal (v)
box 2 MARCA B1 40 160 52 172 cap=right paint=1 neg zero lookup=PAISES base=MODULO dialog=IDD_X fid=12 label=7
  *: Marca
table 3 2 top=200 pitch=16 head=20
col DES#NIF S9 40 140
  e: NIF
  c: NIF | NIF del titular
  g: NIF
col - R12.2 140 300 filing=D12.2
  *: Importe | Importe de la fila
end
)";

pages::Page Parse(const std::string& text, std::string* error = nullptr) {
  pages::Page p;
  std::string e;
  EXPECT_TRUE(pages::ParsePage(text, "PAT012.page", p, &e)) << e;
  if (error) *error = e;
  return p;
}

std::string Table(const std::vector<pages::TableFile>& tables, const std::string& name) {
  for (const auto& t : tables)
    if (t.table == name) return t.text;
  ADD_FAILURE() << "no table " << name;
  return {};
}

}  // namespace

TEST(PageGenerator, RowsOfBothTablesInTheirFourLanguages) {
  pages::Page p = Parse(kSmallPage);
  ASSERT_EQ(p.boxes.size(), 6u);
  auto tables = pages::PageTables({p});
  ASSERT_EQ(tables.size(), 10u);
  EXPECT_EQ(Table(tables, "Paginasx"), "INDICEFICH\tTipoDec\tFicheroWMF\tNumCuadros\n 312\t3\tpaginasx/PAT012.wmf\t6\n");
  EXPECT_EQ(Table(tables, "Paginasg"), "INDICEFICH\tTituloPagi\n 312\tPáxina de proba\n");
  // Valenciano takes the Catalán text where it has none of its own.
  EXPECT_EQ(Table(tables, "Paginasv"), "INDICEFICH\tTituloPagi\n 312\tPàgina de prova\n");
  EXPECT_EQ(Table(tables, "ControlX"),
            "IndiceFich\tIndNumero\tfminternet\tIdinternet\tCoor_1\tCoor_2\tCoor_3\tCoor_4\tNumeroDeCo\tSoloLectur\t"
            "PintarEn\tIdentifica\tStrValidac\tFicheroTab\tBase\tNombreVent\tAdmitNega\tPintacero\n"
            " 312\t1\tS9\t0\t40\t120\t200\t140\t7\t1\t0\tNIF\tS9\t\t\t\t0\t0\n"
            " 312\t2\tB1\t12\t40\t160\t52\t172\t0\t0\t1\tMARCA\tB1\tPAISES\tMODULO\tIDD_X\t1\t1\n"
            " 312\t3\tS9\t0\t40\t200\t140\t216\t0\t0\t0\tDES1NIF\tS9\t\t\t\t0\t0\n"
            " 312\t4\tD12.2\t0\t140\t200\t300\t216\t0\t0\t0\t\tR12.2\t\t\t\t0\t0\n"
            " 312\t5\tS9\t0\t40\t216\t140\t232\t0\t0\t0\tDES2NIF\tS9\t\t\t\t0\t0\n"
            " 312\t6\tD12.2\t0\t140\t216\t300\t232\t0\t0\t0\t\tR12.2\t\t\t\t0\t0\n");
  EXPECT_EQ(Table(tables, "Controle"),
            "IndiceFich\tIndNumero\tTituloVent\tTEXTODIBUJ\n"
            " 312\t1\tNIF\tNúmero de identificación fiscal\n"
            " 312\t2\tMarca\tMarca\n"
            " 312\t3\tNIF\tNIF\n"
            " 312\t4\tImporte\tImporte de la fila\n"
            " 312\t5\tNIF\tNIF\n"
            " 312\t6\tImporte\tImporte de la fila\n");
  EXPECT_NE(Table(tables, "Controlv").find("\tNúmero d'identificació fiscal (v)\n"), std::string::npos);
  // A column without texts of its own in Valenciano takes the Catalán caption and prompt, and draws
  // the caption as its heading.
  EXPECT_NE(Table(tables, "Controlv").find(" 312\t5\tNIF\tNIF del titular\n"), std::string::npos);
  EXPECT_EQ(p.tables[0].columns[0].box.caption[3], "NIF");
  EXPECT_EQ(pages::PicturePath("ORD001", 'c'), "paginasc/ORD001.wmf");
}

TEST(PageGenerator, PictureHasTheByteExactPlaceableHeader) {
  pages::Page p = Parse(kSmallPage);
  std::vector<std::uint8_t> bytes = pages::DrawPage(p, 0);
  // Key, handle 0, bounding box 0, 0, 790, 1100 at 254 units per inch (so 790 x 1100 tenths of a
  // millimetre, the page extent), reserved 0, and the XOR of the ten words before the checksum.
  const std::vector<std::uint8_t> header = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16,
                                            0x03, 0x4C, 0x04, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB5, 0x50};
  ASSERT_GT(bytes.size(), 40u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 22), header);
  EXPECT_EQ(wmf::PlaceableChecksum({bytes.data(), 22}), 0x50B5);
  // The metafile header: on disk, 9 words, its size in words the rest of the file.
  EXPECT_EQ(blocks::U16{22}.get(bytes.data()), 2);
  EXPECT_EQ(blocks::U16{24}.get(bytes.data()), 9);
  EXPECT_EQ(blocks::U32{28}.get(bytes.data()) * 2, bytes.size() - 22);

  wmf::ReadError error;
  auto picture = wmf::Decode(bytes, &error);
  ASSERT_TRUE(picture) << wmf::ReadErrorName(error);
  EXPECT_EQ(wmf::PictureSize(*picture), (wmf::Size{790, 1100}));
  ASSERT_FALSE(picture->ops.empty());
  EXPECT_EQ(picture->ops[0].fn, wmf::Fn::SetWindowOrg);
  EXPECT_EQ(picture->ops[1].fn, wmf::Fn::SetWindowExt);
  EXPECT_EQ(picture->ops[1].points[0], (wmf::Point{10040, 13980}));
  // The texts of the language drawn, in cp1252.
  bool title = false;
  for (const auto& op : picture->ops) title |= op.fn == wmf::Fn::TextOut && op.text == "DATOS";
  EXPECT_TRUE(title);
  EXPECT_EQ(pages::DrawPage(p, 0), bytes);  // the same source gives the same bytes
  EXPECT_NE(pages::DrawPage(p, 1), bytes);
}

TEST(PageGenerator, RefusesFaultySources) {
  struct Case {
    const char* change;  // replaces the first box line
    const char* message;
  };
  const std::string boxLine = "box 1 NIF S9 40 120 200 140 help=7 ro";
  for (const Case& c : {Case{"box 4 NIF S9 40 120 200 140", "positions"},
                        Case{"box 1 NIF S9 40 160 60 172", "overlap"},
                        Case{"box 1 NIF X9 40 120 200 140", "format spec"},
                        Case{"box 1 NIFTOOLONGNAME S9 40 120 200 140", "longer than its column"},
                        Case{"box 1 NIF S9 40 120 1200 140", "outside the page"},
                        Case{"box 1 NIF S9 40 120 200 140 colour=red", "unknown attribute"}}) {
    std::string text = kSmallPage;
    text.replace(text.find(boxLine), boxLine.size(), c.change);
    pages::Page p;
    std::string error;
    EXPECT_FALSE(pages::ParsePage(text, "PAT012.page", p, &error)) << c.change;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  pages::Page p;
  std::string error;
  std::string noGalician = kSmallPage;
  noGalician.erase(noGalician.find("  g: Páxina de proba\n"), 21);
  EXPECT_FALSE(pages::ParsePage(noGalician, "PAT012.page", p, &error));
  EXPECT_NE(error.find("language g"), std::string::npos) << error;
  // Page names, codes and kinds are those of the two forms.
  for (const char* line : {"page PAT012 313 3", "page PAT013 313 3", "page ORD019 219 2", "page PAT012 312 2",
                           "page XYZ001 201 2"}) {
    std::string text = kSmallPage;
    text.replace(text.find("page PAT012 312 3"), 17, line);
    EXPECT_FALSE(pages::ParsePage(text, "PAT012.page", p, &error)) << line;
  }
  std::string longPrompt = kSmallPage;
  longPrompt.replace(longPrompt.find("Número de identificación fiscal"), 5, std::string(80, 'x'));
  EXPECT_FALSE(pages::ParsePage(longPrompt, "PAT012.page", p, &error));
  EXPECT_NE(error.find("79"), std::string::npos) << error;
}

TEST(PageGenerator, ShippedPagesAreValid) {
  for (const auto& f : std::filesystem::directory_iterator(QX_SOURCE_DIR "/resources/pages")) {
    if (f.path().extension() != ".page") continue;
    pages::Page p;
    std::string error;
    ASSERT_TRUE(pages::ReadPageFile(f.path(), p, &error)) << error;
    EXPECT_EQ(f.path().stem().string(), p.name);
    for (int l = 0; l < pages::kLanguageCount; ++l) EXPECT_TRUE(wmf::Decode(pages::DrawPage(p, l))) << p.name;
  }
}

TEST(PageGenerator, TextWidthsFollowTheFaceMetrics) {
  EXPECT_DOUBLE_EQ(pages::TextWidth("Ai", 1000, false), 667 + 222);
  EXPECT_DOUBLE_EQ(pages::TextWidth("Ñá", 1000, false), 722 + 556);  // accented letters as their base
  EXPECT_GT(pages::TextWidth("DECLARANTE", 90, true), pages::TextWidth("DECLARANTE", 90, false));
}

TEST(PageGenerator, NamesTextsThatDoNotFitTheirRoom) {
  pages::Page p = Parse(kSmallPage);
  std::vector<std::string> problems;
  pages::DrawPage(p, 0, &problems);
  EXPECT_TRUE(problems.empty());
  // A caption beside a mark with room for a word but not for a sentence, even shrunk.
  p.boxes[1].captionWidth = 20;
  p.boxes[1].caption[2] = "Marca de proba moi longa";
  pages::DrawPage(p, 2, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("PAT012 (g): \"Marca de proba moi longa\""), std::string::npos) << problems[0];
  problems.clear();
  pages::DrawPage(p, 0, &problems);  // "Marca" fits 20 units
  EXPECT_TRUE(problems.empty());
}

// The position constants the pages name their boxes by (forms/page_positions.h, written at build
// time by another tool) agree with the generator's boxes: every identifier of a page, table cells
// included, is the constant of the first box that carries it, and no constant names anything else.
TEST(PageGenerator, PositionConstantsNameTheBoxesOfTheirPage) {
  std::ifstream header(QX_BINARY_DIR "/generated/forms/page_positions.h");
  ASSERT_TRUE(header) << "the generated header is missing";
  std::map<std::string, std::map<std::string, int>> constants;
  std::string line, page;
  const std::regex space(R"(^namespace (\w+) \{$)"), constant(R"(^inline constexpr int (\w+) = (\d+);$)");
  for (std::smatch m; std::getline(header, line);) {
    if (std::regex_match(line, m, space) && m[1] != "boxes") page = m[1];
    else if (std::regex_match(line, m, constant)) constants[page][m[1]] = std::stoi(m[2]);
  }
  int pagesSeen = 0;
  for (const auto& f : std::filesystem::directory_iterator(QX_SOURCE_DIR "/resources/pages")) {
    if (f.path().extension() != ".page") continue;
    pages::Page p;
    ASSERT_TRUE(pages::ReadPageFile(f.path(), p, nullptr));
    std::map<std::string, int> expected;
    for (const pages::Box& b : p.boxes)
      if (std::regex_match(b.id, std::regex(R"([A-Za-z_]\w*)"))) expected.emplace(b.id, b.position);
    EXPECT_EQ(constants[p.name], expected) << p.name;
    ++pagesSeen;
  }
  EXPECT_GT(pagesSeen, 0);
  // Table cells: row r of a table of c columns from position f is f + (r - 1) c + column.
  struct Cell {
    const char* page;
    const char* name;
    int position;
  };
  for (const Cell& c : {Cell{"ORD001", "DES1NIF", 49}, Cell{"ORD001", "DES2NIF", 56}, Cell{"ORD001", "ASC4CONV", 160},
                        Cell{"ORD002", "TITC3IMP", 65}, Cell{"ORD002", "IMP2CLA", 36}})
    EXPECT_EQ(constants[c.page][c.name], c.position) << c.page << "::" << c.name;
}

namespace {
// The rows of a shipped text table, the heading left out: its columns split at tabs.
std::vector<std::vector<std::string>> TsvRows(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}
std::vector<std::vector<std::string>> TableRows(const std::string& table) {
  return TsvRows(std::string(QX_SOURCE_DIR "/resources/db/DatLocal/") + table + ".tsv");
}
}  // namespace

// The wealth-tax sections list and the section pages name each section alike in every language: an
// entry that goes to a box of a section page reads as the heading over that box, and every heading
// of those pages has its entry.
TEST(PageGenerator, TheWealthTaxSectionsListReadsAsTheHeadingsItGoesTo) {
  std::map<int, pages::Page> sectionPages;
  for (int page = 2; page <= 8; ++page) {
    char name[16];
    std::snprintf(name, sizeof name, "PAT%03d", page);
    ASSERT_TRUE(pages::ReadPageFile(std::string(QX_SOURCE_DIR "/resources/pages/") + name + ".page", sectionPages[page],
                                    nullptr))
        << name;
  }
  std::map<std::string, std::string> texts[pages::kLanguageCount];
  for (int l = 0; l < pages::kLanguageCount; ++l)
    for (const auto& row : TableRows(std::string("AcceDir") + pages::kLanguages[static_cast<std::size_t>(l)]))
      if (row.size() == 3 && row[0] == " 300") texts[l][row[1]] = row[2];
  std::map<int, int> entries;  // by page
  for (const auto& row : TableRows("AcceDirx")) {
    if (row.size() != 8 || row[0] != " 300" || row[1] == "0") continue;
    const int page = std::stoi(row[4]), position = std::stoi(row[5]) + 1;
    if (!sectionPages.count(page)) continue;
    SCOPED_TRACE(row[3]);
    const pages::Page& p = sectionPages[page];
    ASSERT_LE(position, static_cast<int>(p.boxes.size()));
    const pages::Box& box = p.boxes[static_cast<std::size_t>(position - 1)];
    // The heading over the box: the last section band above its top.
    const pages::Item* heading = nullptr;
    for (const pages::Item& item : p.items)
      if (item.kind == pages::ItemKind::Section && item.y < box.top * pages::kSubunits && (!heading || item.y > heading->y))
        heading = &item;
    ASSERT_NE(heading, nullptr) << "no heading over page " << page << " box " << position;
    for (int l = 0; l < pages::kLanguageCount; ++l)
      EXPECT_EQ(texts[l][row[3]], heading->text[static_cast<std::size_t>(l)]) << pages::kLanguages[static_cast<std::size_t>(l)];
    ++entries[page];
  }
  for (const auto& [page, p] : sectionPages) {
    const auto headings = std::count_if(p.items.begin(), p.items.end(),
                                        [](const pages::Item& i) { return i.kind == pages::ItemKind::Section; });
    EXPECT_EQ(entries[page], headings) << "page " << page << " has a section without its entry";
  }
}

namespace {
// The shipped page descriptions, by name.
std::map<std::string, pages::Page> ShippedPages() {
  std::map<std::string, pages::Page> out;
  for (const auto& f : std::filesystem::directory_iterator(QX_SOURCE_DIR "/resources/pages")) {
    if (f.path().extension() != ".page") continue;
    pages::Page p;
    std::string error;
    EXPECT_TRUE(pages::ReadPageFile(f.path(), p, &error)) << error;
    out.emplace(p.name, std::move(p));
  }
  return out;
}

// Where a picture draws a text: the reference point and the horizontal alignment of each line.
struct TextPlace {
  int x, y, align;
  auto operator<=>(const TextPlace&) const = default;
};

// The texts a built page picture draws, by place (cp1252 as drawn).
std::map<TextPlace, std::string> DrawnTexts(const std::string& page, char language) {
  const std::string path = QX_BINARY_DIR "/resources/" + pages::PicturePath(page, language);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path << " was not built";
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  wmf::ReadError error;
  const auto picture = wmf::Decode(bytes, &error);
  EXPECT_TRUE(picture) << path << ": " << wmf::ReadErrorName(error);
  std::map<TextPlace, std::string> out;
  if (!picture) return out;
  int align = 0;
  for (const wmf::Op& op : picture->ops) {
    if (op.fn == wmf::Fn::SetTextAlign) align = static_cast<int>(op.value & wmf::kAlignHorizontalMask);
    if ((op.fn == wmf::Fn::TextOut || op.fn == wmf::Fn::ExtTextOut) && !op.points.empty() &&
        op.text.find_first_not_of(' ') != std::string::npos)
      out[{op.points[0].x, op.points[0].y, align}] = op.text;
  }
  return out;
}
}  // namespace

// Every page picture the build ships, on screen and printed, draws a text in each language wherever
// it draws one in Castellano: titles, notes, section headings, box captions and the column
// headings of tables alike.
TEST(PageGenerator, EveryLanguageDrawsATextWhereverCastellanoDrawsOne) {
  const auto shipped = ShippedPages();
  ASSERT_FALSE(shipped.empty());
  for (const auto& [name, page] : shipped) {
    const auto castellano = DrawnTexts(name, 'e');
    EXPECT_FALSE(castellano.empty()) << name;
    for (const char language : std::string_view("cgv")) {
      const auto drawn = DrawnTexts(name, language);
      for (const auto& [place, text] : castellano)
        EXPECT_TRUE(drawn.count(place)) << name << " (" << language << ") draws nothing where Castellano draws \""
                                        << platform::Cp1252ToUtf8(text) << "\"";
    }
  }
}

// Valenciano names one thing by one word and speaks to the user one way, over every text it shows:
// the pages (its own texts and those it takes from Catalán alike), the messages, the strings and
// the help. No text says "habitatge" beside another's "vivenda", "seva" beside "seua", addresses
// the user as "vosté" ("comprove", "torne") beside "vós" ("comproveu", "torneu"), keeps
// Castellano's "Pulse", or says "el 2003" beside "en 2003".
TEST(PageGenerator, ValencianoNamesOneThingByOneWord) {
  struct Pair {
    const char* catalan;
    const char* valencian;
  };
  const Pair pairs[] = {{"habitatge", "vivenda"},   {"habitatges", "vivendes"},   {"signatura", "firma"},
                        {"tarda", "vesprada"},      {"dipòsit", "depòsit"},       {"dipòsits", "depòsits"},
                        {"aquest", "este"},         {"aquesta", "esta"},          {"aquests", "estos"},
                        {"aquestes", "estes"},      {"seva", "seua"},             {"seves", "seues"},
                        {"el 2003", "en 2003"},     {"pulse", "premeu"},          {"vosté", "vós"},
                        {"comprove", "comproveu"},  {"torne", "torneu"},          {"seleccione", "seleccioneu"},
                        {"trie", "trieu"},          {"guarde", "guardeu"},        {"tanque", "tanqueu"},
                        {"revise", "reviseu"},      {"marque", "marqueu"},        {"consulte", "consulteu"},
                        {"consigne", "consigneu"},  {"allibere", "allibereu"},    {"demane", "demaneu"},
                        {"vullga", "vullgueu"}};
  // Every Valenciano text shown, upper-cased in cp1252, with where it is.
  std::vector<std::pair<std::string, std::string>> texts;
  const auto collect = [&texts](const std::string& text, const std::string& where) {
    // A table's escaped line break or tab parts words as a blank does. Copied character by
    // character: the optimiser's overlap check misreads a string replaced in place.
    std::string t;
    t.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&') {  // an Alt letter's mark lies inside its word ("S&eleccione"); "&&" is one "&"
        if (i + 1 < text.size() && text[i + 1] == '&') t.push_back(text[++i]);
        continue;
      }
      const bool escape = text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't');
      t.push_back(escape ? ' ' : text[i]);
      if (escape) ++i;
    }
    if (t.empty()) return;
    // Appended, not added, for the same check.
    std::string shown = where;
    shown.append(": ").append(t);
    texts.emplace_back(platform::UpperCp1252(platform::Utf8ToCp1252(t)), std::move(shown));
  };
  constexpr std::size_t v = 3;
  for (const auto& [name, page] : ShippedPages()) {
    const auto add = [&, &name = name](const pages::Texts& t) { collect(t[v], name); };
    add(page.title);
    for (const pages::Item& item : page.items) add(item.text);
    for (const pages::Table& table : page.tables)
      for (const auto& column : table.columns) add(column.box.caption), add(column.box.prompt);
    for (const pages::Box& box : page.boxes) add(box.caption), add(box.prompt);
  }
  for (const auto& row : TableRows("ERRORESV")) {
    ASSERT_GE(row.size(), 3u);
    collect(row[1], "message " + row[0]), collect(row[2], "message " + row[0]);
  }
  for (const auto& row : TsvRows(QX_SOURCE_DIR "/resources/strings/v.tsv")) {
    ASSERT_GE(row.size(), 2u);
    collect(row[1], "string " + row[0]);
  }
  for (const auto& row : TsvRows(QX_SOURCE_DIR "/resources/help/topics.tsv")) {
    ASSERT_GE(row.size(), 4u);
    if (row[1] == "v") collect(row[2], "help " + row[0]), collect(row[3], "help " + row[0]);
  }
  ASSERT_GT(texts.size(), 2000u) << "the tables were read";
  const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; };
  // The first text that holds `word` as a whole word.
  const auto find = [&](const char* word) -> const std::string* {
    const std::string w = platform::UpperCp1252(platform::Utf8ToCp1252(word));
    for (const auto& [text, where] : texts)
      for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
        if ((at == 0 || !isLetter(text[at - 1])) && (at + w.size() == text.size() || !isLetter(text[at + w.size()])))
          return &where;
    return nullptr;
  };
  for (const Pair& p : pairs) {
    const std::string *catalan = find(p.catalan), *valencian = find(p.valencian);
    EXPECT_FALSE(catalan && valencian) << "Valenciano says \"" << p.valencian << "\" (" << *valencian << ") and \""
                                       << p.catalan << "\" (" << *catalan << ")";
  }
}

namespace {
// Every text the user reads, by where it is, in the four languages (index into pages::kLanguages),
// in UTF-8: the pages (Valenciano's own texts and those it takes from Catalán alike; a box's
// caption and prompt apart), the messages, the strings, the menus and the help (without its markup). A
// table's escaped line break or tab parts words as a blank does.
std::map<std::string, pages::Texts> EveryTextShown() {
  std::map<std::string, pages::Texts> out;
  const auto add = [&out](const std::string& where, std::size_t language, const std::string& text) {
    std::string t;
    t.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<') {  // markup: a heading, a paragraph or a list item parts words, bold type does not
        const std::size_t end = text.find('>', i);
        if (end != std::string::npos) {
          const std::string tag = text.substr(i + 1, end - i - 1);
          if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") t.push_back(' ');
          i = end;
          continue;
        }
      }
      if (text[i] == '&') {  // an Alt letter's mark lies inside its word ("S&eleccione"); "&&" is one "&"
        if (i + 1 < text.size() && text[i + 1] == '&') t.push_back(text[++i]);
        continue;
      }
      const bool escape = text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't');
      t.push_back(escape ? ' ' : text[i]);
      if (escape) ++i;
    }
    out[where][language] = t;
  };
  for (const auto& [name, page] : ShippedPages()) {
    int n = 0;
    const auto texts = [&, &name = name](const pages::Texts& t) {
      const std::string where = "page " + name + " text " + std::to_string(++n);
      for (std::size_t l = 0; l < t.size(); ++l) add(where, l, t[l]);
    };
    texts(page.title);
    for (const pages::Item& item : page.items) texts(item.text);
    for (const pages::Table& table : page.tables)
      for (const auto& column : table.columns) texts(column.box.caption), texts(column.box.prompt);
    for (const pages::Box& box : page.boxes) texts(box.caption), texts(box.prompt);
  }
  for (std::size_t l = 0; l < pages::kLanguages.size(); ++l) {
    const char letter = pages::kLanguages[l];
    for (const auto& row : TableRows(std::string("ERRORES") + static_cast<char>(std::toupper(letter)))) {
      if (row.size() < 3) continue;
      add("message " + row[0] + " title", l, row[1]);
      add("message " + row[0], l, row[2]);
    }
    for (const auto& row : TsvRows(std::string(QX_SOURCE_DIR "/resources/strings/") + letter + ".tsv"))
      if (row.size() >= 2) add("string " + row[0], l, row[1]);
  }
  // The menus: the menu bar's titles and the commands' items.
  for (const auto& title : app::menu_texts::kMenuTitles)
    for (std::size_t l = 0; l < title.text.size(); ++l) add("menu title " + std::to_string(title.id), l, title.text[l]);
  for (const auto& item : app::menu_texts::kCommands)
    for (std::size_t l = 0; l < item.menu.size(); ++l)
      if (*item.menu[l]) add("menu item " + std::to_string(item.id), l, item.menu[l]);
  // The words Qt's dialogs show (the print dialog's among them), a text of the table or a string
  // of the program by its id, as the dialog reads them.
  for (const auto& row : TsvRows(QX_SOURCE_DIR "/resources/strings/toolkit.tsv")) {
    if (row.size() < 3) continue;
    const std::string where = "print dialog \"" + row[1] + "\"";
    for (std::size_t l = 0; l < pages::kLanguages.size(); ++l) {
      if (row[2].empty()) {
        if (3 + l < row.size()) add(where, l, row[3 + l]);
      } else {
        add(where, l, out["string " + row[2]][l]);
      }
    }
  }
  for (const auto& row : TsvRows(QX_SOURCE_DIR "/resources/help/topics.tsv")) {
    if (row.size() < 4 || row[1].size() != 1 || pages::kLanguages.find(row[1][0]) == std::string_view::npos) continue;
    const std::size_t l = pages::kLanguages.find(row[1][0]);
    add("help " + row[0] + " title", l, row[2]);
    add("help " + row[0], l, row[3]);
  }
  // The help pages kept as files (Castellano, where a topic has no row of its own), the
  // introduction of each language, and every look-up table a language has (the sections list
  // included): each row whole, by its place.
  const auto wholeFile = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const auto& file : std::filesystem::directory_iterator(QX_SOURCE_DIR "/resources/help"))
    if (file.path().extension() == ".html") add("help file " + file.path().filename().string(), 0, wholeFile(file.path()));
  for (std::size_t l = 0; l < pages::kLanguages.size(); ++l) {
    const char letter = pages::kLanguages[l];
    add("introduction", l, wholeFile(std::string(QX_SOURCE_DIR "/resources/intro/Intro__") + letter + ".html"));
    for (const auto& file : std::filesystem::directory_iterator(QX_SOURCE_DIR "/resources/db/DatLocal")) {
      const std::string stem = file.path().stem().string();
      if (file.path().extension() != ".tsv" || stem.empty() || stem.rfind("ERRORES", 0) == 0 ||
          std::tolower(static_cast<unsigned char>(stem.back())) != letter)
        continue;
      int n = 0;
      for (const auto& row : TsvRows(file.path().string())) {
        std::string whole;
        for (const std::string& cell : row) whole += cell + '\t';
        add("table " + stem.substr(0, stem.size() - 1) + " row " + std::to_string(++n), l, whole);
      }
    }
  }
  return out;
}

bool IsLetterCp1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// The words of a text, upper-cased in cp1252 (a middle dot stays inside a word: "COL·LEGI").
std::vector<std::string> WordsOf(const std::string& utf8) {
  const std::string t = platform::UpperCp1252(platform::Utf8ToCp1252(utf8));
  std::vector<std::string> words;
  std::string w;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    const char c = i < t.size() ? t[i] : ' ';
    if (IsLetterCp1252(c) || (c == '\xB7' && !w.empty())) {
      w.push_back(c);
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  return words;
}

// An upper-cased cp1252 word without its accents.
std::string WithoutAccents(std::string w) {
  for (char& c : w) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xC0 && u <= 0xC5) c = 'A';
    else if (u == 0xC7) c = 'C';
    else if (u >= 0xC8 && u <= 0xCB) c = 'E';
    else if (u >= 0xCC && u <= 0xCF) c = 'I';
    else if (u == 0xD1) c = 'N';
    else if (u >= 0xD2 && u <= 0xD6) c = 'O';
    else if (u >= 0xD9 && u <= 0xDC) c = 'U';
  }
  return w;
}
}  // namespace

// Each language speaks to the user with one voice and names one thing by one word, over every
// text it shows (EveryTextShown), by rule:
// - Valenciano speaks as vós: a word that is the Catalán text's word of the same place less its
//   final "u" ("Descarregue" where Catalán says "Descarregueu") is the formal imperative, and
//   "vosté" is the formal address, in Valenciano or Catalán; Valenciano writes a year without an
//   article ("en 2003", "de 1998 a 2002"), as the forms do.
// - Catalán speaks as vós too: no text of either says a third person's form ("pot", "té") or
//   Catalán's formal imperative ("comprovi") where the other's text of the same place says the vós
//   form ("podeu", "comproveu"); a text that says "sou" calls what is the user's "vostre".
// - A term of the table names its thing by its language's one word: never by the Castellano word
//   kept ("Viudo/a" in Valenciano), by a second word of the same language ("casiña" beside "casa",
//   "polseu" beside "premeu", "Piso" beside "Andar", "minusvalidesa" beside "discapacitat"), or by
//   the word without its accents ("perdidas"); nor a phrase of the table by its other phrase
//   ("número de dies").
// - Gallego speaks as usted, as Castellano does: an imperative with its pronoun joined keeps the
//   vowel of Castellano's at the same place ("elíjalo", "escóllao"; never the familiar "escólleo").
//   Valenciano's formal imperative is also the word whose vós form ("Assigneu") another text says.
//   No language calls the user "tú" ("te", "ti", "teu", "che" ...), and Valenciano's user owns what
//   Catalán's does at the same place ("la vostra carpeta", never "la seua" beside "Comproveu").
// - Valenciano writes its own forms: the inchoative verbs in -ix ("imprimix", "residix"), "siga",
//   never Catalán's "imprimeix" or "sigui".
// - The print dialogs of both forms name each thing by the program's word: "Imprimir",
//   "Cancel·lar", "Instal·lar" (the printer's properties) and Castellano's "fichero", never the
//   toolkit's "Imprimeix", "Cancel·la", "Propietats" or "archivo"; Gallego says "ata", never "até".
// - Castellano keeps its accents: no word in -cion or -sion, and none of the table of words often
//   written without theirs ("conyuge", "indice", "maximo" ...).
// - No blank stands before a full stop, comma, colon, semicolon, question or exclamation mark, nor
//   after an opening one, nor beside another between words; only Castellano opens a question with
//   "¿" or an exclamation with "¡". No text but the heading of its line in the print's list of
//   pages names a page 0, which no sheet printed carries.
// - A caption written twice is capitalised once ("Còpia addicional" and never "Còpia Addicional"),
//   texts in capitals apart.
TEST(PageGenerator, EachLanguageSpeaksWithOneVoiceAndOneWordForOneThing) {
  const std::map<std::string, pages::Texts> texts = EveryTextShown();
  ASSERT_GT(texts.size(), 4000u) << "the tables were read";
  constexpr std::size_t e = 0, c = 1, v = 3;
  const auto cp = [](const char* utf8) { return platform::UpperCp1252(platform::Utf8ToCp1252(utf8)); };
  const auto shown = [](const std::string& where, std::size_t l, const std::string& text) {
    return where + " (" + pages::kLanguages[l] + "): " + text.substr(0, 160);
  };

  // The voice of Valenciano.
  const std::regex yearWithArticle(R"(\b(el|del|al)\s+(19|20)\d\d\b)", std::regex::icase);
  for (const auto& [where, t] : texts) {
    std::set<std::string> catalan;
    for (const std::string& w : WordsOf(t[c])) catalan.insert(w);
    for (const std::string& w : WordsOf(t[v]))
      EXPECT_FALSE(w.size() >= 4 && w.back() == 'E' && catalan.count(w + 'U'))
          << "a formal imperative: \"" << platform::Cp1252ToUtf8(w) << "\" where Catalán says \""
          << platform::Cp1252ToUtf8(w + 'U') << "\", " << shown(where, v, t[v]);
    for (const std::size_t l : {c, v})
      for (const std::string& w : WordsOf(t[l]))
        EXPECT_FALSE(w == cp("vosté") || w == cp("vostè")) << "the formal address, " << shown(where, l, t[l]);
    EXPECT_FALSE(std::regex_search(t[v], yearWithArticle)) << "a year with its article, " << shown(where, v, t[v]);
  }

  // Catalán speaks as vós too: where the text of one of the two says a vós form, the other's at the
  // same place says no third person's form of that verb ("NO POT IMPRIMIR" beside "NO PODEU
  // IMPRIMIR"), and Catalán no formal imperative ("Comprovi" beside "Comproveu").
  const std::pair<const char*, const char*> thirdAndVos[] = {
      {"pot", "podeu"}, {"vol", "voleu"},     {"ha", "heu"},         {"té", "teniu"},
      {"sap", "sabeu"}, {"podrà", "podreu"},  {"haurà", "haureu"},   {"hauria", "hauríeu"},
      {"pugui", "pugueu"}, {"puga", "pugueu"}, {"vulgui", "vulgueu"}, {"vullga", "vullgueu"}};
  for (const auto& [where, t] : texts) {
    const std::array<std::set<std::string>, 2> words = [&] {
      std::array<std::set<std::string>, 2> w;
      for (const std::string& x : WordsOf(t[c])) w[0].insert(x);
      for (const std::string& x : WordsOf(t[v])) w[1].insert(x);
      return w;
    }();
    for (std::size_t i = 0; i < 2; ++i) {
      const std::size_t l = i == 0 ? c : v;
      const std::set<std::string>&own = words[i], &other = words[1 - i];
      for (const auto& [third, vos] : thirdAndVos)
        EXPECT_FALSE(own.count(cp(third)) && !own.count(cp(vos)) && other.count(cp(vos)))
            << "the formal address: \"" << third << "\" where " << (i == 0 ? "Valenciano" : "Catalán") << " says \""
            << vos << "\", " << shown(where, l, t[l]);
    }
    // "Si sou ..." speaks to the user: what is theirs in the same text is "vostre", never "seu".
    for (std::size_t i = 0; i < 2; ++i)
      for (const char* his : {"seu", "seua", "seva", "seus", "seues", "seves"})
        EXPECT_FALSE(words[i].count("SOU") && words[i].count(cp(his)))
            << "\"" << his << "\" beside \"sou\", " << shown(where, i == 0 ? c : v, t[i == 0 ? c : v]);
    for (const std::string& w : words[0])
      EXPECT_FALSE(w.size() >= 4 && w.back() == 'I' && words[1].count(w.substr(0, w.size() - 1) + "EU") &&
                   !words[0].count(w.substr(0, w.size() - 1) + "EU"))
          << "a formal imperative: \"" << platform::Cp1252ToUtf8(w) << "\" where Valenciano says \""
          << platform::Cp1252ToUtf8(w.substr(0, w.size() - 1) + "EU") << "\", " << shown(where, c, t[c]);
  }

  // The terms: each language's forms of its one word, then the other words of that language for
  // the same thing.
  struct Term {
    std::array<std::vector<const char*>, 4> words;
    std::array<std::vector<const char*>, 4> others;
  };
  const Term terms[] = {
      {{{{"pérdida", "pérdidas"}, {"pèrdua", "pèrdues"}, {"perda", "perdas"}, {"pèrdua", "pèrdues"}}}, {}},
      {{{{"vivienda", "viviendas"}, {"habitatge", "habitatges"}, {"vivenda", "vivendas"}, {"vivenda", "vivendes"}}},
       {{{}, {}, {}, {"habitatge", "habitatges"}}}},
      {{{{"casilla", "casillas"}, {"casella", "caselles"}, {"casa", "casas"}, {"casella", "caselles"}}},
       {{{}, {}, {"casiña", "casiñas"}, {}}}},
      {{{{"pulse", "pulsando"}, {"premeu", "prement"}, {"prema", "premendo"}, {"premeu", "prement"}}},
       {{{}, {"polseu", "polsant"}, {}, {"polseu", "polsant", "polse"}}}},
      {{{{"soltero", "soltera", "solteros", "solteras"},
         {"solter", "soltera", "solters", "solteres"},
         {"solteiro", "solteira", "solteiros", "solteiras"},
         {"solter", "soltera", "solters", "solteres"}}},
       {{{}, {}, {}, {"fadrí", "fadrina", "fadrins", "fadrines"}}}},
      {{{{"viudo", "viuda", "viudos", "viudas"},
         {"vidu", "vídua", "vidus", "vídues"},
         {"viúvo", "viúva", "viúvos", "viúvas"},
         {"vidu", "vídua", "vidus", "vídues"}}},
       {}},
      {{{{"depósito", "depósitos"}, {"dipòsit", "dipòsits"}, {"depósito", "depósitos"}, {"depòsit", "depòsits"}}},
       {{{}, {}, {}, {"dipòsit", "dipòsits"}}}},
      // The abbreviation of "administración" in a column heading.
      {{{{"admón"}, {"adm"}, {"admón"}, {"adm"}}}, {{{}, {"admó"}, {}, {"admó"}}}},
      {{{{"carpeta", "carpetas"}, {"carpeta", "carpetes"}, {"cartafol", "cartafoles"}, {"carpeta", "carpetes"}}}, {}},
      // Valenciano's one word where Catalán's other word, or a second one, would do.
      {{{{}, {}, {}, {"imprimix", "imprimixen"}}}, {{{}, {}, {}, {"imprimeix", "imprimeixen"}}}},
      {{{{}, {}, {}, {"residix", "residixen"}}}, {{{}, {}, {}, {"resideix", "resideixen"}}}},
      {{{{}, {}, {}, {"complix", "complixen"}}}, {{{}, {}, {}, {"compleix", "compleixen"}}}},
      {{{{}, {}, {}, {"obri", "obrin"}}}, {{{}, {}, {}, {"obre", "obren"}}}},
      {{{{}, {}, {}, {"siga", "siguen"}}}, {{{}, {}, {}, {"sigui", "siguin"}}}},
      {{{{}, {}, {}, {"interés"}}}, {{{}, {}, {}, {"interès"}}}},
      {{{{}, {}, {}, {"emplenar", "empleneu", "emplenen", "emplenada", "emplenat", "emplenarà"}}},
       {{{}, {}, {}, {"omplir", "ompliu", "omplin", "omplida", "omplit", "omplirà", "omple"}}}},
      {{{{}, {}, {}, {"veure", "vegeu"}}}, {{{}, {}, {}, {"vore", "visualitza"}}}},
      {{{{}, {}, {}, {"servei", "serveis"}}}, {{{}, {}, {}, {"servici", "servicis"}}}},
      {{{{}, {}, {}, {"alié", "aliena", "aliens", "alienes"}}}, {{{}, {}, {}, {"aliè"}}}},
      // A person's disability ("Minusv." the abbreviation of the other word, "Minusva-" its first
      // line in a narrow column).
      {{{{},
         {"discapacitat", "discapacitats", "discapacitada", "discapacitades", "discap"},
         {"discapacidade", "discapacidades", "discapacitado", "discapacitada", "discapacitados", "discapacitadas",
          "discap"},
         {"discapacitat", "discapacitats", "discapacitada", "discapacitades", "discap"}}},
       {{{},
         {"minusvalidesa", "minusvalideses", "minusvàlid", "minusvàlida", "minusvàlids", "minusvàlides", "minusv",
          "minusva"},
         {"minusvalía", "minusvalías", "minusválido", "minusválida", "minusválidos", "minusválidas", "minusv",
          "minusva"},
         {"minusvalidesa", "minusvàlid", "minusvàlida", "minusvàlids", "minusvàlides", "minusv", "minusva"}}}},
      // The time something lasts, how large a thing is.
      {{{{}, {}, {}, {"mentres"}}}, {{{}, {}, {}, {"mentre"}}}},
      {{{{}, {}, {}, {"grandària", "grandàries"}}}, {{{}, {}, {}, {"mida", "mides"}}}},

      // Valenciano's "dos" for both genders.
      {{{{}, {}, {}, {"dos"}}}, {{{}, {}, {}, {"dues"}}}},
      // The floor of an address, and the town.
      {{{{}, {}, {"andar", "andares"}, {}}}, {{{}, {}, {"piso", "pisos"}, {}}}},
      {{{{}, {}, {"concello", "concellos"}, {}}}, {{{}, {}, {"municipio", "municipios"}, {}}}},
      // What is given to a body without return.
      {{{{}, {}, {"doazón", "doazóns"}, {}}}, {{{}, {}, {"donativo", "donativos"}, {}}}},
  };
  // The same, upper-cased in cp1252, and without their accents.
  struct Words {
    std::array<std::set<std::string>, 4> words, others, plain;
  };
  std::vector<Words> table;
  for (const Term& term : terms) {
    Words& w = table.emplace_back();
    for (std::size_t l = 0; l < 4; ++l) {
      for (const char* x : term.words[l]) w.words[l].insert(cp(x)), w.plain[l].insert(WithoutAccents(cp(x)));
      for (const char* x : term.others[l]) w.others[l].insert(cp(x));
    }
  }
  for (const auto& [where, t] : texts)
    for (std::size_t l = 0; l < t.size(); ++l)
      for (const std::string& w : WordsOf(t[l]))
        for (const Words& term : table) {
          const bool own = term.words[l].count(w) > 0;
          // A text kept as Castellano writes it (an activity's heading) is Castellano's.
          EXPECT_FALSE(term.others[l].count(w) && !(l != e && t[l] == t[e])) << "a second word, " << shown(where, l, t[l]);
          // A text written as Castellano writes it (a tax office's heading a table keeps in
          // every language) is Castellano's, not a word of the other language.
          EXPECT_FALSE(l != e && !own && term.words[e].count(w) && t[l] != t[e])
              << "the Castellano word kept, " << shown(where, l, t[l]);
          EXPECT_FALSE(!own && term.plain[l].count(WithoutAccents(w)))
              << "the word without its accents, " << shown(where, l, t[l]);
        }

  // Phrases: a language's one phrase for a thing, and its other phrase for the same.
  const struct {
    std::size_t language;
    const char* one;
    const char* other;
  } phrases[] = {{v, "nombre de dies", "número de dies"}};
  for (const auto& [where, t] : texts)
    for (const auto& p : phrases) {
      const std::string text = platform::UpperCp1252(platform::Utf8ToCp1252(t[p.language]));
      const std::string other = cp(p.other);
      for (std::size_t at = text.find(other); at != std::string::npos; at = text.find(other, at + 1))
        EXPECT_FALSE((at == 0 || !IsLetterCp1252(text[at - 1])) &&
                     (at + other.size() == text.size() || !IsLetterCp1252(text[at + other.size()])))
            << "\"" << p.other << "\" where other texts say \"" << p.one << "\", " << shown(where, p.language, t[p.language]);
    }

  // Gallego titles a message "ERRO", never Castellano's "ERROR" (which a text may still quote as an
  // overflowing box shows it).
  const std::size_t gallego = pages::kLanguages.find('g');
  for (const auto& [where, t] : texts) {
    const bool title = where.rfind("message ", 0) == 0 && where.size() > 6 && where.substr(where.size() - 6) == " title";
    EXPECT_FALSE(title && WordsOf(t[gallego]) == std::vector<std::string>{"ERROR"})
        << "Castellano's title, " << shown(where, gallego, t[gallego]);
  }

  // The print dialogs' words, beside the program's for the same thing.
  const Term dialogTerms[] = {
      {{{{"imprimir"}, {"imprimir"}, {"imprimir"}, {"imprimir"}}}, {{{}, {"imprimeix"}, {}, {"imprimeix"}}}},
      {{{{"cancelar"}, {"cancel·lar"}, {"cancelar"}, {"cancel·lar"}}}, {{{}, {"cancel·la"}, {}, {"cancel·la"}}}},
      {{{{"instalar"}, {"instal·lar"}, {"instalar"}, {"instal·lar"}}},
       {{{"propiedades"}, {"propietats"}, {"propiedades"}, {"propietats"}}}},
      {{{{"fichero"}, {"fitxer"}, {"ficheiro"}, {"fitxer"}}}, {{{"archivo"}, {}, {"arquivo"}, {}}}},
      {{{{}, {}, {"ata"}, {}}}, {{{}, {}, {"até"}, {}}}},
  };
  for (const auto& [where, t] : texts) {
    const bool dialog = where.rfind("print dialog ", 0) == 0;
    for (std::size_t l = 0; l < t.size(); ++l) {
      // A sentence (the page range's help) uses the verb as a sentence does.
      const bool sentence = !t[l].empty() && t[l].back() == '.';
      for (const std::string& w : WordsOf(t[l]))
        for (const Term& term : dialogTerms) {
          // Gallego's "até" is refused in every text; the others in the print dialogs' names.
          if ((!dialog || sentence) && !term.words[0].empty()) continue;
          for (const char* other : term.others[l])
            EXPECT_NE(w, cp(other)) << "the print dialogs' word is \"" << (term.words[l].empty() ? "" : term.words[l][0])
                                    << "\", " << shown(where, l, t[l]);
        }
    }
  }

  // Blanks before punctuation: one before a full stop, comma, colon, semicolon, question or
  // exclamation mark that ends a word, or one after an opening mark.
  const std::regex strayBlank(R"(\S [.,;:?!](\s|$)|(¿|¡) )");
  // The sheets printed carry no page 0: a text names it so only as the heading of its line in the
  // print's list of pages ("Página 0:").
  const std::regex pageZero(R"(\b(página|pàgina|páxina) 0\b($|[^:]))", std::regex::icase);
  for (const auto& [where, t] : texts)
    for (std::size_t l = 0; l < t.size(); ++l) {
      EXPECT_FALSE(std::regex_search(t[l], strayBlank)) << "a blank before punctuation, " << shown(where, l, t[l]);
      EXPECT_FALSE(std::regex_search(t[l], pageZero)) << "a page 0, which no sheet carries, " << shown(where, l, t[l]);
      if (l != e) {
        EXPECT_EQ(t[l].find("¿"), std::string::npos) << "a Castellano opening mark, " << shown(where, l, t[l]);
        EXPECT_EQ(t[l].find("¡"), std::string::npos) << "a Castellano opening mark, " << shown(where, l, t[l]);
      }
    }

  // Two blanks between two words ("Actualizar  versión", "<espai>  per"), as the strings, the
  // messages and the menus are written (a line's indent and a column's run of blanks apart).
  {
    std::vector<std::pair<std::string, std::string>> written;  // where, text
    for (const char letter : pages::kLanguages) {
      const std::string l(1, letter);
      for (const auto& row : TsvRows(QX_SOURCE_DIR "/resources/strings/" + l + ".tsv"))
        if (row.size() >= 2) written.emplace_back("string " + row[0] + " (" + l + ")", row[1]);
      for (const auto& row : TableRows(std::string("ERRORES") + static_cast<char>(std::toupper(letter))))
        if (row.size() >= 3) written.emplace_back("message " + row[0] + " (" + l + ")", row[2]);
    }
    for (const auto& item : app::menu_texts::kCommands)
      for (const char* text : item.menu) written.emplace_back("menu item " + std::to_string(item.id), text);
    const auto wordEnd = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0x80; };
    for (auto& [where, text] : written) {  // as shown: an Alt letter's mark lies inside its word, "&&" is one "&"
      std::string shown;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
          if (i + 1 < text.size() && text[i + 1] == '&') shown.push_back(text[++i]);
          continue;
        }
        shown.push_back(text[i]);
      }
      text = shown;
    }
    for (const auto& [where, text] : written)
      for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 1)) {
        const bool between = at > 0 && (wordEnd(text[at - 1]) || text[at - 1] == '>') && at + 2 < text.size() &&
                             wordEnd(text[at + 2]) && !(at > 1 && text[at - 2] == '\\' && text[at - 1] == 'n');
        EXPECT_FALSE(between) << "two blanks between words, " << where << ": " << text.substr(0, 160);
      }
  }

  // The voice of Gallego, and the familiar address in any language.
  constexpr std::size_t g = 2;
  const auto hasAccent = [](const std::string& w) {
    return std::any_of(w.begin(), w.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; });
  };
  // The vowel an imperative ends in before its joined pronoun: Castellano's "lo", "la", "los" or
  // "las", Gallego's "o", "a", "os" or "as" (ELÍJ-A-LO, ESCÓLL-A-O); 0 for another word.
  const auto vowelBefore = [&hasAccent](const std::string& w, std::size_t l) -> char {
    if (!hasAccent(w) || w.size() < 4) return 0;
    const std::size_t plural = w.back() == 'S' ? 1 : 0;
    std::size_t pronoun = (l == e ? 2 : 1) + plural;
    const std::string end = w.substr(w.size() - pronoun);
    const bool isPronoun = l == e ? (end == "LO" || end == "LA" || end == "LOS" || end == "LAS")
                                  : (end == "O" || end == "A" || end == "OS" || end == "AS");
    // Two pronouns joined: Castellano's "se" before it (PÍDA-SELO), Gallego's "lle" run into it
    // (PÍDA-LLO).
    const std::string before = w.substr(0, w.size() - pronoun);
    if (before.size() > 3 && before.substr(before.size() - 2) == (l == e ? "SE" : "LL")) pronoun += 2;
    const char vowel = w[w.size() - pronoun - 1];
    return isPronoun && (vowel == 'A' || vowel == 'E') ? vowel : 0;
  };
  const std::array<std::set<std::string>, 4> familiar = {
      std::set<std::string>{cp("tú"), cp("tus"), cp("contigo"), cp("tuyo"), cp("tuya")},
      std::set<std::string>{cp("teu"), cp("teva"), cp("teus"), cp("teves"), cp("tu")},
      std::set<std::string>{cp("ti"), cp("teu"), cp("túa"), cp("teus"), cp("túas"), cp("che"), cp("contigo")},
      std::set<std::string>{cp("teu"), cp("teua"), cp("teus"), cp("teues"), cp("tu")}};
  for (const auto& [where, t] : texts) {
    std::multiset<char> castellano, gallego;
    for (const std::string& w : WordsOf(t[e]))
      if (const char vowel = vowelBefore(w, e)) castellano.insert(vowel);
    for (const std::string& w : WordsOf(t[g]))
      if (const char vowel = vowelBefore(w, g)) gallego.insert(vowel);
    for (const char vowel : gallego)
      EXPECT_TRUE(castellano.empty() || castellano.count(vowel))
          << "a familiar imperative, \"-" << vowel << "o\" where Castellano says \"-" << *castellano.begin() << "lo\", "
          << shown(where, g, t[g]);
    for (std::size_t l = 0; l < t.size(); ++l)
      for (const std::string& w : WordsOf(t[l]))
        EXPECT_FALSE(familiar[l].count(w)) << "the familiar address \"" << platform::Cp1252ToUtf8(w) << "\", "
                                           << shown(where, l, t[l]);
  }

  // The voice of Valenciano, further: the vós forms any Valenciano or Catalán text says, and what
  // belongs to the user.
  std::set<std::string> vosForms;
  for (const auto& [where, t] : texts)
    for (const std::size_t l : {c, v})
      for (const std::string& w : WordsOf(t[l]))
        if (w.size() >= 4 && w.back() == 'U') vosForms.insert(w);
  // Words whose "u" added makes another verb's vós form: the demonstrative, and the infinitives
  // whose future is that form ("tindre", "veure").
  const std::regex notImperative("^ESTE$|(URE|DRE|BRE)$");
  const std::set<std::string> yours = {cp("vostre"), cp("vostra"), cp("vostres"), cp("vostro")};
  for (const auto& [where, t] : texts) {
    std::set<std::string> catalan;
    int catalanYours = 0, valencianYours = 0;
    for (const std::string& w : WordsOf(t[c])) catalan.insert(w), catalanYours += static_cast<int>(yours.count(w));
    const std::vector<std::string> words = WordsOf(t[v]);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& w = words[i];
      valencianYours += static_cast<int>(yours.count(w));
      // After the impersonal "s'" ("llevat que s'indique") or a "que" ("que el lleve") the same
      // form is a third person's.
      const bool thirdPerson = (i > 0 && (words[i - 1] == "S" || words[i - 1] == "QUE")) || (i > 1 && words[i - 2] == "QUE");
      EXPECT_FALSE(w.size() >= 4 && w.back() == 'E' && vosForms.count(w + 'U') && !catalan.count(w) &&
                   !std::regex_search(w, notImperative) && !thirdPerson)
          << "a formal imperative: \"" << platform::Cp1252ToUtf8(w) << "\" beside \"" << platform::Cp1252ToUtf8(w + 'U')
          << "\", " << shown(where, v, t[v]);
    }
    EXPECT_GE(valencianYours, catalanYours) << "\"seu\" where Catalán says \"vostre\", " << shown(where, v, t[v]);
  }
  // The inchoative verbs: Valenciano's -ix where Catalán writes -eix; the verbs in -éixer and the
  // words that are no verb keep theirs.
  const std::regex catalanInchoative("(EIX|EIXEN|EIXES|EIXI|EIXIN|EIXIS)$");
  const std::regex notInchoative("^(MATEIX|BAIX|PEIX|GREIX|FEIX|EIX|APAREIX|CONEIX|RECONEIX|DESCONEIX|CREIX|MEREIX|PAREIX|NEIX)");
  for (const auto& [where, t] : texts)
    for (const std::string& w : WordsOf(t[v]))
      EXPECT_FALSE(std::regex_search(w, catalanInchoative) && !std::regex_search(w, notInchoative))
          << "Catalán's inchoative \"" << platform::Cp1252ToUtf8(w) << "\", " << shown(where, v, t[v]);

  // Castellano's accents.
  const std::set<std::string> unaccented = [&cp] {
    std::set<std::string> words;
    for (const char* w :
         {"conyuge", "conyuges", "indice", "indices", "maximo", "maxima", "maximos", "maximas", "minimo", "minima",
          "minimos", "minimas", "integro", "integros", "integras", "multiple", "multiples", "autonomico",
          "autonomica", "autonomicos", "autonomicas", "economico", "economica", "economicos", "economicas",
          "tecnologico", "tecnologica", "dialogo", "dialogos", "dia", "dias", "numero", "numeros", "pagina", "paginas",
          "codigo", "codigos", "modulo", "modulos", "ultimo", "ultima", "ultimos", "ultimas", "unico", "unica",
          "unicos", "unicas", "unicamente", "epigrafe", "epigrafes", "jovenes", "explicito", "explicitos", "implicito",
          "implicitos", "prestamo", "prestamos", "valido", "traves", "libreria", "librerias", "mejillon",
          "mejillones", "num", "telefono", "electronico", "electronica", "automatico", "automatica", "segun",
          "tambien", "despues", "ademas", "interes", "calculos", "credito", "creditos", "vehiculo", "vehiculos"})
      words.insert(cp(w));
    return words;
  }();
  const std::regex unaccentedEnding("[CSX]ION$");
  for (const auto& [where, t] : texts)
    for (const std::string& w : WordsOf(t[e]))
      EXPECT_FALSE(unaccented.count(w) || std::regex_search(w, unaccentedEnding))
          << "\"" << platform::Cp1252ToUtf8(w) << "\" without its accent, " << shown(where, e, t[e]);

  // Capitalisation: the same caption (up to 60 characters, blanks aside) written with capitals
  // elsewhere than at its start, and not in capitals throughout.
  for (std::size_t l = 0; l < pages::kLanguages.size(); ++l) {
    std::map<std::string, std::map<std::string, std::string>> variants;  // upper case, as written, where
    for (const auto& [where, t] : texts) {
      std::string inCp1252;
      for (const char ch : platform::Utf8ToCp1252(t[l])) {
        const bool blank = std::isspace(static_cast<unsigned char>(ch));
        if (blank && (inCp1252.empty() || inCp1252.back() == ' ')) continue;
        inCp1252.push_back(blank ? ' ' : ch);
      }
      if (!inCp1252.empty() && inCp1252.back() == ' ') inCp1252.pop_back();
      if (inCp1252.empty() || inCp1252.size() > 60) continue;
      int upper = 0, lower = 0;
      for (char ch : inCp1252)
        if (IsLetterCp1252(ch)) ++(platform::UpperCp1252(ch) == ch ? upper : lower);
      if (upper > lower) continue;
      variants[platform::UpperCp1252(inCp1252)].emplace(inCp1252, where);
    }
    for (const auto& [key, written] : variants) {
      std::set<std::string> afterTheFirst;
      for (const auto& [text, where] : written) afterTheFirst.insert(text.substr(1));
      if (afterTheFirst.size() < 2) continue;
      std::string all;
      for (const auto& [text, where] : written) all += " \"" + platform::Cp1252ToUtf8(text) + "\" (" + where + ")";
      ADD_FAILURE() << "one caption capitalised two ways (" << pages::kLanguages[l] << "):" << all;
    }
  }
}

namespace {
// An upper-cased cp1252 word without its accents; "Ñ" and "Ç" are letters of their own.
std::string Unaccented(const std::string& w) {
  std::string plain = WithoutAccents(w);
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i] == '\xD1' || w[i] == '\xC7') plain[i] = w[i];
  return plain;
}
}  // namespace

// Every word carries its language's accents, capitals included: a word that the same language
// writes elsewhere with an accent where this one has none ("PRESENTACIO" beside "presentació",
// "CALCULO" beside "cálculo") is the word without its accents, unless the two are different words
// told apart by the accent alone ("el" and "él", "te" and "té"). No language writes an accent it
// does not have (Gallego's "DECLARACIÒN").
TEST(PageGenerator, EveryWordCarriesTheAccentsItsLanguageGivesIt) {
  const std::map<std::string, pages::Texts> texts = EveryTextShown();
  const auto cp = [](const char* utf8) { return platform::UpperCp1252(platform::Utf8ToCp1252(utf8)); };
  // The words each language tells apart by an accent alone: either is written as it stands.
  const std::array<std::vector<const char*>, 4> toldApart = {{
      {"el", "tu", "mi", "si", "se", "de", "te", "mas", "aun", "solo", "que", "como", "cual", "cuales", "quien",
       "quienes", "donde", "cuando", "cuanto", "cuanta", "cuantos", "cuantas", "esta", "estas", "este", "o",
       "cambio", "integra"},
      {"es", "te", "mes", "be", "dona", "sol", "seu", "ve", "net", "os", "pel", "ma", "mon", "nos", "vos", "feu",
       "fe", "deu", "sols", "soc", "ou", "que", "si", "us", "integra", "descarrega", "castella"},
      {"e", "o", "a", "as", "os", "da", "de", "se", "te", "nos", "vos", "mais", "ti", "esta", "este", "pola",
       "polo", "si", "integra", "pechase", "pais"},
      {"es", "te", "mes", "be", "dona", "sol", "seu", "ve", "net", "os", "pel", "ma", "mon", "nos", "vos", "feu",
       "fe", "deu", "sols", "soc", "ou", "que", "si", "us", "esta", "integra", "descarrega", "castella"},
  }};
  // The help's example of a name typed without its accent, in every language.
  const char* const example = "garcia";
  // The accented letters each language writes (Castellano and Gallego: acute and diaeresis;
  // Catalán and Valenciano: grave on a, e, o, acute on e, i, o, u, diaeresis on i, u).
  const std::array<const char*, 4> letters = {"ÁÉÍÓÚÜÑ", "ÀÈÉÍÒÓÚÏÜÇ", "ÁÉÍÓÚÜÑ", "ÀÈÉÍÒÓÚÏÜÇ"};
  for (std::size_t l = 0; l < pages::kLanguages.size(); ++l) {
    std::set<std::string> apart;
    for (const char* w : toldApart[l]) apart.insert(Unaccented(cp(w)));
    apart.insert(Unaccented(cp(example)));
    const std::string own = platform::Utf8ToCp1252(letters[l]);
    std::map<std::string, std::set<std::string>> byPlain;  // the word without accents, as written
    std::map<std::string, std::string> firstWhere;
    for (const auto& [where, t] : texts) {
      // The look-up tables' rows are names as their sources write them (towns, the tax office's
      // headings kept in Castellano), not the program's words.
      if (where.rfind("table ", 0) == 0) continue;
      for (const std::string& w : WordsOf(t[l])) {
        byPlain[Unaccented(w)].insert(w);
        firstWhere.emplace(w, where);
        // A name of another language's, the same in every table ("CÒNJUGE" for matching what a
        // Catalán user types), is that language's word.
        const bool sameInAll = std::all_of(t.begin(), t.end(), [&](const std::string& x) { return x == t[l]; });
        for (const char ch : w)
          EXPECT_FALSE(!sameInAll && static_cast<unsigned char>(ch) >= 0xC0 && own.find(ch) == std::string::npos)
              << "an accent the language does not write, \"" << platform::Cp1252ToUtf8(w) << "\" ("
              << pages::kLanguages[l] << "), " << where;
      }
    }
    for (const auto& [plain, written] : byPlain) {
      if (written.size() < 2 || !written.count(plain) || apart.count(plain)) continue;
      std::string accented;
      for (const std::string& w : written)
        if (w != plain) accented += " \"" + platform::Cp1252ToUtf8(w) + "\" (" + firstWhere[w] + ")";
      ADD_FAILURE() << "\"" << platform::Cp1252ToUtf8(plain) << "\" without its accents (" << pages::kLanguages[l]
                    << "), " << firstWhere[plain] << "; written elsewhere" << accented;
    }
  }
}
