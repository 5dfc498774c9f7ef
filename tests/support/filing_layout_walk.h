// Reads a filing record (a filing file, or the record a dot code carries) field by field along the
// rows of its layout table, as the tax office reads it: each constant where the layout puts it, and
// in each field only what its kind allows: an amount digits and its sign mark, a digits field digits
// or its pad, a one-digit field a digit, a mark its mark or its blank, a text only printable
// characters of the code page (cp1252). The rows of pages left out of the record are skipped; a
// repeated block is read as often as the record repeats it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "platform/cp1252.h"

namespace qxtest {

struct LayoutStep {
  int id = 0;
  std::string page;  // " 201"
  int position = 0;
  char kind = ' ';
  int length = 0, decimals = 0;
  std::string text, comment;
};

inline std::vector<LayoutStep> ReadLayoutSteps(db::CAdoConnection& local, const std::string& table) {
  std::vector<LayoutStep> rows;
  db::CAdoRecordset rs;
  if (!rs.Open(table, &local, {}, "[idinternet] ASC")) return rows;
  for (; rs.IsNotAtEnd(); rs.MoveNext()) {
    LayoutStep r;
    std::string number, kind, text;
    rs.GetInt("idinternet", r.id);
    rs.GetText("INDICEFICH", r.page);
    rs.GetText("INDNUMERO", number);
    rs.GetText("fminternet", kind);
    rs.GetInt("longitud", r.length);
    rs.GetInt("decimales", r.decimals);
    rs.GetText("caracter", text);
    rs.GetText("comentario", r.comment);
    r.position = number.empty() ? 0 : std::stoi(number);
    r.kind = kind.empty() ? ' ' : kind[0];
    r.text = platform::Utf8ToCp1252(text);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Whether a byte is a character of cp1252 that prints: no control byte and none of the five
// bytes the code page leaves undefined.
inline bool PrintableCp1252(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return false;
  return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

struct LayoutWalk {
  std::vector<std::string> faults;  // one line per field that breaks its row's rule
  std::vector<std::string> pages;   // the pages read, in order, a repeated one each time ("201", "203", "203" ...)
  int fields = 0;                   // field rows read
  bool whole = false;               // the record read to its end along the layout
};

namespace walk_detail {

// Special fields of blank kind that hold numbers (digits, a result amount its sign mark "N").
inline bool NumberSpecial(const std::string& name) {
  static const char* const kNames[] = {"TITULARES", "MARCAS_FAMILIA", "DATOSFISCALES", "BF_ENT", "BF_SUC", "BF_DC",
                                       "BF_CCC", "BF_JUS", "BF_RESUL", "BF_FP", "BF_D2P", "BF_RD", "BF_CCY",
                                       "NUMREG", "ANOREG", "RESULTADO", "JUSTIFI", "PROV"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* n) { return name.find(n) != std::string::npos; });
}

inline std::string Show(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (PrintableCp1252(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

inline bool AllOf(const std::string& v, const std::string& allowed) {
  return std::all_of(v.begin(), v.end(), [&](char c) { return allowed.find(c) != std::string::npos; });
}
inline bool Digits(const std::string& v) { return AllOf(v, "0123456789"); }

// An amount: digits right-aligned, blanks before them only where the row does not fill with
// zeros, and "N" first for a negative one.
inline bool AmountText(std::string v, bool zeroFill) {
  if (!v.empty() && v[0] == 'N') v.erase(0, 1);
  const std::size_t digits = v.find_first_not_of(' ');
  if (digits != 0 && zeroFill) return false;
  return digits == std::string::npos || Digits(v.substr(digits));
}

}  // namespace walk_detail

// The place in a record of the first field named `name` (its comment), counted over the rows before
// it; npos when there is none or a field of varying width comes first.
inline std::size_t PlaceOf(const std::vector<LayoutStep>& rows, const std::string& name) {
  std::size_t place = 0;
  for (const LayoutStep& r : rows) {
    if (r.comment == name && r.kind != 'C' && r.kind != 'J') return place;
    if (r.kind == 'B' || r.kind == 'V' || r.kind == 'J') return std::string::npos;
    place += static_cast<std::size_t>(r.kind == 'D' ? r.length + r.decimals : r.kind == 'R' ? 2 : r.kind == 'K' ? 1 : r.length);
  }
  return std::string::npos;
}

// Walks `record` along `rows` (one table's rows in idinternet order).
inline LayoutWalk WalkLayout(const std::string& record, const std::vector<LayoutStep>& rows) {
  using namespace walk_detail;
  LayoutWalk w;
  std::size_t at = 0;
  int counter = 0;
  const auto fault = [&](const LayoutStep& r, const std::string& value, const char* rule) {
    w.faults.push_back("row " + std::to_string(r.id) + " (page" + r.page + ", position " + std::to_string(r.position) +
                       ", kind '" + std::string(1, r.kind) + "' " + r.comment + ") at " + std::to_string(at) + ": \"" +
                       Show(value) + "\" " + rule);
  };
  // The first constant of the page whose rows start at `i`: a record holds the page when it
  // goes on with it.
  const auto pageHead = [&](std::size_t i) {
    for (std::size_t k = i; k < rows.size() && rows[k].page == rows[i].page; ++k)
      if (rows[k].kind == 'C' && !rows[k].text.empty()) return rows[k].text;
    return std::string();
  };
  const auto take = [&](std::size_t n) {
    std::string v = record.substr(std::min(at, record.size()), n);
    at += n;
    return v;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LayoutStep& r = rows[i];
    if (i == 0 || r.page != rows[i - 1].page) {
      if (at >= record.size()) {
        // The dot-code record ends before the signature page.
        w.whole = true;
        return w;
      }
      const std::string head = pageHead(i);
      if (head.empty() || record.compare(at, head.size(), head) != 0) {
        while (i + 1 < rows.size() && rows[i + 1].page == r.page) ++i;
        continue;
      }
      w.pages.push_back(r.page.substr(1));
    }
    switch (r.kind) {
      case 'C': {
        std::string c = r.text;
        if (static_cast<int>(c.size()) < r.length) c.append(static_cast<std::size_t>(r.length) - c.size(), ' ');
        if (record.compare(at, c.size(), c) != 0) {
          fault(r, record.substr(at, c.size()), "is not the layout's constant: the rest is not read");
          return w;
        }
        at += c.size();
        break;
      }
      case 'R':
        if (record.compare(at, 2, "\r\n") != 0) {
          fault(r, record.substr(at, 2), "is not the end of a record: the rest is not read");
          return w;
        }
        at += 2;
        break;
      case 'J': {
        const auto label = std::find_if(rows.begin(), rows.end(), [&](const LayoutStep& l) {
          return l.kind != 'J' && l.comment == r.comment;
        });
        const std::size_t start = static_cast<std::size_t>(label - rows.begin());
        if (label != rows.end() && counter < r.decimals) {
          const std::string head = pageHead(start);
          if (!head.empty() && record.compare(at, head.size(), head) == 0) {
            ++counter;
            i = start;
            w.pages.push_back(r.page.substr(1));
            break;
          }
        }
        counter = 0;
        break;
      }
      case 'B': {
        // A group of alternatives ends at its row with a blank character; the group fills one place.
        std::string allowed;
        std::size_t k = i;
        for (; k < rows.size() && rows[k].kind == 'B'; ++k) {
          const std::string& t = rows[k].text.empty() ? std::string("X  ") : rows[k].text;
          allowed += t[0];
          if (t.size() >= 3) {
            allowed += t[2];
            break;
          }
        }
        w.fields += static_cast<int>(k - i) + 1;
        i = std::min(k, rows.size() - 1);
        const std::string v = take(1);
        if (v.size() != 1 || allowed.find(v[0]) == std::string::npos) fault(r, v, ("is not one of \"" + allowed + "\"").c_str());
        break;
      }
      case 'V': {
        ++w.fields;
        if (at < record.size() && record[at] != '<') {
          const std::size_t end = record.find('\n', at);
          const std::string v = record.substr(at, end == std::string::npos ? std::string::npos : end - at);
          at += v.size() + 1;
          if (!std::all_of(v.begin(), v.end(), [](char c) { return PrintableCp1252(static_cast<unsigned char>(c)); }))
            fault(r, v, "holds a byte that does not print");
        }
        break;
      }
      default: {
        ++w.fields;
        const int n = r.kind == 'D' ? r.length + r.decimals : r.kind == 'K' ? 1 : r.length;
        const std::string v = take(static_cast<std::size_t>(std::max(n, 0)));
        const bool printable =
            std::all_of(v.begin(), v.end(), [](char c) { return PrintableCp1252(static_cast<unsigned char>(c)); });
        if (static_cast<int>(v.size()) != n) fault(r, v, "is cut short");
        else if (r.kind == 'D' && !AmountText(v, r.text == "0")) fault(r, v, "is not an amount");
        else if (r.kind == 'K' && !Digits(v)) fault(r, v, "is not a digit");
        else if (r.kind == 'E' && !AllOf(v, "0123456789" + (r.text.empty() ? std::string(" ") : r.text)))
          fault(r, v, "is not digits");
        else if (r.kind == ' ' && NumberSpecial(r.comment) && !AmountText(v, true)) fault(r, v, "is not a number");
        else if (!printable) fault(r, v, "holds a byte that does not print");
        break;
      }
    }
  }
  w.whole = at == record.size();
  if (!w.whole) w.faults.push_back("the layout ends at " + std::to_string(at) + " of " + std::to_string(record.size()));
  return w;
}

}  // namespace qxtest
