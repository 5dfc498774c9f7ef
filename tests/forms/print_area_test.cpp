// A printed sheet is laid into the part of the paper the printer prints: the page's frame, 2.4 mm
// from the paper's edges, and the marks near them would otherwise fall into a printer's
// unprintable margins and be clipped.
#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

#include "forms/print/declaration_print.h"

namespace {

double PixelsOf(double millimetres, int resolution) { return millimetres * resolution / 25.4; }

TEST(PrintableSheetArea, TheSheetLiesInsideThePrintersUnprintableMargins) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  const QRect paper(0, 0, printer.width(), printer.height());
  EXPECT_EQ(forms::PrintableSheetArea(printer), paper) << "a file prints to the paper's edges";

  struct Case {
    QMarginsF unprintable;  // millimetres: left, top, right, bottom
  };
  for (const Case& c : {Case{{4.2, 4.2, 4.2, 4.2}}, Case{{3.0, 5.0, 3.0, 12.7}}}) {
    SCOPED_TRACE(c.unprintable.bottom());
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMinimumMargins(c.unprintable);
    layout.setMargins(QMarginsF());
    ASSERT_TRUE(printer.setPageLayout(layout));
    ASSERT_EQ(QRect(0, 0, printer.width(), printer.height()), paper) << "still drawn on the full page";
    const int dpi = printer.logicalDpiX();
    const QRect area = forms::PrintableSheetArea(printer);
    EXPECT_GE(area.left(), PixelsOf(c.unprintable.left(), dpi) - 1);
    EXPECT_GE(area.top(), PixelsOf(c.unprintable.top(), dpi) - 1);
    EXPECT_LE(area.left() + area.width(), paper.width() - PixelsOf(c.unprintable.right(), dpi) + 1);
    EXPECT_LE(area.top() + area.height(), paper.height() - PixelsOf(c.unprintable.bottom(), dpi) + 1);
    EXPECT_NEAR(static_cast<double>(area.width()) / area.height(), static_cast<double>(paper.width()) / paper.height(),
                0.002)
        << "the sheet keeps its proportions";
    // The page's frame, 2.4 mm inside the paper, is printed.
    const double scale = static_cast<double>(area.width()) / paper.width();
    EXPECT_GT(area.left() + PixelsOf(2.4, dpi) * scale, PixelsOf(c.unprintable.left(), dpi));
    EXPECT_LT(area.top() + (paper.height() - PixelsOf(2.4, dpi)) * scale,
              paper.height() - PixelsOf(c.unprintable.bottom(), dpi));
  }
}

}  // namespace
