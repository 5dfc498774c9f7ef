// The coded message dialog: table lookup and parsing, the real dialog's keys, re-entrancy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QLineEdit>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/owner_draw_button.h"
#include "support/ui_helpers.h"
#include "support/unfilled_messages.h"

namespace {

class MessageDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    src = std::make_shared<ui::MemoryMessageSource>();
    auto row = [&](const char* code, const char* title, const char* text, double n, const char* buttons) {
      src->Add("ERRORESE", code, {QString::fromUtf8(title), QString::fromUtf8(text), n, QString::fromUtf8(buttons)});
    };
    row("100R042", "AVISO  DE PRUEBA", "Importe %s fuera de límite   ", 2, "ACEPTAR@CORREGIR");
    row("100R043", "AVISO", "Revise el dato", 1, "ACEPTAR@");
    row("100R044", "AVISO", "Al 100% de %s\\nya", 1, "CONTINUAR ");
    row("100R045", "AVISO", "Sin botones", 2, "aceptar@corregir");
    ui::SetMessageSource(src);
    platform::SetLanguage('e');
  }
  void TearDown() override { ui::SetMessageSource(nullptr); }
  std::shared_ptr<ui::MemoryMessageSource> src;
};

// A finding about an amount, answered with Corregir: its row parsed, the keyboard in the amount.
TEST_F(MessageDlg, RowsAreParsedIntoTitleTextAndButtons) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* amount = new QLineEdit(QStringLiteral("1.000,00"), &window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(amount);
  layout->addWidget(other);
  ASSERT_TRUE(qxtest::ShowActive(&window));
  other->setFocus();
  qxtest::ScriptedMessages script({8});
  EXPECT_EQ(ui::ShowFinding(amount, "100R042XYZ", platform::kIconHand, "1.000,00"), kAnsCorregir);  // cut to seven
  const ShownMessage& m = script.shown.at(0);
  EXPECT_EQ(m.title, "AVISO");
  EXPECT_EQ(m.text, QString::fromUtf8("Importe 1.000,00 fuera de límite"));
  EXPECT_EQ(m.buttons, kBtnAceptar | kBtnCorregir);
  qxtest::DeliverQueued();
  EXPECT_EQ(QApplication::focusWidget(), amount) << "the keyboard in the amount";
}

// Told as the test runner hears it: every Corregir whose field cannot take the keyboard (none named,
// hidden, disabled), each of two answered before the event loop turns.
std::vector<QString>& HeardUnaimed() {
  static std::vector<QString> heard;
  return heard;
}
void HearUnaimed(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (context.category && std::strcmp(context.category, qxtest::kUnaimedCategory) == 0) HeardUnaimed().push_back(text);
}

TEST_F(MessageDlg, ACorregirIsToldUnlessItsFieldTakesTheKeyboard) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* shown = new QLineEdit(&window);
  auto* disabled = new QLineEdit(&window);
  auto* hidden = new QLineEdit(&window);
  for (QLineEdit* e : {shown, disabled, hidden}) layout->addWidget(e);
  disabled->setEnabled(false);
  hidden->hide();
  ASSERT_TRUE(qxtest::ShowActive(&window));
  struct Case {
    const char* what;
    std::vector<QWidget*> answered;  // the field each Corregir names, in turn
    std::size_t told;
  } const cases[] = {
      {"a shown field", {shown}, 0},
      {"a disabled field", {disabled}, 1},
      {"a hidden field", {hidden}, 1},
      {"no field", {nullptr}, 1},
      {"two answers, both aimed", {shown, shown}, 0},
      {"two answers, the first unaimed", {nullptr, shown}, 1},
      {"two answers, the second at a disabled field", {shown, disabled}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeardUnaimed().clear();
    const QtMessageHandler runner = qInstallMessageHandler(HearUnaimed);
    {
      qxtest::ScriptedMessages script(std::deque<int>(c.answered.size(), kAnsCorregir));
      for (QWidget* field : c.answered) {
        if (field) {
          ui::ShowFinding(field, "100R042", platform::kIconHand, "1");
        } else {
          ui::ShowMessage(&window, "100R042", platform::kIconHand, "1");
        }
      }
      qxtest::DeliverQueued();
    }
    qInstallMessageHandler(runner);
    EXPECT_EQ(HeardUnaimed().size(), c.told);
  }
}

