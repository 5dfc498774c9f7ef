// The declarations index and the store as the user meets them through the program's commands:
// making, saving, closing, opening, renaming, duplicating and deleting declarations of both forms,
// a save that fails, save as, the capture question of a new income-tax declaration, and the
// messages and settings the shell reads.
#include "wiring_fixture.h"

#include <QScreen>
#include <QTest>
#include <QMdiArea>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <sqlite3.h>

#include "app/app_texts.h"
#include "app/program_assembly.h"
#include "blocks/form100_a.h"
#include "blocks/form100_e5.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_sections.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord005.h"
#include "forms/view/form_views.h"
#include "ui/controls/profile_store.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/message_source.h"
#include "ui/store/transfer_dialogs.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"
#include "support/focus_typist.h"
#include "support/full_disk.h"
#include "support/model_access.h"
#include "support/table_definition.h"
#include "support/wait.h"

namespace apptest::wiring {
namespace {

// The whole round of a user's session: create a declaration of each form, save (calculating),
// close, find them again, rename, duplicate, delete.
TEST_F(WiringTest, DeclarationsOfBothFormsFromTheIndexToTheStoreAndBack) {
  // Start-up: the index creates a wealth-tax declaration.
  script.push_back(Create(kWealth, true));
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->KindByte(), 3);
  EXPECT_EQ(Current()->Key(), kWealthStored);
  ASSERT_NE(Current()->Frame(), nullptr);
  EXPECT_EQ(a.MainFrame()->MdiArea()->subWindowList().size(), 1);
  ASSERT_NE(Current()->View(), nullptr) << "the declaration opens on its first page";
  EXPECT_EQ(Current()->View()->GetPageCode(), 301);
  EXPECT_TRUE(Enabled(ID_FILE_SAVE)) << "a new wealth-tax declaration is modified";
  EXPECT_FALSE(Enabled(ID_EXPORT)) << "not offered while a declaration is open";
  Trigger(ID_FILE_SAVE);
  EXPECT_FALSE(Enabled(ID_FILE_SAVE));

  // New: the saved declaration closes without a question, the index creates an income-tax one.
  CreateIncome(kIncome);
  Trigger(ID_FILE_NEW);
  EXPECT_EQ(saveQuestions, 0);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->KindByte(), 2);
  EXPECT_EQ(Current()->Key(), kIncome);
  EXPECT_EQ(a.MainFrame()->MdiArea()->subWindowList().size(), 1) << "the other declaration's frame went";
  EXPECT_EQ(a.MainFrame()->PaneText(1), QStringLiteral("DECLARANTE"));

  // Saving calculates: the salary less its expenses is the net work income.
  {
    std::uint8_t* secA = f100::record(Block(), f100::SectionA);
    f100::sec_a::Holder.set(secA, 2);
    f100::sec_a::MoneyPay.set(secA, 24000.0);
    f100::sec_a::SocialSecurity.set(secA, 1500.0);
    f100::sec_a::UnionDues.set(secA, 120.0);
  }
  Trigger(ID_FILE_SAVE);
  std::vector<std::uint8_t> stored = StoredBlock(kIncome);
  ASSERT_EQ(stored.size(), f100::kBlockSize);
  EXPECT_EQ(f100::sec_a::NetWorkIncome.get(f100::record(stored.data(), f100::SectionA), 1), 22380.0);

  Trigger(ID_FILE_CLOSE);
  EXPECT_EQ(a.GetCurrentDocument(), nullptr);
  EXPECT_TRUE(a.MainFrame()->MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(a.MainFrame()->PaneText(1), QString());

  // Open: both are listed with their forms; the wealth-tax one opens and calculates on save.
  script.push_back(Index([](IndexDlg& dlg) {
    EXPECT_EQ(dlg.Text(sid::kTotal), "2");
    EXPECT_EQ(dlg.Cell(RowOf(dlg, kWealthStored), 2), "714");
    EXPECT_EQ(dlg.Cell(RowOf(dlg, kIncome), 2), "IRPF");
    Select(dlg, kWealthStored);
    Click(dlg, sid::kSeleccionar);
  }));
  Trigger(ID_FILE_OPEN);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->KindByte(), 3);
  EXPECT_EQ(Current()->Key(), kWealthStored);
  std::uint8_t* result = f714::record(Block(), f714::Result);
  f714::result::Option24.set(result, 7);  // the calculation's final step resets it
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  stored = StoredBlock(kWealthStored);
  ASSERT_EQ(stored.size(), f714::kBlockSize);
  EXPECT_EQ(f714::result::Option24.get(f714::record(stored.data(), f714::Result)), 0);

  // The index renames (keeping the apostrophe), duplicates and deletes, asking with the message
  // table's questions; a taken name is no new name.
  script.push_back(Index([](IndexDlg& dlg) {
    Select(dlg, kIncome);
    Type(dlg, kRenamed);
    Click(dlg, sid::kRenombrar);
    Select(dlg, kRenamed);
    Click(dlg, sid::kDuplicar);
    EXPECT_GT(RowOf(dlg, "COPIA DE " + kRenamed), 0);
    Select(dlg, "COPIA DE " + kRenamed);
    Click(dlg, sid::kBaja);
    EXPECT_EQ(RowOf(dlg, "COPIA DE " + kRenamed), -1);
    Select(dlg, kWealthStored);
    Type(dlg, kRenamed);
    EXPECT_FALSE(dlg.IsEnabled(sid::kRenombrar)) << "a taken name is no new name";
    Click(dlg, sid::kCancelar);
  }));
  Trigger(ID_FILE_OPEN);
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{kWealthStored, kRenamed}));
  std::vector<QString> codes = coded.Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), QStringLiteral("WIN037")), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), QStringLiteral("WIN002")), codes.end());
  for (const ShownMessage& m : coded.shown)
    if (m.code == QStringLiteral("WIN002")) {
      EXPECT_TRUE(m.text.contains(QStringLiteral("borrar"))) << m.text.toStdString();
      EXPECT_EQ(m.buttons, kBtnAceptar | kBtnCancelar);
    }

  // The renamed declaration is found under its name with the apostrophe.
  script.push_back(Choose(kRenamed));
  Trigger(ID_FILE_OPEN);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Key(), kRenamed);
  EXPECT_EQ(f100::sec_a::NetWorkIncome.get(f100::record(Block(), f100::SectionA), 1),
            22380.0);
}

