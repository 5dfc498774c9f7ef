// With QX_PAGE_IMAGES set, a page view is saved there as a two-colour picture (as on screen, or as
// printed) to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QString>

#include <cstdlib>

#include "forms/view/form_views.h"

namespace qxtest {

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