TEST_F(MessageDlg, TextAndButtonCases) {
  struct Case {
    const char* code;
    const char* extra;
    const char* text;
    int buttons;
  } cases[] = {
      {"100R043", "", "Revise el dato", kBtnAceptar},
      {"100R043", "X", "Revise el dato X", kBtnAceptar},                 // no "%s": appended
      {"100R044", "50", "Al 100% de 50ya", kBtnContinuar},
      {"100R045", "", "Sin botones", 0},                                  // lower-case words: no button
      {"NOEXIST", "", "NOEXIST", kBtnAceptar},
      {"NOEXIST", "texto", "texto", kBtnAceptar},
      {"", "solo texto", "solo texto", kBtnAceptar},
      {"", "", "", 0},
  };
  for (const Case& c : cases) {
    qxtest::ScriptedMessages script;
    ui::ShowMessage(nullptr, c.code, platform::kIconAsterisk, QString::fromUtf8(c.extra));
    EXPECT_EQ(script.shown.at(0).text, QString::fromUtf8(c.text)) << c.code << " " << c.extra;
    EXPECT_EQ(script.shown.at(0).buttons, c.buttons) << c.code;
  }
}

// A message asked for without the text of its "%s" is reported (the test runner fails the test
// that showed it) and never shows the placeholder; filled, or without one, nothing is reported.
TEST_F(MessageDlg, AnUnfilledPlaceholderIsReportedAndNotShown) {
  struct Case {
    const char* code;
    const char* extra;
    const char* text;
    int reports;
  } cases[] = {
      {"100R044", "", "Al 100% de ya", 1},  // a stray "%" shown, "\n" dropped
      {"100R044", "50", "Al 100% de 50ya", 0},
      {"100R042", "", "Importe  fuera de límite", 1},
      {"100R043", "", "Revise el dato", 0},
      {"", "", "", 0},
  };
  for (const Case& c : cases) {
    qxtest::AllowUnfilled allow;
    qxtest::ScriptedMessages script;
    ui::ShowMessage(nullptr, c.code, platform::kIconAsterisk, QString::fromUtf8(c.extra));
    EXPECT_EQ(script.shown.at(0).text, QString::fromUtf8(c.text)) << c.code << " " << c.extra;
    EXPECT_GE(allow.Seen(), c.reports) << c.code << " " << c.extra;
    if (c.reports == 0) {
      EXPECT_EQ(allow.Seen(), 0) << c.code << " " << c.extra;
    }
  }
}

// One dialog shown again keeps its first answer, unless "Corregir" sets it anew.
TEST_F(MessageDlg, ResultIsKeptBetweenShows) {
  CMessageDlg dlg;
  qxtest::WhenModal([](QWidget* m) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_Return); });
  EXPECT_EQ(dlg.Show("100R043", platform::kIconHand), kAnsAceptar);
  qxtest::WhenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });  // no buttons: 2
  EXPECT_EQ(dlg.Show("100R045", platform::kIconHand), kAnsAceptar);        // 2 does not replace it
  qxtest::WhenModal([](QWidget* m) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(dlg.Show("100R042", platform::kIconHand, "1"), kAnsCorregir);  // 8 sets it anew
}

TEST_F(MessageDlg, ShowFromInsideAShownMessageReturnsAtOnce) {
  qxtest::ScriptedMessages script({1});
  int inner = 0;
  script.onShow = [&](const ShownMessage&) { inner = ui::ShowMessage(nullptr, "100R043", platform::kIconHand); };
  ui::ShowMessage(nullptr, "100R043", platform::kIconHand);
  EXPECT_EQ(inner, kAnsNone);
  EXPECT_EQ(script.shown.size(), 1u);
}