// A store whose record of blocks the program cannot use (a damaged store, another program's: other
// columns, a check its stamps fail, a column it does not fill, a unique index, a column of its own
// that writes would leave empty, a trigger, one that names a table the store lacks, which would
// stop the engine from renaming the record, no row ids, a view in its place, a virtual table of a
// module the engine lacks, with the tables that module kept, some without row ids) is told once, at
// the start that sets the record aside and makes it anew; so is a store with indexes of its tables
// the program cannot use (on a collation or a function the engine does not know, under a name of
// its own or the program's; unique where the program writes one value twice), which the start sets
// aside, keeping their definitions. In remote mode, where every change writes the record, "Alta"
// makes a declaration, its save stores it, "Guardar como" stores a copy, "Renombrar" and "Duplicar"
// in the index rename and copy it, and "Baja" deletes each, with nothing more said; the
// declaration the store held before is as it was. What was set aside stays in the store as it was,
// and the next start says nothing. What the message says of the record is what the program could
// not do with it, whatever the record would have done with a save.
TEST_F(WiringTest, AStoresRecordOfBlocksThatRefusesWritesIsSetAsideAndToldOnce) {
  WriteProfile("[Remota]\nRemota=1\n");
  const std::string ours = "CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE, SELLO VARCHAR(16) NOT NULL";
  // Written into the list of tables as another program's engine would have made it.
  const auto definedAs = [](const char* name, const char* sql) {
    return std::string("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '") + sql + "' WHERE name = '" +
           name + "'";
  };
  const struct {
    const char* what;
    std::string record;  // run on the program's store as an empty one is made
    const char* aside = "VERSIONES_APARTADA";  // the name the record is set aside under
    std::vector<std::string> indexes = {};     // or the indexes set aside
  } records[] = {
      {"other columns",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (KEY TEXT, STAMP TEXT); INSERT INTO VERSIONES VALUES ('A', 'B')"},
      {"a check the stamps fail", "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (" + ours + " CHECK (length(SELLO) = 8))"},
      {"a column the program does not fill",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (" + ours + ", EQUIPO TEXT NOT NULL); "
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', 'PC')"},
      {"a unique index on the key",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (" + ours + "); "
       "CREATE UNIQUE INDEX VERSIONES_SELLO ON VERSIONES (CLAVE); INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa')"},
      {"a column of its own a save would leave empty",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (" + ours + ", NOTA TEXT); "
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', NULL)"},
      // The program's own record, but for a trigger that empties the store whenever a stamp is written.
      {"a trigger",
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', NULL); "
       "CREATE TRIGGER VACIA AFTER INSERT ON VERSIONES BEGIN DELETE FROM DATOSDEC; END"},
      {"a trigger naming a table the store lacks",
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', NULL); "
       "CREATE TRIGGER \"ROTO \"\"A\"\"\" AFTER INSERT ON VERSIONES BEGIN DELETE FROM NOHAY; END"},
      // What an earlier opening set aside names a table the store no longer has.
      {"a record set aside before that names a table the store lacks",
       "CREATE TABLE NOHAY (A); CREATE VIEW VERSIONES_APARTADA AS SELECT A FROM NOHAY; DROP TABLE NOHAY; "
       "CREATE TRIGGER VACIA AFTER INSERT ON VERSIONES BEGIN DELETE FROM DATOSDEC; END",
       "VERSIONES_APARTADA_2"},
      {"a table without row ids",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (" + ours + ", COPIA VARCHAR(16), PRIMARY KEY (CLAVE, SELLO)) "
       "WITHOUT ROWID; INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', NULL)"},
      // A view that would say every block is known to the copies, and cannot be written.
      {"a view",
       "DROP TABLE VERSIONES; CREATE VIEW \"VERSIONES\" (CLAVE, SELLO, COPIA) AS "
       "SELECT CLAVE, 'ffffffffffffffff', NULL FROM DATOSDEC UNION ALL SELECT 'VIEJA', '00000000000000aa', NULL"},
      // Made by another program's engine, which knew the collation or the module: this one's
      // refuses to write or even rename such a table.
      {"an index on a collation the engine does not know",
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa', NULL); CREATE INDEX OTRO ON VERSIONES (SELLO); " +
           definedAs("OTRO", "CREATE INDEX OTRO ON VERSIONES (SELLO COLLATE DE_OTRO)")},
      {"a virtual table of a module the engine does not have",
       "DROP TABLE VERSIONES; CREATE TABLE VERSIONES (CLAVE, SELLO); PRAGMA writable_schema = ON; "
       "UPDATE sqlite_master SET rootpage = 0, sql = 'CREATE VIRTUAL TABLE VERSIONES USING de_otro(CLAVE, SELLO)' "
       "WHERE name = 'VERSIONES'"},
      // A module that keeps tables of its own, two of them without row ids, none of which this
      // engine knows as the module's.
      {"a virtual table whose module kept tables without row ids",
       "DROP TABLE VERSIONES; CREATE VIRTUAL TABLE VERSIONES USING fts5(CLAVE, SELLO); "
       "INSERT INTO VERSIONES VALUES ('VIEJA', '00000000000000aa'); " +
           definedAs("VERSIONES", "CREATE VIRTUAL TABLE VERSIONES USING de_otro(CLAVE, SELLO)")},
      {"an index of the declarations on a collation the engine does not know",
       "CREATE INDEX POR_NOMBRE ON DATOSDEC (CLAVE); " +
           definedAs("POR_NOMBRE", "CREATE INDEX POR_NOMBRE ON DATOSDEC (CLAVE COLLATE ZZCOLL)"),
       nullptr, {"POR_NOMBRE"}},
      {"an index of the declarations on a function the engine does not know",
       "CREATE INDEX POR_FUNCION ON DATOSDEC (CLAVE); " +
           definedAs("POR_FUNCION", "CREATE INDEX POR_FUNCION ON DATOSDEC (zzfunc(CLAVE))"),
       nullptr, {"POR_FUNCION"}},
      {"the program's own index name on a collation the engine does not know",
       definedAs("DATOSDEC_CLAVE", "CREATE INDEX DATOSDEC_CLAVE ON DATOSDEC (CLAVE COLLATE ZZCOLL)"), nullptr,
       {"DATOSDEC_CLAVE"}},
      // "Duplicar" and "Guardar como" write the form of a declaration the store holds once more.
      {"a unique index of the declarations", "CREATE UNIQUE INDEX UNA_POR_MODELO ON DATOSDEC (TIPODEC)", nullptr,
       {"UNA_POR_MODELO"}},
  };
  const std::string path = data.Str() + db::kDeclarationsFile;
  const auto rowsOf = [&](const char* table) {
    db::CAdoConnection c;
    db::CAdoRecordset rs;
    return c.Open(path) && rs.Open(table, &c) ? rs.GetRecordCount() : -1;
  };
  const auto sortedKeys = [this] {
    std::vector<std::string> keys = StoredKeys();
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.what);
    std::vector<std::uint8_t> held;  // the declaration the store holds before the start
    std::filesystem::remove(path);
    std::filesystem::remove_all(app::MachineCopiesFolder(data.Str(), {}));
    {
      db::CAdoConnection c;
      ASSERT_TRUE(c.Open(path, db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(c));
      store::DeclarationStore declarations(c);
      ASSERT_TRUE(declarations.Create("ANTIGUA", store::kKindForm100));
      const auto antigua = declarations.Load("ANTIGUA");
      ASSERT_TRUE(antigua);
      held = antigua->block;
    }
    {
      // Through the engine alone: the program's connections refuse to edit the list of tables.
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
      char* error = nullptr;
      const int rc = sqlite3_exec(raw, r.record.c_str(), nullptr, nullptr, &error);
      EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
      sqlite3_free(error);
      sqlite3_close(raw);
    }
    const int foreignRows = r.aside ? rowsOf("VERSIONES") : 0;
    const auto definition = [&](const char* name) {
      db::CAdoConnection c;
      db::CAdoRecordset rs;
      if (!c.Open(path) || !rs.Open("sqlite_master", &c, db::Filter::Eq("name", std::string(name))) || !rs.IsNotAtEnd())
        return std::string();
      // What follows its name.
      const std::string sql = rs.GetFieldText("sql");
      return rs.GetFieldText("type") + sql.substr(std::min(sql.find('('), sql.size()));
    };
    const auto sqlOf = [&](const std::string& name) {
      db::CAdoConnection c;
      db::CAdoRecordset rs;
      return c.Open(path) && rs.Open("sqlite_master", &c, db::Filter::Eq("name", name)) && rs.IsNotAtEnd()
                 ? rs.GetFieldText("sql")
                 : std::string();
    };
    const std::string foreignDefinition = r.aside ? definition("VERSIONES") : std::string();
    std::vector<std::string> indexDefinitions;
    for (const std::string& index : r.indexes) indexDefinitions.push_back(sqlOf(index));
    QString told;
    if (r.aside) {
      told = Text(kStrRecordSetAside, 'e').arg(QString::fromStdString(path), QString::fromLatin1(r.aside));
      // The store and the name it set the record aside under, and what the record could not do:
      // tell the local copies' older versions from what the store holds. Not that saving was refused.
      EXPECT_TRUE(told.contains(QStringLiteral("podían volver versiones anteriores"))) << told.toStdString();
      EXPECT_FALSE(told.contains(QStringLiteral("guardar"))) << told.toStdString();
    } else {
      QStringList names;
      for (const std::string& index : r.indexes) names << QString::fromStdString(index);
      told = Text(kStrIndexesSetAside, 'e')
                 .arg(QString::fromStdString(path), names.join(QStringLiteral(", ")), QStringLiteral("INDICES_APARTADOS"));
    }
    messages.clear();
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
    script.push_back(Create("ALTA", true));
    Start();
    ASSERT_NE(Current(), nullptr) << "\"Alta\" made no declaration";
    f714::personal::Nif.set(f714::record(Block(), f714::Personal), "12345678Z");
    testfix::AnnounceAll(Current()->Document().Model());
    Trigger(ID_FILE_SAVE);
    EXPECT_FALSE(Current()->IsModified()) << "the save was refused";
    const std::vector<std::uint8_t> saved = StoredBlock("ALTA");
    ASSERT_EQ(saved.size(), f714::kBlockSize);
    EXPECT_EQ(f714::personal::Nif.trimmed(f714::record(saved.data(), f714::Personal)), "12345678Z");
    script.push_back([](QDialog& d) {
      auto& dlg = dynamic_cast<ui::store_dlg::CGuardarComoDlg&>(d);
      dlg.NameEdit()->setText(QStringLiteral("OTRA"));
      dlg.accept();
      return dlg.result();
    });
    Trigger(ID_FILE_SAVE_AS);
    const auto nifOf = [&](const char* key) {
      const std::vector<std::uint8_t> block = StoredBlock(key);
      return block.size() == f714::kBlockSize
                 ? std::string(f714::personal::Nif.trimmed(f714::record(block.data(), f714::Personal)))
                 : std::string("(no block)");
    };
    EXPECT_EQ(nifOf("OTRA"), "12345678Z") << "\"Guardar como\" stored no copy";
    Trigger(ID_FILE_CLOSE);
    script.push_back(Index([](IndexDlg& dlg) {
      Select(dlg, "ALTA");
      Type(dlg, "RENOMBRADA");
      Click(dlg, sid::kRenombrar);
      Select(dlg, "RENOMBRADA");
      Click(dlg, sid::kDuplicar);
      Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(sortedKeys(), (std::vector<std::string>{"ANTIGUA", "COPIA DE RENOMBRADA", "OTRA", "RENOMBRADA"}))
        << "\"Renombrar\" or \"Duplicar\" was refused";
    EXPECT_EQ(nifOf("COPIA DE RENOMBRADA"), "12345678Z");
    EXPECT_EQ(nifOf("RENOMBRADA"), "12345678Z");
    script.push_back(Index([](IndexDlg& dlg) {
      for (const char* key : {"RENOMBRADA", "COPIA DE RENOMBRADA", "OTRA"}) {
        Select(dlg, key);
        Click(dlg, sid::kBaja);
      }
      Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"ANTIGUA"}) << "\"Baja\" deleted nothing";
    EXPECT_EQ(StoredBlock("ANTIGUA"), held) << "the declaration the store held changed";
    QStringList said;
    int toldTimes = 0;
    for (const ShellMessage& m : messages) {
      if (m.text == told) ++toldTimes;
      // The questions "Baja" and "Renombrar" ask before they act.
      else if (m.code != QLatin1String("WIN002") && m.code != QLatin1String("WIN037")) said << m.code + m.text;
    }
    EXPECT_EQ(toldTimes, 1);
    EXPECT_TRUE(said.isEmpty()) << "besides what was set aside, the program said: " << said.join(u'|').toStdString();
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    if (r.aside) {
      EXPECT_EQ(rowsOf(r.aside), foreignRows) << "what was set aside stays as it was";
      EXPECT_EQ(definition(r.aside), foreignDefinition);
    }
    for (std::size_t i = 0; i < r.indexes.size(); ++i) {
      // Kept by its name, its table and its definition; the program's own name made anew.
      db::CAdoConnection c;
      db::CAdoRecordset rs;
      ASSERT_TRUE(c.Open(path));
      ASSERT_TRUE(rs.Open("INDICES_APARTADOS", &c, db::Filter::Eq("NOMBRE", r.indexes[i])));
      ASSERT_TRUE(rs.IsNotAtEnd()) << r.indexes[i] << " was not kept";
      EXPECT_EQ(rs.GetFieldText("TABLA"), "DATOSDEC");
      EXPECT_EQ(rs.GetFieldText("DEFINICION"), indexDefinitions[i]);
      EXPECT_EQ(sqlOf(r.indexes[i]), r.indexes[i] == "DATOSDEC_CLAVE" ? "CREATE INDEX DATOSDEC_CLAVE ON DATOSDEC (CLAVE)" : "");
    }

    messages.clear();
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
    script.push_back(Cancel());
    Start();
    EXPECT_TRUE(messages.empty()) << "the next start said: " << messages.front().text.toStdString();
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }
}

// A damaged definition of the declarations' table, as another program's engine may leave it (a
// CHECK constraint, a collation or a computed column on a function the engine lacks), is told once
// at the start, naming the store and the table. Each of "Alta", "Guardar", "Guardar como",
// "Duplicar", "Renombrar" and "Baja" that the table refuses is refused in those same words, never
// the engine's, and the store keeps what it held; what it does not refuse is done.
TEST_F(WiringTest, ADamagedDefinitionOfTheDeclarationsTableIsToldOnceAndEachRefusalInItsWords) {
  const std::string columns = "CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE, TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB";
  const struct {
    const char* what;
    std::string definition;
    bool deletes;  // "Baja" goes through
  } cases[] = {
      {"a CHECK constraint", "CREATE TABLE DATOSDEC (" + columns + ", CHECK (typeof(CLAVE) = 'null' AND typeof(DATOS) = 'null'))", true},
      {"a collation the engine lacks",
       "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) NOT NULL COLLATE ZZCOLL, TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB)",
       false},
      {"a computed column on a function the engine lacks",
       "CREATE TABLE DATOSDEC (" + columns + ", EXTRA AS (zzfunc(CLAVE)))", true},
  };
  const std::string path = data.Str() + db::kDeclarationsFile;
  const std::string kHeld = "ANTIGUA";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    std::vector<std::uint8_t> held;
    {
      db::CAdoConnection conn;
      ASSERT_TRUE(conn.Open(path, db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(conn));
      store::DeclarationStore declarations(conn);
      ASSERT_TRUE(declarations.Create(kHeld, store::kKindForm714));
      held = declarations.Load(kHeld)->block;
    }
    qxtest::RedefineTable(path, "DATOSDEC", c.definition);
    if (HasFatalFailure()) return;
    const QString told = Text(kStrDefinitionDamaged, 'e').arg(QString::fromStdString(path), QStringLiteral("DATOSDEC"));
    // Said once, the told words, and nothing in the engine's: besides the questions "Baja" and
    // "Renombrar" ask, only an act's own word that it was not done for the message before it.
    const auto toldOnce = [&](const char* act) {
      int times = 0;
      QStringList said;
      for (const ShellMessage& m : messages) {
        if (m.text == told) ++times;
        else if (!QStringList{"WIN002", "WIN037", "WIN035", "WIN090", "NOBORR"}.contains(m.code)) said << m.code + m.text;
      }
      EXPECT_EQ(times, 1) << act;
      EXPECT_TRUE(said.isEmpty()) << act << ": " << said.join(u'|').toStdString();
      messages.clear();
    };

    messages.clear();
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();
    script.push_back(Cancel());
    Start();
    toldOnce("the start");
    const auto inIndex = [&](const char* act, std::function<void(IndexDlg&)> actions) {
      script.push_back(Index([actions](IndexDlg& dlg) {
        actions(dlg);
        Click(dlg, sid::kCancelar);
      }));
      Trigger(ID_FILE_OPEN);
      toldOnce(act);
      EXPECT_EQ(StoredKeys(), std::vector<std::string>{kHeld}) << act;
    };
    inIndex("Alta", [](IndexDlg& dlg) {
      Type(dlg, "ALTA");
      Click(dlg, sid::kFormPatrimonio);
      Click(dlg, sid::kAlta);
    });
    inIndex("Renombrar", [&](IndexDlg& dlg) {
      Select(dlg, kHeld);
      Type(dlg, "RENOMBRADA");
      Click(dlg, sid::kRenombrar);
    });
    inIndex("Duplicar", [&](IndexDlg& dlg) {
      Select(dlg, kHeld);
      Click(dlg, sid::kDuplicar);
    });

    script.push_back(Choose(kHeld));
    Trigger(ID_FILE_OPEN);
    ASSERT_NE(Current(), nullptr);
    messages.clear();
    ASSERT_TRUE(Run({EditBox(0)}));
    qxtest::FocusTypist typist(QStringLiteral("X"));
    ASSERT_TRUE(typist.Finish());
    Trigger(ID_FILE_SAVE);
    toldOnce("Guardar");
    EXPECT_TRUE(Current()->IsModified()) << "the edit was lost";
    script.push_back([](QDialog& d) {
      auto& dlg = dynamic_cast<ui::store_dlg::CGuardarComoDlg&>(d);
      dlg.NameEdit()->setFocus();
      dlg.NameEdit()->selectAll();
      QTest::keyClicks(dlg.NameEdit(), QStringLiteral("OTRA"));
      dlg.Item<QAbstractButton>(ui::IDOK)->click();
      return dlg.result();
    });
    Trigger(ID_FILE_SAVE_AS);
    toldOnce("Guardar como");
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{kHeld});
    EXPECT_EQ(StoredBlock(kHeld), held) << "the declaration the store held changed";
    saveAnswer = kAnswerNo;
    Current()->Frame()->close();
    ASSERT_TRUE(Settle([&] { return program->GetCurrentDocument() == nullptr; }));
    messages.clear();

    script.push_back(Index([&](IndexDlg& dlg) {
      Select(dlg, kHeld);
      Click(dlg, sid::kBaja);
      Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    if (c.deletes) {
      EXPECT_TRUE(StoredKeys().empty()) << "\"Baja\" was refused";
    } else {
      toldOnce("Baja");
      EXPECT_EQ(StoredKeys(), std::vector<std::string>{kHeld});
      EXPECT_EQ(StoredBlock(kHeld), held);
    }
    saveAnswer = kAnswerYes;
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// How many messages say `text`, and the texts of those in the engine's words.
int TimesSaid(const std::vector<ShellMessage>& messages, const QString& text) {
  return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const ShellMessage& m) { return m.text == text; }));
}
QStringList InTheEnginesWords(const std::vector<ShellMessage>& messages) {
  QStringList said;
  for (const ShellMessage& m : messages)
    if (m.text.contains(QStringLiteral("\nError : "))) said << m.text;
  return said;
}

// The declarations' table without one of its columns (MODALIDAD dropped by another program): the
// start says so once, in the user's language, naming the store and the column, with what to do;
// each act that meets it says so in those words once, and none in the engine's.
TEST_F(WiringTest, ATableWithoutOneOfItsColumnsIsToldOnceInWordsAndNoActAnswersInTheEngines) {
  const std::string path = data.Str() + db::kDeclarationsFile;
  std::filesystem::remove(path);
  {
    db::CAdoConnection conn;
    ASSERT_TRUE(conn.Open(path, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(conn));
    store::DeclarationStore declarations(conn);
    for (const char* key : {"DE A", "QX OTRA", "QX BORRAR"}) ASSERT_TRUE(declarations.Create(key, store::kKindForm714));
    ASSERT_TRUE(conn.Execute("ALTER TABLE DATOSDEC DROP COLUMN MODALIDAD"));
  }
  const QString told =
      Text(kStrColumnsMissing, 'e').arg(QString::fromStdString(path), QStringLiteral("DATOSDEC.MODALIDAD"));
  messages.clear();
  ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();
  script.push_back(Cancel());
  Start();
  EXPECT_EQ(TimesSaid(messages, told), 1) << "the start";
  EXPECT_TRUE(InTheEnginesWords(messages).isEmpty()) << InTheEnginesWords(messages).join(u'|').toStdString();
  const std::string before = FileBytes(path);
  const struct {
    const char* what;
    std::function<void(IndexDlg&)> actions;
  } acts[] = {
      {"the index", [](IndexDlg&) {}},
      {"Alta",
       [](IndexDlg& dlg) {
         Type(dlg, "ALTA");
         Click(dlg, sid::kFormPatrimonio);
         Click(dlg, sid::kAlta);
       }},
  };
  for (const auto& act : acts) {
    SCOPED_TRACE(act.what);
    messages.clear();
    script.push_back(Index([&](IndexDlg& dlg) {
      act.actions(dlg);
      if (dlg.isVisible()) Click(dlg, sid::kCancelar);
    }));
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(TimesSaid(messages, told), 1);
    EXPECT_TRUE(InTheEnginesWords(messages).isEmpty()) << InTheEnginesWords(messages).join(u'|').toStdString();
    EXPECT_TRUE(FileBytes(path) == before) << "the store changed";
  }
}

// What a save of the store at `path` leaves when killed once its journal is synced and part of the
// store written: its journal's bytes. The store is left as it was.
std::string KilledSavesJournal(const std::string& path) {
  std::string journal;
  sqlite3* db = nullptr;
  auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && exec("PRAGMA secure_delete = ON") && exec("BEGIN") &&
      exec("DELETE FROM DATOSDEC") && sqlite3_db_cacheflush(db) == SQLITE_OK) {
    journal = FileBytes(path + "-journal");
    exec("ROLLBACK");
  }
  sqlite3_close(db);
  return journal;
}

// Another store's journal beside the store (whole, or its first page only), there at the start or
// copied there while the program runs: the start stops, and the save and the index each fail,
// saying so in one message that names it (the save adding only that the declaration stays open);
// the store keeps every byte and the journal stays as it was. Once it is out of the way the save
// stores the edit, the store holding its three declarations.
TEST_F(WiringTest, AnotherStoresJournalBesideTheStoreIsNamedOnceAtEachActAndNeverPlayed) {
  const std::string path = data.Str() + db::kDeclarationsFile, journal = path + "-journal";
  const std::vector<std::string> three = {"DE A", "QX BORRAR", "QX OTRA"};
  script.push_back(Cancel());
  Start();
  for (const std::string& key : three) ASSERT_TRUE(assembly->Store().Create(key, store::kKindForm714));
  program->ExitInstance(0);
  assembly.reset();
  program.reset();

  TempDir elsewhere;
  const std::string other = elsewhere.Str() + db::kDeclarationsFile;
  {
    db::CAdoConnection conn;
    ASSERT_TRUE(conn.Open(other, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(conn));
    store::DeclarationStore declarations(conn);
    ASSERT_TRUE(declarations.Create("DE B", store::kKindForm714));
  }
  const std::string whole = KilledSavesJournal(other);
  ASSERT_GT(whole.size(), 28u);
  const auto big32 = [](const std::string& b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) | (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | static_cast<unsigned char>(b[at + 3]);
  };
  const std::uint32_t sector = big32(whole, 20), pageSize = big32(whole, 24);
  // The first page alone: the journal cut after the record of page 1, wherever it stands.
  std::string firstPage;
  for (std::size_t at = sector; at + 4 <= whole.size(); at += pageSize + 8)
    if (big32(whole, at) == 1) {
      firstPage = whole.substr(0, sector) + whole.substr(at, pageSize + 8);
      firstPage.replace(8, 4, std::string("\0\0\0\1", 4));
    }
  ASSERT_FALSE(firstPage.empty()) << "the killed save did not hold the first page";
  const QString named = Text(kStrFileOtherStore, 'e').arg(QString::fromStdString(journal));

  for (const auto& [what, bytes] : {std::pair{"whole", whole}, std::pair{"its first page only", firstPage}}) {
    SCOPED_TRACE(what);
    const std::string store = FileBytes(path);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    messages.clear();
    program = std::make_unique<CRentaApp>(Options());
    assembly = std::make_unique<app::CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
    EXPECT_EQ(program->InitInstance(), CRentaApp::Start::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, named);
    EXPECT_TRUE(FileBytes(path) == store) << "the store changed at the start";
    EXPECT_TRUE(FileBytes(journal) == bytes) << "the journal changed";
    program->ExitInstance(1);
    assembly.reset();
    program.reset();

    ASSERT_TRUE(std::filesystem::remove(journal));
    script.push_back(Choose("DE A"));
    Start();
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Run({EditBox(0)}));
    qxtest::FocusTypist typist(QStringLiteral("X"));
    ASSERT_TRUE(typist.Finish());
    const std::string opened = FileBytes(path);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    messages.clear();
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(TimesSaid(messages, named), 1) << "Guardar";
    for (const ShellMessage& m : messages)
      EXPECT_TRUE(m.text == named || m.code == QString::fromLatin1(doc::kSaveFailedCode)) << m.code.toStdString() << m.text.toStdString();
    EXPECT_TRUE(Current()->IsModified()) << "the edit was lost";
    EXPECT_TRUE(FileBytes(path) == opened) << "the store changed while open";
    EXPECT_TRUE(FileBytes(journal) == bytes) << "the journal changed";

    ASSERT_TRUE(std::filesystem::remove(journal));
    messages.clear();
    Trigger(ID_FILE_SAVE);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_FALSE(Current()->IsModified());
    std::vector<std::string> keys = StoredKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, three);

    const std::string saved = FileBytes(path);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    messages.clear();
    script.push_back(Cancel());
    Trigger(ID_FILE_OPEN);
    EXPECT_EQ(TimesSaid(messages, named), 1) << "the index";
    for (const ShellMessage& m : messages) EXPECT_EQ(m.text, named) << m.code.toStdString();
    EXPECT_TRUE(FileBytes(path) == saved) << "the store changed while open";
    EXPECT_TRUE(FileBytes(journal) == bytes) << "the journal changed";
    ASSERT_TRUE(std::filesystem::remove(journal));
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }
}

// "Alta" on a full disk: the disk's message names the file it would not take, and "Alta"'s own
// message after it says that the declaration was not made for that reason (not that the name
// typed is wrong); the index stays open on the name typed, the store holds what it held, and
// "Alta" makes the declaration once the disk has room.
TEST_F(WiringTest, AltaOnAFullDiskSaysWhyTheDeclarationWasNotMade) {
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  script.push_back(Cancel());
  Start();
  ASSERT_TRUE(assembly->Store().Create("ANA", store::kKindForm714));
  const std::string path = (data.Path() / "DatRed.db").string();
  std::optional<qxtest::FullDisk> full;
  QString left;
  std::vector<std::string> during;
  script.push_back(Index([&](IndexDlg& dlg) {
    auto* name = static_cast<QLineEdit*>(dlg.Control(sid::kKeyField));
    Type(dlg, "NUEVA");
    Click(dlg, sid::kFormPatrimonio);
    full.emplace();
    Click(dlg, sid::kAlta);
    full.reset();
    left = name->text();
    during = StoredKeys();
    EXPECT_TRUE(dlg.isVisible()) << "the index stays";
    Click(dlg, sid::kAlta);
  }));
  messages.clear();
  coded.shown.clear();
  Trigger(ID_FILE_OPEN);
  EXPECT_EQ(left, QStringLiteral("NUEVA")) << "the name typed stays";
  EXPECT_EQ(during, std::vector<std::string>{"ANA"}) << "nothing made";
  const auto noRoom = std::find_if(messages.begin(), messages.end(), [&](const ShellMessage& m) {
    return m.text == Text(kStrFileNoRoom).arg(QString::fromStdString(path)) ||
           m.text == Text(kStrFileNoRoom).arg(QString::fromStdString(path + "-journal"));
  });
  const auto refused = std::find_if(messages.begin(), messages.end(), [](const ShellMessage& m) { return m.code == "WIN035"; });
  ASSERT_NE(noRoom, messages.end()) << "no message names the file the disk would not take";
  ASSERT_NE(refused, messages.end());
  EXPECT_LT(noRoom - messages.begin(), refused - messages.begin()) << "the disk's reason comes first";
  const auto alta = std::find_if(coded.shown.begin(), coded.shown.end(), [](const ShownMessage& m) { return m.code == "WIN035"; });
  ASSERT_NE(alta, coded.shown.end());
  EXPECT_TRUE(alta->text.contains(QStringLiteral("mensaje anterior"))) << alta->text.toStdString();
  EXPECT_FALSE(alta->text.contains(QStringLiteral("nombre"))) << alta->text.toStdString();
  ASSERT_NE(Current(), nullptr) << "the second \"Alta\", with room, made the declaration";
  std::vector<std::string> keys = StoredKeys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ANA", "NUEVA"}));
}

// What the screen shows of `w`: its window's pixels as last painted, against `w` painted afresh.
bool ShowsWhatItHolds(QWidget* w) {
  QWidget* top = w->window();
  const QImage screen = top->screen()->grabWindow(top->winId()).toImage();
  const QImage shown = screen.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32);
  return shown == w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The index lists the store's declarations, in the grid's cells, in its total and on screen.
void ExpectListsTheStore(IndexDlg& dlg, store::DeclarationStore& s) {
  const std::vector<store::IndexRow> rows = s.List({true, true});
  for (int r = 1; r <= store::kIndexRows; ++r) {
    const std::string stored = r <= static_cast<int>(rows.size()) ? store::TrimKey(rows[size_t(r - 1)].key) : std::string();
    EXPECT_EQ(store::TrimKey(dlg.Cell(r, 1)), stored) << "row " << r;
  }
  EXPECT_EQ(dlg.Text(sid::kTotal), std::to_string(rows.size()));
  EXPECT_TRUE(qxtest::WaitUntil([&] { return ShowsWhatItHolds(dlg.Grid()->viewport()); }))
      << "the grid on screen is not the list it holds";
}

// A click on the row of `key`, and on the button `id`.
void ClickRow(IndexDlg& dlg, const std::string& key) {
  int row = 1;
  while (row <= store::kIndexRows && store::TrimKey(dlg.Cell(row, 1)) != key) ++row;
  ASSERT_LE(row, store::kIndexRows) << key << " is not listed";
  QRect cell;
  ASSERT_TRUE(dlg.Grid()->GetCellRect(row, 1, cell));
  QTest::mouseClick(dlg.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(store::TrimKey(dlg.Text(sid::kKeyField)), key);
}
void ClickButton(IndexDlg& dlg, int id) {
  auto* b = qobject_cast<QAbstractButton*>(dlg.Control(id));
  ASSERT_TRUE(b && b->isEnabled()) << "button " << id;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Every command of the index leaves it listing the store's declarations as they now are, the
// rows on screen with the total, while it stays open and when it opens again.
TEST_F(WiringTest, TheIndexListsTheStoreAfterEveryCommand) {
  script.push_back(Create(kWealth, true));
  Start();
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_FILE_SAVE);
  Trigger(ID_FILE_CLOSE);
  store::DeclarationStore& s = assembly->Store();
  const std::string file = data.Str() + "alta.ren";
  ASSERT_TRUE(s.Export(file, std::vector<std::string>{kWealthStored}, false));

  struct Command {
    const char* what;
    std::function<void(IndexDlg&)> run;
  };
  const std::string copy = "COPIA DE " + kWealthStored;
  const std::string renamed = "RENOMBRADA";
  const std::string renamedCopy = "COPIA DE " + renamed;
  const Command commands[] = {
      {"Alta", [](IndexDlg&) {}},
      {"Duplicar", [&](IndexDlg& dlg) {
         ClickRow(dlg, kWealthStored);
         ClickButton(dlg, sid::kDuplicar);
       }},
      {"Renombrar", [&](IndexDlg& dlg) {
         ClickRow(dlg, copy);
         auto* key = static_cast<QLineEdit*>(dlg.Control(sid::kKeyField));
         key->selectAll();
         QTest::keyClicks(key, QString::fromStdString(renamed));
         ClickButton(dlg, sid::kRenombrar);
       }},
      {"Duplicar the renamed", [&](IndexDlg& dlg) {
         ClickRow(dlg, renamed);
         ClickButton(dlg, sid::kDuplicar);
       }},
      {"Baja of one of three", [&](IndexDlg& dlg) {
         ClickRow(dlg, kWealthStored);
         ClickButton(dlg, sid::kBaja);
       }},
  };
  script.push_back(Index([&](IndexDlg& dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, qxtest::kWaitBoundMs));
    for (const Command& c : commands) {
      SCOPED_TRACE(c.what);
      c.run(dlg);
      ExpectListsTheStore(dlg, s);
    }
    ClickButton(dlg, sid::kCancelar);
  }));
  Trigger(ID_FILE_OPEN);
  auto sortedKeys = [this] {
    std::vector<std::string> keys = StoredKeys();
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  EXPECT_EQ(sortedKeys(), (std::vector<std::string>{renamedCopy, renamed}));

  // Importar, then the index again.
  script.push_back(FileChosen(file));
  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CImportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  Trigger(ID_IMPORT);
  EXPECT_EQ(sortedKeys(), (std::vector<std::string>{renamedCopy, kWealthStored, renamed}));
  script.push_back(Index([&](IndexDlg& dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, qxtest::kWaitBoundMs));
    SCOPED_TRACE("Importar");
    ExpectListsTheStore(dlg, s);
    ClickButton(dlg, sid::kCancelar);
  }));
  Trigger(ID_FILE_OPEN);
}

// A save that cannot write (another copy holds the store's write lock, the database refuses the
// row as a full disk would, the disk is full, a link stands at the journal's name) keeps the
// declaration open with its edits and says so; a cause the program knows (the file the disk would
// not take, the file in the journal's way) is told in one message naming the file, never in the
// engine's words as well. The row stays as last saved, and once the cause has gone the next save
// stores the edits.
TEST_F(WiringTest, AFailedSaveKeepsTheDeclarationOpenWithItsEdits) {
  struct Failure {
    const char* name;
    std::function<void(CRentaApp&)> begin, end;
    QString named;  // the message naming a file, when one is due
  };
  db::CAdoConnection other("otra copia");
  const std::string path = (data.Path() / "DatRed.db").string();
  std::optional<qxtest::FullDisk> full;
  auto lockedBy = [&](const char* begin) {
    return [&, begin](CRentaApp&) { ASSERT_TRUE(other.Open(path) && other.Execute(begin)); };
  };
  auto unlock = [&](CRentaApp&) {
    ASSERT_TRUE(other.Execute("ROLLBACK"));
    other.Close();
  };
  const Failure failures[] = {
      // Held beyond the busy timeout: the row cannot even be read.
      {"exclusive lock of another connection", lockedBy("BEGIN EXCLUSIVE"), unlock, {}},
      // The row is read, its write waits out the timeout.
      {"write lock of another connection", lockedBy("BEGIN IMMEDIATE"), unlock, {}},
      {"row refused by the database",
       [](CRentaApp& a) {
         ASSERT_TRUE(a.Databases().Declarations().Execute(
             "CREATE TRIGGER refuse BEFORE UPDATE ON DATOSDEC BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
       },
       [](CRentaApp& a) { ASSERT_TRUE(a.Databases().Declarations().Execute("DROP TRIGGER refuse")); }, {}},
      {"a full disk", [&](CRentaApp&) { full.emplace(); }, [&](CRentaApp&) { full.reset(); },
       app::Text(app::kStrFileNoRoom).arg(QString::fromStdString(path + "-journal"))},
      {"a link at the journal's name",
       [&](CRentaApp&) { std::filesystem::create_symlink(data.Path() / "ninguno", path + "-journal"); },
       [&](CRentaApp&) { std::filesystem::remove(path + "-journal"); },
       app::Text(app::kStrFileInTheWay).arg(QString::fromStdString(path + "-journal"))},
  };
  ASSERT_TRUE(qxtest::FullDisk::Ready());
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_FILE_SAVE);
  double pay = 100.0;
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    const std::vector<std::uint8_t> saved = StoredBlock(kIncome);
    CDeclarationDocument* doc = Current();
    ASSERT_NE(doc, nullptr);
    pay += 100.0;
    f100::sec_a::MoneyPay.set(f100::record(testfix::RawBlock(doc->Document()).data(), f100::SectionA), pay);
    testfix::AnnounceAll(doc->Document().Model());
    f.begin(a);
    messages.clear();
    coded.shown.clear();
    Trigger(ID_FILE_SAVE);
    ASSERT_FALSE(messages.empty());
    if (f.named.isEmpty()) {
      EXPECT_TRUE(messages.front().text.contains(QStringLiteral("\nError : -"))) << messages.front().text.toStdString();
    } else {
      // The cause, then the save's own word that the declaration stays open: nothing else.
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages.front().text, f.named);
      EXPECT_EQ(messages.back().code, QString::fromLatin1(doc::kSaveFailedCode));
    }
    ASSERT_FALSE(coded.shown.empty());
    EXPECT_EQ(coded.shown.back().code, QString::fromLatin1(doc::kSaveFailedCode));
    EXPECT_TRUE(coded.shown.back().text.contains(QStringLiteral("sigue abierta"))) << coded.shown.back().text.toStdString();
    // Nothing queued closes it.
    qxtest::DeliverQueued();
    ASSERT_EQ(Current(), doc);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    EXPECT_EQ(a.MainFrame()->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(f100::sec_a::MoneyPay.get(f100::record(doc->Document().Block().data(), f100::SectionA)), pay);
    f.end(a);
    EXPECT_EQ(StoredBlock(kIncome), saved) << "nothing half-written";

    Trigger(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(f100::sec_a::MoneyPay.get(f100::record(StoredBlock(kIncome).data(), f100::SectionA)), pay);
  }
  EXPECT_EQ(saveQuestions, 0);
}

// Save as writes the declaration under the new name and opens that one in its place; the row
// under the old name stays as it was last saved. Closing the frame closes the declaration.
TEST_F(WiringTest, SaveAsOpensTheCopyInPlaceAndClosingTheFrameClosesIt) {
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  Trigger(ID_FILE_SAVE);
  f100::sec_a::MoneyPay.set(f100::record(Block(), f100::SectionA), 1000.0);
  script.push_back([](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CGuardarComoDlg&>(d);
    EXPECT_EQ(dlg.NameEdit()->text().toStdString(), kIncome);
    dlg.NameEdit()->setText(QString::fromStdString(kRenamed));
    dlg.accept();
    return dlg.result();
  });
  Trigger(ID_FILE_SAVE_AS);
  ASSERT_TRUE(Settle([&] { return Current() && Current()->Key() == kRenamed; }));
  EXPECT_EQ(a.MainFrame()->MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{kIncome, kRenamed}));
  EXPECT_EQ(f100::sec_a::MoneyPay.get(f100::record(StoredBlock(kRenamed).data(), f100::SectionA)), 1000.0);
  EXPECT_EQ(f100::sec_a::MoneyPay.get(f100::record(StoredBlock(kIncome).data(), f100::SectionA)), 0.0);

  // Closing the declaration's frame asks first; Cancel keeps it open, No closes it unsaved.
  testfix::AnnounceAll(Current()->Document().Model());
  saveAnswer = kAnswerCancel;
  Current()->Frame()->close();
  ASSERT_TRUE(Settle([&] { return saveQuestions == 1; }));
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(a.MainFrame()->MdiArea()->subWindowList().size(), 1);
  saveAnswer = kAnswerNo;
  Current()->Frame()->close();
  ASSERT_TRUE(Settle([&] { return a.GetCurrentDocument() == nullptr; }));
  EXPECT_EQ(saveQuestions, 2);
  EXPECT_TRUE(a.MainFrame()->MdiArea()->subWindowList().isEmpty());
}

// A new income-tax declaration asks how its data are captured and is kept individual or joint as
// answered; a question closed unanswered sets nothing up and leaves no row behind.
TEST_F(WiringTest, ANewIncomeTaxDeclarationIsIndividualOrJointAsItsCaptureTypeIsAnswered) {
  struct Case {
    std::string name;
    Capture answer;
    bool opened;
    std::uint8_t modality;
    const char* stored;
  };
  const Case cases[] = {
      {"CAPTURA CONJUNTA", Capture::Joint, true, 1, "C"},
      {"CAPTURA INDIVIDUAL", Capture::Individual, true, 0, "I"},
      {"CAPTURA CERRADA", Capture::Closed, false, 0, nullptr},
  };
  script.push_back(Cancel());
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer == Capture::Individual) coded.Then(kAnsContinuar);
    CreateIncome(c.name, c.answer);
    Trigger(ID_FILE_NEW);
    if (!c.opened) {
      EXPECT_EQ(Current(), nullptr);
      EXPECT_FALSE(std::ranges::count(StoredKeys(), c.name)) << "the new row is not kept";
      continue;
    }
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Document().Modality(), c.modality);
    testfix::AnnounceAll(Current()->Document().Model());
    Trigger(ID_FILE_SAVE);
    const auto rows = assembly->Store().List();
    const auto row = std::ranges::find_if(rows, [&](const auto& r) { return store::TrimKey(r.key) == c.name; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->modality, c.stored);
    Trigger(ID_FILE_CLOSE);
  }
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100P002")}) << "asked only for the special case";
}

// The calculator keeps its memory in the program's profile; its hook opens the calculator.
TEST_F(WiringTest, CalculatorMemoryLivesInTheSettingsProfile) {
  script.push_back(Cancel());
  CRentaApp& a = Start();
  ui::controls::ActiveProfile().SetString(QStringLiteral("CALCULADORA"), QStringLiteral("Memoria"),
                                          QStringLiteral("12,500000"));
  EXPECT_EQ(a.Profile().CalculatorMemory(), "12,500000");
  EXPECT_EQ(ui::controls::ActiveProfile().GetString(QStringLiteral("CALCULADORA"), QStringLiteral("Memoria")),
            QStringLiteral("12,500000"));
}

// Every coded message the application core shows has its row in the four message tables, and a
// question offers its two buttons.
TEST(ProgramMessages, TheCoreCodesHaveRowsInEveryLanguage) {
  ui::DatabaseMessageSource source(QStringLiteral(QX_BINARY_DIR "/resources/DatLocal.db"));
  ASSERT_TRUE(source.IsOpen());
  const char* codes[] = {"WIN002", "WIN020", "WIN023", "WIN024", "WIN026", "WIN033", "WIN034", "WIN035",
                         "WIN036", "WIN037", "WIN038", "WIN039", "WIN040", "WIN047", "WIN090", "NOBORR", "100R067",
                         "ALM001", "ALM002", "ALM003", "ALM004", "ALM005", "ALM006", "ALM007"};
  for (char l : {'e', 'c', 'g', 'v'})
    for (const char* code : codes) {
      auto row = source.Find(ui::MessageTableName(l), QString::fromLatin1(code));
      ASSERT_TRUE(row.has_value()) << code << " in " << l;
      EXPECT_FALSE(row->text.isEmpty());
      const bool question = std::string_view(code) == "WIN002" || std::string_view(code) == "WIN037";
      EXPECT_EQ(row->numbotones, question ? 2.0 : 1.0) << code;
    }
}

using ShellTest = apptest::AppTest;

// A declaration that fails to open is closed as any other (its close deletes the row of a new
// declaration), not just dropped.
TEST_F(ShellTest, ADeclarationThatFailsToOpenIsClosedLikeAnyOther) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  openFails = true;
  app::CRentaApp& a = Start({app::IndexChoice::Ok, true, "X", false});
  EXPECT_EQ(closedDocs, 1);
  EXPECT_EQ(a.GetCurrentDocument(), nullptr);
}

}  // namespace
}  // namespace apptest::wiring
