#include "app/app_texts.h"

#include <array>

#include "app/menu_texts.h"
#include "platform/strings.h"

namespace app {

namespace {

using menu_texts::CommandEntry;
using menu_texts::Entry;
using menu_texts::kCommands;
using menu_texts::kMenuTitles;
// The menus' own ids and the text ids the program names them by are one numbering.
constexpr bool SameId(int title, int text) { return title == text; }
static_assert(SameId(menu_texts::kFile, kStrMenuFile) && SameId(menu_texts::kTools, kStrMenuTools) &&
              SameId(menu_texts::kView, kStrMenuView) && SameId(menu_texts::kLanguage, kStrMenuLanguage) &&
              SameId(menu_texts::kWeb, kStrMenuWeb) && SameId(menu_texts::kHelp, kStrMenuHelp));

int Index(char letter) {
  switch (letter) {
    case 'c': return 1;
    case 'g': return 2;
    case 'v': return 3;
    default: return 0;
  }
}

const Entry* FindTitle(int id) {
  for (const auto& e : kMenuTitles)
    if (e.id == id) return &e;
  return nullptr;
}

const CommandEntry* FindCommand(int id) {
  for (const auto& e : kCommands)
    if (e.id == id) return &e;
  return nullptr;
}

QString Pick(const std::array<const char*, 4>& texts, char letter) {
  const char* t = texts[Index(letter)];
  if (!t || !*t) t = texts[0];
  return QString::fromUtf8(t ? t : "");
}

}  // namespace

void SetTextLanguage(char letter) {
  platform::SetLanguage(letter);
}
char TextLanguage() { return platform::Language(); }

QString Text(int id, char letter) {
  if (const Entry* e = FindTitle(id)) return Pick(e->text, letter);
  const platform::StringTable& table = platform::Strings(letter);
  return table.Has(id) ? table.Get(id) : platform::Strings('e').Get(id);
}
QString Text(int id) { return Text(id, platform::Language()); }
bool HasText(int id) { return FindTitle(id) || platform::Strings('e').Has(id); }

QString MenuText(int commandId) {
  const CommandEntry* c = FindCommand(commandId);
  return c ? Pick(c->menu, platform::Language()) : QString();
}
// A command's string holds its status-bar prompt, a line break and its tooltip.
QString TooltipText(int commandId) { return Text(commandId).section(QLatin1Char('\n'), -1); }
QString PromptText(int commandId) { return Text(commandId).section(QLatin1Char('\n'), 0, 0); }
CommandHelp CommandHelpTexts(int commandId) {
  const QString both = Text(commandId);
  return {both.section(QLatin1Char('\n'), 0, 0), both.section(QLatin1Char('\n'), -1)};
}

}  // namespace app
