// The signing date's month as the boxes of both forms show it: which box shows it, and its name in
// a language's words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CBoxField;

namespace db {
class CAdoConnection;
}

namespace ui {

// Whether `box` shows the signing date's month of either form's block.
bool ShowsSigningMonth(const CBoxField& box);

// The signing month a kept word names (cp1252: a month's name or its first letters in any of the
// program's languages, or its number), as the month list of language `letter` names it (UTF-8):
// MARÇ in Catalan for MARZO, MAR or 03. Nothing when the word names no month.
std::optional<std::string> SigningMonthIn(db::CAdoConnection* connection, std::string_view kept, char letter);

}  // namespace ui
