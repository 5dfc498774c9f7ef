// The province a province box names, read beside the postal code of the same address. The names
// and the tables they are judged against (PROVINCE, PROVINCX, PROVALIA, the municipalities of
// MUNICIPE and the postal codes of CPMUNICI) are read once per connection.
#pragma once

#include <string>
#include <string_view>

namespace db {
class CAdoConnection;
}

namespace provinces {

enum class Verdict {
  kBlank,         // nothing typed
  kNamed,         // `code` is the province
  kUnknown,       // the text is no name of a province, nor the box's cut of one
  kUndecided,     // it could be several (a name the box cut between two words, a capital or island
                  // written like a municipality of another province) and no postal code says which
  kContradicted,  // it names a province the postal code is not of
};

struct Reading {
  Verdict verdict = Verdict::kBlank;
  std::string code;            // kNamed: the province; kContradicted: the one the name names, if one
  std::string postalProvince;  // the postal code's province ("46"), when the code is one
};

// A Spanish postal code: five digits from 01001 to 52999, the first two its province's code (01 to
// 52). The one rule of every postal code the program takes, checks and files.
bool IsPostalCode(std::string_view code);
// A postal-code field that holds nothing: only blanks or zero bytes.
bool IsBlankPostalCode(std::string_view field);

// `name` (UTF-8) as the box keeps it (leading blanks dropped, cut to the box's 14 places, trailing
// blanks dropped) names a province by one of its names in PROVINCE or PROVINCX, or of its places in
// PROVALIA (case, accents and blanks aside, a hyphen or a point being a blank between words) or by
// the box's cut of one. The
// postal code (IsPostalCode; a few serve an enclave of another province, as CPMUNICI lists) decides between
// the provinces a text could name, and tells a province it does not belong to. Without it, a
// province's own name, or its cut inside a word, names that province; the name of one of its
// places (a capital, an island), or any name cut between two words, only where no municipality of
// another province is written so or cut so.
Reading ReadProvince(db::CAdoConnection& local, std::string_view name, std::string_view postalCode);

}  // namespace provinces
