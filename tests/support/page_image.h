// With QX_PAGE_IMAGES set, a page view is saved there as a two-colour picture (as on screen, or as
// printed) to be looked at. And the texts a page's picture draws.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "forms/view/form_views.h"
#include "forms/view/wmf.h"
#include "platform/cp1252.h"

namespace qxtest {

// The texts the picture of `page` draws, in the order it draws them; none when it cannot be read.
inline QStringList PictureTexts(const forms::CFormView& page) {
  QFile file(QString::fromStdString(page.Definition().picturePath));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const auto picture =
      wmf::Decode({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
  QStringList texts;
  if (!picture) return texts;
  for (const wmf::Op& op : picture->ops)
    if (op.fn == wmf::Fn::TextOut) texts << QString::fromStdString(platform::Cp1252ToUtf8(op.text));
  return texts;
}

inline void SavePageImage(forms::CFormView& view, const QString& name, bool printed = false) {
  const char* folder = std::getenv("QX_PAGE_IMAGES");
  if (!folder) return;
  if (printed) view.SetPrinting(true);
  view.resize(view.PageSize() + QSize(24, 24));
  QApplication::processEvents();
  const QImage image = view.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  if (printed) view.SetPrinting(false);
  ASSERT_TRUE(image.save(QString::fromUtf8(folder) + u'/' + name + QStringLiteral(".png")));
}

}  // namespace qxtest
