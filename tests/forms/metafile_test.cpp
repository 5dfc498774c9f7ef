// The page picture: reading placeable metafiles defensively, fitting and playing them.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <ostream>

#include "../data/message_recorder.h"
#include "forms/view/metafile.h"
#include "forms/view/wmf_writer.h"

using forms::CMetaFile;

namespace wmf {
// A failed comparison names the error rather than printing its bytes.
void PrintTo(ReadError error, std::ostream* out) { *out << ReadErrorName(error); }
}  // namespace wmf

namespace {

// A 100 x 50 picture at 254 units per inch whose left half is a black filled rectangle, with one
// line of text and a polyline.
std::vector<std::uint8_t> SmallPicture(std::int16_t inch = 254) {
  wmf::Writer w({0, 0, 100, 50, static_cast<std::uint16_t>(inch)});
  w.SetWindow({0, 0}, {100, 50});
  int pen = w.CreatePen(wmf::kPenNull, 0, 0);
  int brush = w.CreateBrush(wmf::kBrushSolid, wmf::Rgb(0, 0, 0));
  w.Select(pen);
  w.Select(brush);
  w.Rectangle({0, 0}, {50, 50});
  w.Delete(brush);
  wmf::Font f;
  f.height = -10;
  f.face = "Arial";
  int font = w.CreateFont(f);
  w.Select(font);
  w.SetTextAlign(wmf::kAlignBaseline);
  w.TextOut({55, 20}, "A\xD1");  // "AÑ" in cp1252
  w.Delete(font);
  w.Polyline({{55, 30}, {95, 30}, {95, 45}});
  return w.Finish();
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST(MetaFile, FitRectPlacesThePictureAsThePlatformDoes) {
  struct Case {
    wmf::Rect rect;
    int w, h, align;
    wmf::Rect want;
  };
  for (const Case& c : {Case{{0, 0, 400, 400}, 200, 100, 5, {100, 150, 300, 250}},
                        Case{{0, 0, 400, 400}, 200, 100, 11, {0, 100, 400, 300}},
                        Case{{0, 0, 400, 400}, 100, 200, 11, {100, 0, 300, 400}},
                        Case{{0, 0, 400, 400}, 900, 800, 1, {0, 0, 400, 400}},  // larger: clipped
                        Case{{10, 10, 110, 60}, 20, 10, 9, {90, 50, 110, 60}},
                        Case{{10, 10, 110, 60}, 20, 10, 10, {10, 10, 110, 60}},
                        Case{{10, 10, 110, 60}, 20, 10, 0, {10, 10, 110, 60}}}) {
    wmf::Rect r = c.rect;
    wmf::FitRect(r, c.w, c.h, c.align);
    EXPECT_EQ(r, c.want) << "align " << c.align;
  }
  QRect q(0, 0, 400, 400);
  CMetaFile::FitRect(q, QSize(200, 100), 5);
  EXPECT_EQ(q, QRect(100, 150, 200, 100));
}

TEST(MetaFile, SizeFromThePlaceableHeader) {
  CMetaFile m;
  EXPECT_EQ(m.GetSize(), QSize(0, 0));
  EXPECT_TRUE(m.IsEmpty());
  wmf::Writer a4({0, 0, 11906, 16838, 1440});
  ASSERT_TRUE(m.Read(a4.Finish()));
  EXPECT_EQ(m.GetSize(), QSize(2100, 2970));
  // Without a placeable header: 790 x 1100, stretched into any rectangle.
  std::vector<std::uint8_t> bare = SmallPicture();
  bare.erase(bare.begin(), bare.begin() + wmf::placeable::kSize);
  ASSERT_TRUE(m.Read(bare));
  EXPECT_EQ(m.GetSize(), QSize(790, 1100));
  EXPECT_EQ(m.Header().inch, 0);
  m.Clear();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.GetSize(), QSize(0, 0));
}

TEST(MetaFile, RefusesDamagedFilesAndKeepsThePictureItHad) {
  const std::vector<std::uint8_t> good = SmallPicture();
  const std::size_t meta = wmf::placeable::kSize;
  const std::size_t firstRecord = meta + wmf::header::kSize;
  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    wmf::ReadError error;
  };
  const std::vector<Damage> damages = {
      {"empty", [](auto& b) { b.clear(); }, wmf::ReadError::Short},
      {"placeable header cut", [](auto& b) { b.resize(10); }, wmf::ReadError::Short},
      {"metafile header cut", [&](auto& b) { b.resize(meta + 10); }, wmf::ReadError::Short},
      {"type 3", [&](auto& b) { wmf::header::Type.set(b.data() + meta, 3); }, wmf::ReadError::BadType},
      {"header of 8 words", [&](auto& b) { wmf::header::HeaderWords.set(b.data() + meta, 8); }, wmf::ReadError::BadHeader},
      {"empty bounding box", [](auto& b) { wmf::placeable::Right.set(b.data(), 0); }, wmf::ReadError::BadHeader},
      {"file shorter than its size", [](auto& b) { b.pop_back(); b.pop_back(); }, wmf::ReadError::Truncated},
      {"size beyond 4 GB", [&](auto& b) { wmf::header::SizeWords.set(b.data() + meta, 0xFFFFFFFFu); }, wmf::ReadError::Truncated},
      {"record of no words", [&](auto& b) { wmf::record::SizeWords.set(b.data() + firstRecord, 0); }, wmf::ReadError::RecordOverrun},
      {"record past the end", [&](auto& b) { wmf::record::SizeWords.set(b.data() + firstRecord, 0x7FFFFFFFu); }, wmf::ReadError::RecordOverrun},
      {"unknown record", [&](auto& b) { wmf::record::Function.set(b.data() + firstRecord, 0x0626); }, wmf::ReadError::UnknownRecord},
      {"no end record", [&](auto& b) {
         b.resize(b.size() - 6);
         wmf::header::SizeWords.set(b.data() + meta, static_cast<std::uint32_t>((b.size() - meta) / 2));
       }, wmf::ReadError::NoEnd},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bytes = good;
    d.apply(bytes);
    CMetaFile m;
    ASSERT_TRUE(m.Read(good));
    EXPECT_FALSE(m.Read(bytes)) << d.what;
    EXPECT_EQ(m.LastError(), d.error) << d.what;
    EXPECT_FALSE(m.IsEmpty()) << d.what;  // a failed read leaves the picture
    EXPECT_EQ(m.GetSize(), QSize(100 * 254 / 254, 50));
  }
  // A record whose own counts reach past it: a polyline of 1000 points, a text of 1000 bytes.
  for (wmf::Fn fn : {wmf::Fn::Polyline, wmf::Fn::TextOut}) {
    std::vector<std::uint8_t> bytes = good;
    std::size_t at = firstRecord;
    while (wmf::record::Function.get(bytes.data() + at) != static_cast<std::uint16_t>(fn))
      at += wmf::record::SizeWords.get(bytes.data() + at) * 2;
    blocks::I16{at + wmf::record::kHeaderSize}.set(bytes.data(), 1000);
    EXPECT_EQ(wmf::Decode(bytes).has_value(), false);
  }
  // Every shorter copy of the file is refused, and none is read beyond its end.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(wmf::Decode(cut)) << n;
  }
}