// The real dialog: Enter and Esc press the focused button; "Co&rregir" answers 8.
TEST_F(MessageDlg, KeysOnTheRealDialog) {
  struct Case {
    std::vector<Qt::Key> keys;
    int answer;
  } cases[] = {
      {{Qt::Key_Return}, kAnsAceptar},
      {{Qt::Key_Escape}, kAnsAceptar},
      {{Qt::Key_Tab, Qt::Key_Return}, kAnsCorregir},
      {{Qt::Key_Tab, Qt::Key_Escape}, kAnsCorregir},
      {{Qt::Key_Tab, Qt::Key_Space}, kAnsCorregir},
  };
  for (const Case& c : cases) {
    CMessageDlg dlg;
    QString caption8;
    qxtest::WhenModal([&](QWidget* m) {
      caption8 = dlg.GetDlgItem(8)->isVisible() ? static_cast<QPushButton*>(dlg.GetDlgItem(8))->text() : QString();
      for (Qt::Key k : c.keys) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, k);
    });
    EXPECT_EQ(dlg.Show("100R042", platform::kIconHand, "1"), c.answer);
    EXPECT_EQ(caption8, "Co&rregir");
  }
}

// A question whose Aceptar or Continuar throws away what was entered (a declaration deleted, the
// spouse's data, the rows that depend on a value) keeps it when Return or Escape is pressed at once;
// a check that only asks to look again answers Aceptar on Return as before. A plain Yes/No question
// asked with "No" as its safe answer gives "No" on Return.
// Every question of the message tables, in the four languages: Return or Escape pressed as soon as
// it shows gives the answer that keeps what the user entered. A question whose text says that
// something will be deleted ("se borrará", "borrar") proceeds with its first button (Aceptar or
// Continuar), so its keeping answer is its second (Cancelar or Corregir), whatever the table says.
TEST_F(MessageDlg, ReturnOrEscapeAtOnceKeepsWhatAQuestionWouldThrowAway) {
  ui::SetMessageSource(qxtest::AuthoredMessages());
  struct Question {
    QString text, buttons, safe;
  };
  std::map<QString, std::map<char, Question>> questions;  // code -> language -> row
  for (const char l : {'E', 'C', 'G', 'V'}) {
    QFile f(QStringLiteral(QX_SOURCE_DIR "/resources/db/DatLocal/ERRORES") + QChar(l) + QStringLiteral(".tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList head = lines.value(0).split(u'\t');
    const qsizetype code = head.indexOf(QStringLiteral("Coderror")), text = head.indexOf(QStringLiteral("TextError")),
                    count = head.indexOf(QStringLiteral("numbotones")), words = head.indexOf(QStringLiteral("TextBotone")),
                    safe = head.indexOf(QStringLiteral("Segura"));
    ASSERT_GE(safe, 0) << "the message table " << l << " has no column for a question's keeping answer";
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList c = lines[i].split(u'\t');
      if (c.size() <= safe || c[count].toDouble() != 2.0) continue;
      questions[c[code]][l] = {c[text], c[words], c[safe]};
    }
  }
  ASSERT_GT(questions.size(), 50u);
  const QRegularExpression deletes(QStringLiteral("borr"), QRegularExpression::CaseInsensitiveOption);
  const auto answerOf = [](const QString& word) {
    const QString w = word.trimmed().toUpper();
    return w == u"CANCELAR" ? kAnsCancelar : w == u"CORREGIR" ? kAnsCorregir : w == u"CONTINUAR" ? kAnsContinuar
                                                                                                  : kAnsAceptar;
  };
  int deleting = 0;
  for (const auto& [code, rows] : questions) {
    SCOPED_TRACE(code.toStdString());
    ASSERT_EQ(rows.size(), 4u) << code.toStdString() << " is a question in only some languages";
    const Question& es = rows.at('E');
    const QStringList esWords = es.buttons.split(u'@');
    for (const auto& [l, q] : rows)
      EXPECT_TRUE(q.safe == u"1" || q.safe == u"2")
          << code.toStdString() << " (" << l << ") does not say which answer keeps what was entered: \""
          << q.safe.toStdString() << "\"";
    for (const auto& [l, q] : rows)
      EXPECT_EQ(q.safe, es.safe) << code.toStdString() << " keeps with another answer in language " << l;
    const bool discards = es.text.contains(deletes);
    deleting += discards ? 1 : 0;
    const int keeping = answerOf(esWords.value(discards ? 1 : es.safe.toInt() - 1));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      CMessageDlg dlg;
      qxtest::WhenModal([&](QWidget* m) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, key); });
      // A question with a "%s" is asked with its text, as the program asks it.
      const QString extra = es.text.contains(QStringLiteral("%s")) ? QStringLiteral("1998") : QString();
      const int answer = dlg.Show(code, platform::kIconExclamation, extra);
      EXPECT_EQ(answer, keeping) << code.toStdString() << ": " << (key == Qt::Key_Return ? "Return" : "Escape")
                                 << " at once answered " << answer << " where \"" << es.text.toStdString() << "\" keeps with "
                                 << esWords.value(discards ? 1 : es.safe.toInt() - 1).toStdString();
    }
  }
  EXPECT_GE(deleting, 17) << "the questions that say they delete were not read";

  // A plain question's Yes acts: Return and Escape answer No. Asked whether to save, Return saves
  // and Escape cancels.
  struct Plain {
    PlainButtons buttons;
    Qt::Key key;
    int answer;
  } plain[] = {{PlainButtons::YesNo, Qt::Key_Return, kPlainNo},
               {PlainButtons::YesNo, Qt::Key_Escape, kPlainNo},
               {PlainButtons::YesNoCancel, Qt::Key_Return, kPlainYes},
               {PlainButtons::YesNoCancel, Qt::Key_Escape, kPlainCancel}};
  for (const Plain& c : plain) {
    qxtest::WhenModal([&](QWidget* m) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, c.key); });
    EXPECT_EQ(ui::ShowPlain(nullptr, QStringLiteral("QUILDEXAN"), QStringLiteral("¿Borrar?"), platform::kIconQuestion,
                            c.buttons),
              c.answer);
  }
}

