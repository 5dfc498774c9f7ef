// A window as the user meets it on the smallest screen the program supports (1280x800): it fits,
// its title is read whole in its title bar, it opens wholly on the screen, every control it shows
// lies inside it at a size it can be seen at, every label's text is read whole in its label (a
// wrapped one in the lines it wraps into), and no two of its controls answer the same Alt+letter;
// nor two items of one menu.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace qxtest {

inline constexpr int kSmallestScreenWidth = 1280;
inline constexpr int kSmallestScreenHeight = 800;

inline std::string Describe(const QWidget* w) {
  QString what = QString::fromLatin1(w->metaObject()->className());
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  if (!text.isEmpty()) what += QStringLiteral(" \"%1\"").arg(text.left(40));
  if (!w->objectName().isEmpty()) what += QStringLiteral(" #") + w->objectName();
  return what.toStdString();
}

// The controls a user reads or works: not the parts that Qt builds inside a composite control.
inline bool IsUserControl(const QWidget* w, const QWidget* window) {
  if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
      !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QLabel*>(w) &&
      !qobject_cast<const QAbstractSpinBox*>(w) && !qobject_cast<const QGroupBox*>(w) &&
      !qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QTabBar*>(w))
    return false;
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
      return false;
    // Inside a scrolling area the control is seen by scrolling, not within the window.
    if (qobject_cast<const QAbstractScrollArea*>(p)) return false;
  }
  return !w->objectName().startsWith(QLatin1String("qt_"));
}

// What the text of a label shown as plain text needs beyond its room (empty when it is read whole):
// the lines it wraps into at its width, or its one line's length.
inline std::string CutText(const QLabel* l) {
  const QString text = l->text();
  if (text.isEmpty() || l->textFormat() == Qt::RichText ||
      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
    return {};
  const int margin = l->margin() + std::max(l->indent(), 0);
  const QRect room = l->contentsRect().adjusted(margin, margin, -margin, -margin);
  int flags = Qt::TextExpandTabs | (l->buddy() ? Qt::TextShowMnemonic : 0);
  if (l->wordWrap()) flags |= Qt::TextWordWrap;
  const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
  if (need.height() <= room.height() && (l->wordWrap() || need.width() <= room.width())) return {};
  return "needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) + " for its text and has " +
         std::to_string(room.width()) + "x" + std::to_string(room.height());
}

// What is wrong with `window` as shown now (empty when it fits).
inline std::vector<std::string> FitProblems(QWidget* window) {
  std::vector<std::string> out;
  const QSize size = window->frameGeometry().size().expandedTo(window->size());
  if (size.width() > kSmallestScreenWidth || size.height() > kSmallestScreenHeight)
    out.push_back("the window is " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
  // Its title is read whole in its title bar, which holds the title beside the window's icon and
  // three buttons, each about as wide as the bar is high (measured in the program's window font
  // made bold, no narrower than a window manager's title font).
  if (!window->windowTitle().isEmpty()) {
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    const int framedBar = window->geometry().top() - window->frameGeometry().top();
    const int bar = std::max(framedBar, m.height() + 6);
    const int need = m.horizontalAdvance(window->windowTitle()) + 5 * bar;
    if (size.width() < need)
      out.push_back("its title \"" + window->windowTitle().toStdString() + "\" needs a window " + std::to_string(need) +
                    " wide and it is " + std::to_string(size.width()));
  }
  const QRect inside = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !IsUserControl(w, window)) continue;
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (r.width() <= 0 || r.height() <= 0) out.push_back(Describe(w) + " has no size");
    else if (!inside.contains(r)) out.push_back(Describe(w) + " lies outside the window");
    else if (w->parentWidget() && w->parentWidget() != window &&
             !w->parentWidget()->rect().contains(QRect(w->pos(), w->size())))
      out.push_back(Describe(w) + " is cut by its frame");
    else if (auto* l = qobject_cast<const QLabel*>(w)) {
      if (std::string cut = CutText(l); !cut.empty()) out.push_back(Describe(w) + " " + cut);
    }
  }
  return out;
}

// What is wrong with where `window` opened (empty when it opened wholly on the smallest screen
// the program supports, and wholly on the screen it opened on when it is no larger than that).
inline std::vector<std::string> PlacementProblems(QWidget* window) {
  std::vector<std::string> out;
  const QRect f = window->frameGeometry();
  const auto where = [&f] {
    return "opens at (" + std::to_string(f.left()) + ", " + std::to_string(f.top()) + ") " + std::to_string(f.width()) +
           "x" + std::to_string(f.height());
  };
  if (!QRect(0, 0, kSmallestScreenWidth, kSmallestScreenHeight).contains(f))
    out.push_back(where() + ", past a 1280x800 screen");
  if (const QScreen* screen = window->screen()) {
    const QRect area = screen->availableGeometry();
    if (f.width() <= area.width() && f.height() <= area.height() && !area.contains(f))
      out.push_back(where() + ", past the edge of its " + std::to_string(area.width()) + "x" +
                    std::to_string(area.height()) + " screen");
  }
  return out;
}

