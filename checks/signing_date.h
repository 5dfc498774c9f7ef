// The date a declaration is signed on, as both forms keep it: one text of 16 cp1252 characters,
// the day (2), the month written as a word (10) and the year (4). The one rule every box that
// shows it (on any page) and the validators read it by.
#pragma once

#include <string>
#include <string_view>

namespace checks {

// The month a word names, "01" to "12": the month's number as the month list writes it ("01"),
// or a word that is a month's name, or a beginning of it of three letters or more, in any of the
// program's languages whatever the interface language `language`, so that a month chosen before a
// change of language is still that month ("SEPT", "XANEIRO", the older SETIEMBRE): the names the
// month lists of the four languages hold (`MESES__?`) and the other ways of writing them
// (`MESES__X`), compared as the month lists compare what is typed, without accents, cedillas or
// tildes ("XUNO" is June, as XUÑO). "13" for any other word ("XANEIROZZ", "D13", "13").
std::string SigningMonthNumber(std::string_view word, char language);

// The month a word names (as SigningMonthNumber reads it) as the tax office reads it: its
// Castellano name ("MARZO" for MARÇ, 03 or MAR; "SEPTIEMBRE" for SETIEMBRE). Empty when the word
// names no month.
std::string SigningMonthName(std::string_view word);

// The date as its boxes take it while it is typed: a date whose day is not there yet is taken;
// otherwise the day, the month (January while none is there) and the year (2000 while none is
// there) make a calendar date.
bool SigningDateTyped(std::string_view date, char language);

// Which part of a kept date is not part of a date: none when the whole date is blank (none was
// given) or a day, a month's name and a year of 2004 to 2009 that make a calendar date.
enum class SigningDatePart { kNone, kDay, kMonth, kYear };
SigningDatePart SigningDateFault(std::string_view date, char language);

}  // namespace checks