// A flat button lit under the mouse, pressed and dragged off with the button held goes dark, and
// released there it answers nothing.
TEST_F(MessageDlg, AButtonDraggedOffWithTheMouseHeldGoesDark) {
  CMessageDlg dlg;
  std::vector<std::string> corners;  // the button's top-left pixel: its edge, or none
  bool stillShown = false;
  qxtest::WhenModal([&](QWidget* m) {
    auto* ok = qobject_cast<COwnerDrawButton*>(dlg.GetDlgItem(kAnsAceptar));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->IsFlat());
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    const auto corner = [&] {
      const QRgb c = ok->grab().toImage().pixel(0, 0);
      corners.push_back(c == ok->palette().color(QPalette::Light).rgb() ? "raised"
                        : c == ok->palette().color(QPalette::Mid).rgb() ? "sunken"
                        : c == face                                     ? "none"
                                                                        : QColor(c).name().toStdString());
    };
    const QPoint inside = ok->rect().center(), outside(-20, ok->rect().center().y());
    QTest::mouseMove(ok, QPoint(1, 1));
    QTest::mouseMove(ok, inside);
    corner();
    QTest::mousePress(ok, Qt::LeftButton, {}, inside);
    corner();
    QTest::mouseMove(ok, outside);
    corner();
    QTest::mouseRelease(ok, Qt::LeftButton, {}, outside);
    QApplication::processEvents();
    stillShown = m->isVisible();
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dlg.GetDlgItem(kAnsCorregir)), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.Show("100R042", platform::kIconHand, "1"), kAnsCorregir);
  EXPECT_EQ(corners, (std::vector<std::string>{"raised", "sunken", "none"}));
  EXPECT_TRUE(stillShown) << "released off the button, it answered";
}

