// What the edit family makes of the text a user typed: an amount or percentage, a date, an
// integer, a NIF, a letter the field cannot hold. Qt Core only: the edits call these, and so can the fuzz targets, which do not
// build the widget layer.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <cstdint>
#include <string>

namespace ui::typed {

// An amount edit's text: '.' groups thousands, ',' is the decimal separator; empty is 0.
double ParseAmountText(const QString& text);

// A date edit's "DD/MM/YYYY" (or "DD/MM/YY ", width 8) with a lone digit of the day or month
// completed with a leading zero and, for width 8, a two-digit year completed to 19YY or 20YY
// (a first digit 0). A text shorter than the sections read is taken as blank-filled.
QString CompleteDateSections(QString text, int width);

// The eight stored characters of a date (DDMMYYYY, possibly partial) completed as the date
// edit completes its sections.
QString CompleteStoredDate(const QString& eight);

// An integer edit's text: '.' groups thousands; empty or beginning with a blank is 0; the
// leading number otherwise (0 when there is none), saturated to 32 bits.
std::int32_t ParseIntegerText(const QString& text);

// The plain letter of an accented Latin letter (È is E, Ï is I, Ü is U, Ñ is N, Ç is C); any other
// character as it is.
char32_t PlainLetter(char32_t ch);

// `typed` as a text field whose characters are those `holds` accepts keeps it: a character the
// field cannot hold that is an accented letter becomes its plain letter, when the field holds that
// one ("VALÈNCIA" is kept as VALENCIA); nothing when any character is neither, so that the whole
// input is refused aloud rather than kept with a letter cut out of it.
std::optional<QString> HeldText(const QString& typed, const std::function<bool(char32_t)>& holds);

// A pasted text as one line of one field takes it: each line break ("\r\n", "\r" or "\n") and
// each tab within it is a blank.
QString OneLine(const QString& pasted);

}  // namespace ui::typed
