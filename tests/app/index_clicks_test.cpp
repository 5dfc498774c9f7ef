// The index takes a person's clicks: on the virtual X server each click goes through the server and
// its window manager, which gives the window clicked the keyboard, raises it and passes the click on
// to the program, as a desktop does. The form of a new declaration chosen with the mouse, the search
// opened and cancelled, the index cancelled: each judged by what it made on screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include "app/intro_dialog.h"
#include "data/store/index_controller.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/store/store_dialogs.h"

namespace {

using namespace apptest::typed;
namespace sid = store::index_id;
using ui::store_dlg::CBuscarDeclaracionDlg;
using ui::store_dlg::CIndiceDeclaracionesDlg;

class IndexClicks : public TypedReturnTest {};

TEST_F(IndexClicks, TheFormsTheSearchAndCancelTakeAPersonsClick) {
  bool searched = false, searchClosed = false, indexClosed = false;
  // A click on the button `caption` of `w`, judged by what it opens or closes.
  const auto click = [](QWidget& w, const QString& caption) {
    QAbstractButton* b = qxtest::ButtonNamed(w, caption);
    if (!b) {
      ADD_FAILURE() << "no button " << caption.toStdString();
      return;
    }
    qxtest::HandClick(b);
  };
  Answering(
      [this] { StartProgram(); },
      [&](QWidget& m) {
        if (auto* intro = dynamic_cast<app::CIntroDlg*>(&m)) return Press(*intro, QStringLiteral("Continuar"));
        if (auto* d = dynamic_cast<CBuscarDeclaracionDlg*>(&m)) {
          searched = true;
          const QPointer<QWidget> alive(d);
          click(*d, QStringLiteral("Cancelar"));
          searchClosed = static_cast<bool>(
              qxtest::WaitUntil([&] { return !alive || !alive->isVisible(); }, [] { return qxtest::OnlyQueued(); }));
          if (alive && alive->isVisible()) static_cast<QDialog*>(d)->reject();
          return;
        }
        auto* d = dynamic_cast<CIndiceDeclaracionesDlg*>(&m);
        if (!d) {
          ADD_FAILURE() << "unexpected window " << m.metaObject()->className();
          if (auto* other = qobject_cast<QDialog*>(&m)) other->reject();
          return;
        }
        // The form is chosen for a new name.
        QWidget* key = Control(*d, sid::kKeyField);
        ASSERT_NE(key, nullptr);
        qxtest::HandClick(key);
        EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("PEREZ GIL, ANA")));
        auto* wealth = qobject_cast<QRadioButton*>(Control(*d, sid::kFormPatrimonio));
        auto* income = qobject_cast<QRadioButton*>(Control(*d, sid::kFormRenta));
        ASSERT_TRUE(wealth && income);
        ASSERT_TRUE(income->isChecked()) << "a new declaration is an income-tax return until another form is chosen";
        for (QRadioButton* form : {wealth, income}) {
          qxtest::HandClick(form, QPoint(6, form->height() / 2));
          EXPECT_TRUE(form->isChecked()) << form->text().toStdString() << " clicked: " << qxtest::KeyboardSeen();
        }
        click(*d, QStringLiteral("Buscar..."));
        click(*d, QStringLiteral("Cancelar"));
        const QPointer<QWidget> alive(d);
        EXPECT_TRUE(qxtest::WaitUntil([&] { return !alive || !alive->isVisible(); }, [] { return qxtest::OnlyQueued(); }))
            << "the index stayed open";
        if (alive && alive->isVisible()) static_cast<QDialog*>(d)->reject();
        indexClosed = true;
      },
      [&] { return indexClosed; });
  EXPECT_TRUE(searched) << "the search never opened";
  EXPECT_TRUE(searchClosed) << "the search stayed open";
}

}  // namespace