TEST_F(MessageDlg, EmptyDialogWithoutButtonsEndsWithEscape) {
  CMessageDlg dlg;
  qxtest::WhenModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
  EXPECT_EQ(dlg.Show("", platform::kIconHand, ""), kAnsCancelar);
}

// Without a double the message service is the program's: the coded message dialog, and plain
// message boxes with the title, icon and buttons asked for and their answers.
TEST_F(MessageDlg, TheProgramsServiceShowsTheRealDialogs) {
  QString title;
  qxtest::WhenModal([&](QWidget* m) {
    title = m->windowTitle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_Return);
  });
  EXPECT_EQ(ui::ShowMessage(nullptr, "100R043", platform::kIconHand), kAnsAceptar);
  EXPECT_EQ(title, "AVISO");

  struct Case {
    int icon;
    PlainButtons buttons;
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::StandardButton pressed;
    int answer;
  } cases[] = {
      {0, PlainButtons::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, kPlainOk},
      {platform::kIconHand, PlainButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, kPlainOk},
      {platform::kIconExclamation, PlainButtons::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, kPlainOk},
      {platform::kIconQuestion, PlainButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No, kPlainNo},
      {platform::kIconAsterisk, PlainButtons::YesNoCancel, QMessageBox::Information,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, kPlainYes},
      {platform::kIconAsterisk, PlainButtons::YesNoCancel, QMessageBox::Information,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, kPlainCancel},
  };
  for (const Case& c : cases) {
    QString shownTitle, shownText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qxtest::WhenModal([&](QWidget* m) {
      auto* box = qobject_cast<QMessageBox*>(m);
      ASSERT_NE(box, nullptr);
      shownTitle = box->windowTitle();
      shownText = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      box->button(c.pressed)->click();
    });
    EXPECT_EQ(ui::ShowPlain(nullptr, QStringLiteral("QUILDEXAN"), QStringLiteral("Texto"), c.icon, c.buttons), c.answer);
    EXPECT_EQ(shownTitle, "QUILDEXAN");
    EXPECT_EQ(shownText, "Texto");
    EXPECT_EQ(icon, c.shownIcon) << c.icon;
    EXPECT_EQ(buttons, c.shownButtons) << c.icon;
  }

  // A question whose Yes makes what may hide the user's files (a new store where none was found)
  // answers No to the Return key, also where the desktop puts Yes first (and gives it the focus).
  struct YesFirst : QProxyStyle {
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* out) const override {
      return hint == SH_DialogButtonLayout ? QDialogButtonBox::WinLayout : QProxyStyle::styleHint(hint, option, widget, out);
    }
  };
  const QString style = QApplication::style()->name();
  QApplication::setStyle(new YesFirst(QStyleFactory::create(style)));
  bool defaultNo = false;
  qxtest::WhenModal([&](QWidget* m) {
    auto* box = qobject_cast<QMessageBox*>(m);
    ASSERT_NE(box, nullptr);
    defaultNo = box->defaultButton() == box->button(QMessageBox::No);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : box, Qt::Key_Return);
  });
  EXPECT_EQ(ui::ShowPlain(nullptr, QStringLiteral("QUILDEXAN"), QStringLiteral("¿Crear?"), platform::kIconQuestion,
                          PlainButtons::YesNo),
            kPlainNo);
  QApplication::setStyle(style);
  EXPECT_TRUE(defaultNo);
}