// The Alt+letter of a caption, 0 when it has none ("&&" is a plain ampersand).
inline QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// The letters that two or more shown controls of `window` answer, with the controls: as it shows
// now, then with each page of its tab folders shown in turn.
inline std::vector<std::string> MnemonicClashesNow(QWidget* window);
inline std::vector<std::string> MnemonicClashes(QWidget* window) {
  std::vector<std::string> out = MnemonicClashesNow(window);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == shown || !tabs->isTabVisible(i)) continue;
      tabs->setCurrentIndex(i);
      for (const std::string& p : MnemonicClashesNow(window))
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p + " (tab \"" + tabs->tabText(i).toStdString() + "\")");
    }
    tabs->setCurrentIndex(shown);
  }
  return out;
}

inline std::vector<std::string> MnemonicClashesNow(QWidget* window) {
  std::map<QChar, std::vector<std::string>> byLetter;
  auto note = [&](const QString& text, const std::string& who) {
    const QChar c = MnemonicOf(text);
    if (!c.isNull()) byLetter[c].push_back(who);
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) note(b->text(), Describe(w));
    else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) note(l->text(), Describe(w));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) note(g->title(), Describe(w));
    else if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i)) note(t->tabText(i), "tab \"" + t->tabText(i).toStdString() + "\"");
  }
  std::vector<std::string> out;
  for (const auto& [letter, who] : byLetter) {
    if (who.size() < 2) continue;
    std::string line = "Alt+" + QString(letter).toStdString() + ":";
    for (const std::string& w : who) line += " " + w;
    out.push_back(line);
  }
  return out;
}

// The items of a menu that share an Alt letter, by the items' places among `texts` (each item's
// text, its accelerator after a tab), one group a letter.
inline std::vector<std::vector<std::size_t>> SharedMenuLetters(const std::vector<QString>& texts) {
  std::map<QChar, std::vector<std::size_t>> byLetter;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (const QChar c = MnemonicOf(texts[i].section(QLatin1Char('\t'), 0, 0)); !c.isNull()) byLetter[c].push_back(i);
  std::vector<std::vector<std::size_t>> out;
  for (const auto& [letter, items] : byLetter)
    if (items.size() > 1) out.push_back(items);
  return out;
}

// The letters that two or more items of a menu answer, with the items: one line each, `menu`
// naming the menu. A group whose items all lie in one group of `kept` (places, as
// SharedMenuLetters gives them) is kept.
inline std::vector<std::string> MenuMnemonicClashes(const std::vector<QString>& texts, const std::string& menu,
                                                    const std::vector<std::vector<std::size_t>>& kept = {}) {
  std::vector<std::string> out;
  for (const std::vector<std::size_t>& group : SharedMenuLetters(texts)) {
    if (std::any_of(kept.begin(), kept.end(), [&](const std::vector<std::size_t>& k) {
          return std::all_of(group.begin(), group.end(),
                             [&](std::size_t i) { return std::find(k.begin(), k.end(), i) != k.end(); });
        }))
      continue;
    std::string line = menu + ": Alt+" + QString(MnemonicOf(texts[group[0]].section(QLatin1Char('\t'), 0, 0))).toStdString() + ":";
    for (std::size_t i : group) line += " \"" + texts[i].section(QLatin1Char('\t'), 0, 0).toStdString() + "\"";
    out.push_back(line);
  }
  return out;
}

// The same for a menu's items as it shows them (separators aside), then for each of its submenus,
// named by its title.
inline std::vector<std::string> MenuMnemonicClashes(const QList<QAction*>& items, const std::string& menu) {
  std::vector<QString> texts;
  std::vector<std::string> out;
  for (QAction* a : items) {
    if (!a->isVisible() || a->isSeparator()) continue;
    texts.push_back(a->text());
    if (a->menu())
      for (const std::string& p :
           MenuMnemonicClashes(a->menu()->actions(), menu + " > " + a->text().remove(QLatin1Char('&')).toStdString()))
        out.push_back(p);
  }
  for (const std::string& p : MenuMnemonicClashes(texts, menu)) out.push_back(p);
  return out;
}

}  // namespace qxtest
