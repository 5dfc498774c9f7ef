// A key a field refuses is heard and read: the beep, and a line on where the user reads the
// window's prompts (the main window's status bar, under a dialog too) saying why the key was not
// taken and what the field takes. A user who hears no beep still learns why nothing was typed.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace ui {

// The beep, and `why` on the prompt line of the window that holds `field` (IEditHost::ShowPrompt).
// The reason holds while its cause does: it goes as the keyboard moves to a widget outside `field`
// (another field, another window; its own open list or a window it owns keeps it), or as the field
// says its cause has ended (ReasonEnds). Every refusal of the program takes this road.
void RefuseKey(const QWidget* field, const QString& why);
// The reason `why` of `field` said without the beep (said again as the keyboard comes back from the
// message that answered its refusal; said as a window opens on a field that cannot take a key),
// with the same lifetime.
void SayReason(const QWidget* field, const QString& why);
// The cause of the reason `field` gave has ended (a line chosen from the list of the box that
// refused a name): the line says it no more.
void ReasonEnds(const QWidget* field);
// The reasons said on the prompt line, every language's: each reads whole on the main window's
// status bar at the smallest screen the program runs on.
const std::vector<int>& ReasonStrings();

// The line where every window without one of its own shows a prompt: the main window's status bar.
void ShowOnStatusBar(const QString& text);

// The reasons, in the user's language, each saying what the field takes instead.
namespace refused {
// `ch` shown as the user typed it, in quotes.
QString Quoted(char32_t ch);
// Reason `id` naming what was typed in place of its %1, in quotes once: the text's own quotes
// where it has them around its %1, else ours. Every reason that names what was typed is filled so.
QString WithTyped(int id, const QString& typed);
// The field already holds the `width` characters it has room for.
QString Width(int width);
// A text field: letters, digits, the blank and the signs in `signs`.
QString TextCharacter(char32_t ch, const QString& signs);
// A name: letters, the blank and the signs in `signs`.
QString NameCharacter(char32_t ch, const QString& signs);
// Digits only.
QString Digit(char32_t ch);
// An amount: digits and the decimal comma.
QString Amount(char32_t ch);
// An amount of whole figures: no decimal comma.
QString WholeAmount(char32_t ch);
// An amount that cannot be negative.
QString Negative();
// An amount of at most `digits` figures before the comma.
QString IntegerDigits(int digits);
// An amount of at most `decimals` figures after the comma.
QString Decimals(int decimals);
// The same three said of a paste, which is refused whole: nothing of it was taken, and the field
// may well have room for something shorter.
QString PastedWidth(int width);
QString PastedIntegerDigits(int digits);
QString PastedDecimals(int decimals);
// A date, typed as its digits.
QString Date(char32_t ch);
// A mark (X).
QString Mark(char32_t ch);
// A yes or no.
QString YesNo(char32_t ch);
// A character a text field cannot hold (ui::HoldOnly).
QString Held(char32_t ch);
// A clipboard key (paste, cut, undo) in a field that takes typed keys only.
QString Clipboard();
// A key the field takes elsewhere, or at another moment, but not now.
QString NotHere();
// What was typed into a box that opens a dialog, which has no field for it.
QString NoFieldForTyped();
// A key typed after a choice's code, which no choice has.
QString NoChoiceCode(char32_t ch);
// A paste holding a control character other than a line break or a tab.
QString PastedControl();
// A change to a field the program fills, or that waits for another datum.
QString Locked();
// A clipboard key in a box whose value its dialog gives.
QString ClipboardInOpener();
// A change to a field a single member's view of a household shows.
QString MemberView();
// A value left in a field whose check refuses it: not stored.
QString InvalidLeft();
// A key typed into a box whose dialog did not open (a message said why).
QString NotOpened();
// A name typed into a plain list that begins no word of its lines.
QString NoLineBegins(const QString& typed);
// A key the calculator's display has no button for.
QString CalculatorKey(char32_t ch);
// A key a search by a heading's number does not take.
QString HeadingNumber(char32_t ch);
// The amount a box shows waits in its dialog for its holder, where the keyboard is.
QString AmountAwaitsHolder();
// The amount a box shows is locked in its dialog by another of its data.
QString AmountLocked();
}  // namespace refused

}  // namespace ui