TEST(MetaFile, LoadShowsWin025ForAFileItCannotRead) {
  const auto dir = std::filesystem::temp_directory_path() / "qx_metafile_test";
  std::filesystem::create_directories(dir);
  const std::string bad = (dir / "bad.wmf").string();
  std::ofstream(bad, std::ios::binary) << "not a picture at all";
  MessageRecorder messages;
  CMetaFile m;
  EXPECT_FALSE(m.Load((dir / "missing.wmf").string(), &messages));
  EXPECT_FALSE(m.Load(bad, &messages));
  EXPECT_EQ(messages.codes(), (std::vector<std::string>{"WIN025", "WIN025"}));
  EXPECT_TRUE(m.IsEmpty());
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter p(&image);
  EXPECT_FALSE(m.Play(p, QRect(0, 0, 10, 10), 0));
  std::filesystem::remove_all(dir);
}

TEST(MetaFile, PlaysOntoTheRectangleKeepingTheAspectWhenAsked) {
  CMetaFile m;
  ASSERT_TRUE(m.Read(SmallPicture()));
  QImage image(200, 200, QImage::Format_RGB32);
  auto play = [&](int align) {
    image.fill(Qt::white);
    QPainter p(&image);
    return m.Play(p, QRect(0, 0, 200, 200), align);
  };
  // Stretched: the black half fills the left half of any rectangle.
  ASSERT_TRUE(play(10));
  EXPECT_EQ(At(image, 50, 100), 0x000000u);
  EXPECT_EQ(At(image, 50, 195), 0x000000u);
  EXPECT_EQ(At(image, 150, 5), 0xFFFFFFu);
  // Keeping the proportions (2:1) the picture is centred with white above and below.
  ASSERT_TRUE(play(11));
  EXPECT_EQ(At(image, 50, 100), 0x000000u);
  EXPECT_EQ(At(image, 50, 20), 0xFFFFFFu);
  EXPECT_EQ(At(image, 50, 180), 0xFFFFFFu);
  // The text and the line were drawn in the right half.
  int dark = 0;
  for (int y = 50; y < 150; ++y)
    for (int x = 105; x < 200; ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
}

TEST(MetaFile, PlaysOddButReadablePicturesWithoutHarm) {
  // Objects that do not exist are ignored (the defaults draw), a window of no size draws nothing,
  // and a glyph far larger than the page is kept to a size that paints at once.
  wmf::Writer w({0, 0, 10, 10, 254});
  w.Select(7);
  w.Delete(300);
  w.Rectangle({0, 0}, {10, 10});
  w.SetWindow({0, 0}, {1, 1});
  wmf::Font huge;
  huge.height = -32768;
  w.Select(w.CreateFont(huge));
  w.TextOut({0, 0}, "W");
  w.SetWindow({0, 0}, {0, 0});
  w.Polygon({{0, 0}, {5, 5}, {0, 5}});
  CMetaFile m;
  ASSERT_TRUE(m.Read(w.Finish()));
  QImage image(20, 20, QImage::Format_RGB32);
  QPainter p(&image);
  EXPECT_TRUE(m.Play(p, QRect(0, 0, 20, 20), 0));
}

// A text whose glyphs the picture's window stretches hundreds of times wider than high (a caption
// of 200 units in a window 28 wide and 13980 high): the font engine cannot make such glyphs, and
// drawing them read a glyph that was not there. Read, it is refused as damaged; a picture read in
// proportion but played into a rectangle of another shape plays without harm.
TEST(MetaFile, TextStretchedFarOneWayIsNeverDrawn) {
  const auto caption = [](wmf::Point window, bool placeable) {
    wmf::Writer w({0, 0, 790, 1100, 254});
    w.SetWindow({0, 0}, window);
    wmf::Font f;
    f.height = -200;
    f.face = "Arial";
    w.Select(w.CreateFont(f));
    w.Rectangle({0, 0}, {10, 10});
    w.TextOut({2, 200}, "Impuesto sobre el Patrimonio");
    std::vector<std::uint8_t> bytes = w.Finish();
    if (!placeable) bytes.erase(bytes.begin(), bytes.begin() + wmf::placeable::kSize);
    return bytes;
  };
  CMetaFile stretched;
  // A picture taken here would be played below stretched the same way, which ends the program.
  ASSERT_FALSE(stretched.Read(caption({28, 13980}, true)));
  EXPECT_EQ(stretched.LastError(), wmf::ReadError::TooCostly);

  for (const QSize target : {QSize(4514, 18), QSize(4, 2400)}) {
    CMetaFile m;
    ASSERT_TRUE(m.Read(caption({790, 1100}, false))) << "no placeable header: stretched into any rectangle";
    QImage image(target, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    EXPECT_TRUE(m.Play(p, QRect(QPoint(0, 0), target), 0));
  }
}

// A picture that would hold the page view at every repaint: filled figures of 256 points whose
// long edges all cross each other, drawn with a thick pen (one of them a few seconds; eight of
// them minutes), or a text far longer than a page holds. It is refused when it is read, the
// picture before it kept, and loading it says that it is damaged; a picture within bounds is
// accepted.
TEST(MetaFile, APictureTooCostlyToDrawIsRefusedAtLoadAsDamaged) {
  const auto star = [](int points, int radius) {
    std::vector<wmf::Point> p;
    for (int i = 0; i < points; ++i) {
      const double a = 3.14159265358979 * 2 * (i * 97 % points) / points;
      p.push_back({static_cast<std::int16_t>(395 + radius * std::cos(a)), static_cast<std::int16_t>(550 + radius * std::sin(a))});
    }
    return p;
  };
  const auto page = [] {
    wmf::Writer w({0, 0, 790, 1100, 254});
    w.SetWindow({0, 0}, {790, 1100});
    w.Select(w.CreateBrush(wmf::kBrushSolid, wmf::Rgb(0, 0, 0)));
    return w;
  };
  wmf::Writer stars = page();
  stars.Select(stars.CreatePen(wmf::kPenSolid, 40, 0));
  for (int i = 0; i < 8; ++i) stars.Polygon(star(256, 380));
  wmf::Writer unpenned = page();  // one such figure, filled without a pen
  unpenned.Select(unpenned.CreatePen(wmf::kPenNull, 0, 0));
  unpenned.Polygon(star(256, 380));
  wmf::Writer longText = page();
  longText.TextOut({0, 60}, std::string(30000, 'W'));
  wmf::Writer hugeGlyphs = page();  // glyphs a screen high, drawn as outlines one by one
  wmf::Font huge;
  huge.height = -700;
  hugeGlyphs.Select(hugeGlyphs.CreateFont(huge));
  for (int i = 0; i < 200; ++i) hugeGlyphs.TextOut({0, 700}, std::string(500, 'W'));

  const auto dir = std::filesystem::temp_directory_path() / "qx_metafile_damaged";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "estrella.wmf").string();
  for (wmf::Writer* w : {&stars, &unpenned, &longText, &hugeGlyphs}) {
    const std::vector<std::uint8_t> bytes = w->Finish();
    ASSERT_TRUE(wmf::Decode(bytes)) << "a readable file";
    CMetaFile m;
    ASSERT_TRUE(m.Read(SmallPicture()));
    EXPECT_FALSE(m.Read(bytes));
    EXPECT_EQ(m.LastError(), wmf::ReadError::TooCostly);
    EXPECT_EQ(m.GetSize(), QSize(100, 50)) << "the picture it had";

    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    MessageRecorder messages;
    CMetaFile loaded;
    EXPECT_FALSE(loaded.Load(path, &messages));
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_EQ(messages.codes(), std::vector<std::string>{forms::kDamagedPictureMessage});
  }
  std::filesystem::remove_all(dir);

  // Within bounds: a ring of 256 points, a star of 256 small enough, a page of thick rules and
  // captions, and the small picture draw whole, without a word.
  wmf::Writer ring = page();
  std::vector<wmf::Point> points;
  for (int i = 0; i < 256; ++i)
    points.push_back({static_cast<std::int16_t>(395 + 380 * std::cos(i * 0.0245)), static_cast<std::int16_t>(550 + 380 * std::sin(i * 0.0245))});
  ring.Polygon(points);
  wmf::Writer small = page();
  small.Polygon(star(256, 20));
  wmf::Writer rules = page();
  rules.Select(rules.CreatePen(wmf::kPenSolid, 3, 0));
  for (std::int16_t y = 10; y < 1100; y += 10) {
    rules.MoveTo({10, y});
    rules.LineTo({780, y});
    rules.TextOut({12, static_cast<std::int16_t>(y - 2)}, "Rendimientos del trabajo personal");
  }
  for (wmf::Writer* w : {&ring, &small, &rules}) {
    CMetaFile ok;
    EXPECT_TRUE(ok.Read(w->Finish())) << wmf::ReadErrorName(ok.LastError());
  }
  CMetaFile ok;
  EXPECT_TRUE(ok.Read(SmallPicture()));
}

// Every page picture the program ships, in every language, is one a page view draws.
TEST(MetaFile, EveryShippedPictureIsAccepted) {
  int pictures = 0;
  for (const char* letter : {"e", "c", "g", "v"}) {
    const std::filesystem::path folder = std::filesystem::path(QX_BINARY_DIR) / "resources" / (std::string("paginas") + letter);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".wmf") continue;
      MessageRecorder messages;
      CMetaFile m;
      EXPECT_TRUE(m.Load(entry.path().string(), &messages)) << entry.path() << ": " << wmf::ReadErrorName(m.LastError());
      EXPECT_TRUE(messages.codes().empty()) << entry.path();
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 0);
}