// A plain message names its OK and Cancel as the coded messages name theirs, in every language:
// never the toolkit's own word ("D'acord" in Catalan and Valenciano) beside every other message's
// "Acceptar".
TEST_F(MessageDlg, APlainMessageNamesItsButtonsAsTheCodedOnesDo) {
  ui::SetMessageSource(qxtest::AuthoredMessages());
  const auto captions = [](QWidget* m) {
    QStringList out;
    for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
      if (b->isVisible()) out << b->text().remove(u'&').trimmed().toLower();
    out.sort();
    return out;
  };
  // Shows a message with `show`, reads its buttons and leaves it with Escape.
  const auto buttonsOf = [&](const std::function<void()>& show) {
    QStringList shown;
    qxtest::WhenModal([&](QWidget* m) {
      shown = captions(m);
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : m, Qt::Key_Escape);
    });
    show();
    return shown;
  };
  for (char l : {'e', 'c', 'g', 'v'}) {
    SCOPED_TRACE(std::string("language ") + l);
    platform::SetLanguage(l);
    const QStringList codedOk = buttonsOf([] { ui::ShowMessage(nullptr, "WIN1224", platform::kIconExclamation); });
    const QStringList codedOkCancel = buttonsOf([] { ui::ShowMessage(nullptr, "WIN002", platform::kIconQuestion); });
    ASSERT_EQ(codedOk.size(), 1);
    ASSERT_EQ(codedOkCancel.size(), 2);
    const QStringList plainOk = buttonsOf([] {
      ui::ShowPlain(nullptr, QStringLiteral("QUILDEXAN"), QStringLiteral("Texto"), platform::kIconAsterisk, PlainButtons::Ok);
    });
    EXPECT_EQ(plainOk.join(u'|').toStdString(), codedOk.join(u'|').toStdString());
    const QStringList plainQuestion = buttonsOf([] {
      ui::ShowPlain(nullptr, QStringLiteral("QUILDEXAN"), QStringLiteral("¿Guardar?"), platform::kIconQuestion,
                    PlainButtons::YesNoCancel);
    });
    const QString cancel = codedOkCancel[0] == codedOk[0] ? codedOkCancel[1] : codedOkCancel[0];
    EXPECT_TRUE(plainQuestion.contains(cancel)) << plainQuestion.join(u'|').toStdString() << " has no \""
                                                << cancel.toStdString() << "\"";
  }
  platform::SetLanguage('e');
}

TEST_F(MessageDlg, SqliteSourceBindsTheCodeAndReadsTheLanguageTable) {
  QTemporaryDir dir;
  const QString path = dir.filePath("DatLocal.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE ERRORESC (Coderror TEXT, TituError TEXT, TextError TEXT, numbotones REAL, TextBotone TEXT, Segura REAL);"
               "INSERT INTO ERRORESC VALUES ('100R025', 'AVÍS', 'No es pot modificar', 1, 'ACCEPTAR@', NULL);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  auto src = std::make_shared<ui::DatabaseMessageSource>(path);
  ASSERT_TRUE(src->IsOpen());
  EXPECT_TRUE(src->Find("ERRORESC", "100r025").has_value());
  EXPECT_FALSE(src->Find("ERRORESC", "x' OR '1'='1").has_value());
  EXPECT_FALSE(src->Find("ERRORESC; DROP TABLE ERRORESC", "100R025").has_value());
  ui::SetMessageSource(src);
  platform::SetLanguage('c');
  qxtest::ScriptedMessages script;
  ui::ShowMessage(nullptr, "100R025", platform::kIconExclamation);
  EXPECT_EQ(script.shown.at(0).title, QString::fromUtf8("AVÍS"));
  EXPECT_EQ(script.shown.at(0).buttons, kBtnAceptar);
  platform::SetLanguage('e');
}

TEST_F(MessageDlg, AuthoredTablesHoldEveryCodeOfTheFrameworkInFourLanguages) {
  auto authored = qxtest::AuthoredMessages();
  for (const char* code : {"WIN070", "100R025", "WIN009", "WIN010", "WIN007", "WIN008", "100R147", "WIN022"})
    for (char l : {'e', 'c', 'g', 'v'}) {
      const auto row = authored->Find(ui::MessageTableName(l), code);
      ASSERT_TRUE(row.has_value()) << code << l;
      ui::SetMessageSource(authored);
      platform::SetLanguage(l);
      CMessageDlg dlg;
      EXPECT_TRUE(dlg.LookUpMessage(code));
      EXPECT_EQ(dlg.Buttons(), kBtnAceptar) << code << l;  // the button word of the language
    }
  platform::SetLanguage('e');
}

}  // namespace
