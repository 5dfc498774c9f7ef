// A mark box draws its "X" inside its frame, in the middle, however narrow the box: the summary
// sheet's tax-assignment boxes are barely wider than the mark.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "ui/box_field.h"

namespace {

TEST(BoxMarkDraw, TheMarkStandsInsideItsFrameInTheMiddle) {
  // The summary sheet's box 05 as the print lays it out, and a wider mark box.
  for (const QRect placed : {QRect(QPoint(46, 20), QPoint(58, 32)), QRect(QPoint(46, 20), QPoint(66, 36))}) {
    SCOPED_TRACE(placed.width());
    CBoxField box;
    box.StrValidac = "B1";
    box.rect = placed;
    box.displayText = QStringLiteral("X");
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      QFont font(QStringLiteral("Arial"));
      font.setBold(true);
      font.setPixelSize(11);
      painter.setFont(font);
      box.Draw(painter, 0, 0, 1, false);
    }
    const QRect frame = box.Area();
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(last, first) << "the mark is drawn";
    EXPECT_GT(first, frame.left()) << "clear of the left line";
    EXPECT_LT(last, frame.left() + frame.width() - 1) << "clear of the right line";
    EXPECT_LE(std::abs((first + last) - (2 * frame.left() + frame.width() - 1)), 3) << "in the middle";
  }
}

}  // namespace
