#ifdef QT_CORE_LIB
#include "platform/strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace platform {

QString UnescapeTsv(const QString& value) {
  if (value == QLatin1String("\\N")) return {};
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    QChar c = value[i];
    if (c == u'\\' && i + 1 < value.size()) {
      QChar n = value[++i];
      if (n == u't') out += u'\t';
      else if (n == u'n') out += u'\n';
      else if (n == u'\\') out += u'\\';
      else { out += u'\\'; out += n; }
    } else {
      out += c;
    }
  }
  return out;
}

namespace {
// Plain decimal ids read directly; anything else as Qt reads a number.
int RowId(QStringView text, bool* ok) {
  if (text.size() > 0 && text.size() < 10) {
    int id = 0;
    for (QChar c : text) {
      if (c < u'0' || c > u'9') return text.toInt(ok);
      id = id * 10 + (c.unicode() - u'0');
    }
    *ok = true;
    return id;
  }
  return text.toInt(ok);
}
}  // namespace

int StringTable::ParseTsv(const QString& content) {
  content_ = content;
  rows_.clear();
  int rows = 0;
  const QStringView all(content_);
  qsizetype pos = all.indexOf(u'\n');  // line 0: column names
  while (pos >= 0 && pos < all.size()) {
    const qsizetype begin = pos + 1;
    const qsizetype end = all.indexOf(u'\n', begin);
    QStringView line = all.mid(begin, (end < 0 ? all.size() : end) - begin);
    pos = end;
    if (line.endsWith(u'\r')) line.chop(1);
    const qsizetype tab = line.indexOf(u'\t');
    if (tab <= 0) continue;
    bool ok = false;
    const int id = RowId(line.left(tab), &ok);
    if (!ok) continue;
    rows_.push_back({id, begin + tab + 1, line.size() - tab - 1});
    ++rows;
  }
  // By id, the later of two rows with one id in place of the earlier.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  std::vector<Row> unique;
  unique.reserve(rows_.size());
  for (const Row& r : rows_) {
    if (!unique.empty() && unique.back().id == r.id) unique.back() = r;
    else unique.push_back(r);
  }
  rows_ = std::move(unique);
  return rows;
}

const StringTable::Row* StringTable::Find(int id) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, int v) { return r.id < v; });
  return it != rows_.end() && it->id == id ? &*it : nullptr;
}

QString StringTable::Get(int id) const {
  if (auto o = overrides_.find(id); o != overrides_.end()) return o->second;
  const Row* r = Find(id);
  if (!r) return {};
  const QStringView value = QStringView(content_).mid(r->begin, r->length);
  return value.contains(u'\\') ? UnescapeTsv(value.toString()) : value.toString();
}

int StringTable::Size() const {
  int n = static_cast<int>(rows_.size());
  for (const auto& [id, text] : overrides_)
    if (!Find(id)) ++n;
  return n;
}

namespace {
char g_language = 'e';

StringTable LoadTable(char letter) {
  StringTable t;
  QFile f(QStringLiteral(":/strings/%1.tsv").arg(QChar(letter)));
  if (f.open(QIODevice::ReadOnly)) t.ParseTsv(QString::fromUtf8(f.readAll()));
  return t;
}
}  // namespace

const StringTable& Strings(char letter) {
  // Kept to the end of the process: freeing a table's text at exit only delays the exit.
  static auto* const tables = new std::map<char, StringTable>;
  auto it = tables->find(letter);
  if (it == tables->end()) it = tables->emplace(letter, LoadTable(letter)).first;
  return it->second;
}

bool LanguageInstalled(char letter) { return QFile::exists(QStringLiteral(":/strings/%1.tsv").arg(QChar(letter))); }

QString QtCatalogueName(char letter) {
  switch (letter) {
    case 'e': return QStringLiteral("qt_es");
    case 'c':
    case 'v': return QStringLiteral("qt_ca");  // Valencian reads Qt's Catalan texts
    case 'g': return QStringLiteral("qt_gl");
    default: return {};
  }
}

namespace {
// Qt's own dialogs (their standard buttons, the print dialog) in the program's words
// (resources/strings/toolkit.tsv): each text Qt asks for, by its context and English source, is a
// string of the program (its id) or has its words in each language. Asked before Qt's catalogue,
// so that every window of the toolkit the program opens names each thing as the program does; what
// the table lacks is left to the catalogue. A source's blanks are kept ("Show " leads a column's name).
class OwnToolkitWords : public QTranslator {
 public:
  OwnToolkitWords() {
    QFile f(QStringLiteral(":/strings/toolkit.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
      QString line = lines[i];
      if (line.endsWith(u'\r')) line.chop(1);
      QStringList cells = line.split(u'\t');
      if (cells.size() < 3) continue;
      while (cells.size() < 7) cells.append(QString());
      Words w;
      w.id = cells[2].toInt();
      for (int l = 0; l < 4; ++l) w.texts[static_cast<std::size_t>(l)] = UnescapeTsv(cells[3 + l]);
      words_.emplace(cells[0].toStdString() + '\x1f' + cells[1].toStdString(), std::move(w));
    }
  }
  bool isEmpty() const override { return words_.empty(); }
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    if (!context || !source) return {};
    const auto found = words_.find(std::string(context) + '\x1f' + source);
    if (found == words_.end()) return {};
    if (found->second.id) return LoadString(found->second.id);
    static constexpr std::string_view kLetters = "ecgv";
    const std::size_t l = kLetters.find(Language());
    return found->second.texts[l == std::string_view::npos ? 0 : l];
  }

 private:
  struct Words {
    int id = 0;
    std::array<QString, 4> texts;  // e, c, g, v
  };
  std::map<std::string, Words> words_;
};

// Qt's own dialogs and buttons (print and file dialogs, Yes/No/Cancel) follow the interface
// language: the program's words first, then the system's Qt catalogue; without either they stay
// in Qt's English.
void InstallQtTranslator(char letter) {
  static QTranslator* installed = nullptr;
  static QString installedName;
  auto* app = QCoreApplication::instance();
  if (!app) return;
  static OwnToolkitWords* own = [app] {
    auto* t = new OwnToolkitWords;
    t->setParent(app);
    return t;
  }();
  const QString name = QtCatalogueName(letter);
  if (!installed || name != installedName) {
    if (installed) {
      QCoreApplication::removeTranslator(installed);
      delete installed;
      installed = nullptr;
      installedName.clear();
    }
    if (!name.isEmpty()) {
      auto* t = new QTranslator(app);
      if (t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        installed = t;
        installedName = name;
      } else {
        delete t;
      }
    }
  }
  // The translator installed last is asked first.
  QCoreApplication::removeTranslator(own);
  QCoreApplication::installTranslator(own);
}
}  // namespace

void SetLanguage(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  g_language = letter;
  InstallQtTranslator(letter);
}

char Language() { return g_language; }

QString LoadString(int id) {
  const StringTable& own = Strings(g_language);
  if (own.Has(id)) return own.Get(id);
  return Strings('e').Get(id);
}

}  // namespace platform
#endif
