// Loading a page picture (the whole first page of form 100, the densest drawing) and playing it
// onto an image of the page at 100 % zoom.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "forms/view/metafile.h"
#include "forms/view/wmf_writer.h"
#include "bench_app.h"

namespace {

QByteArray PictureBytes() {
  QFile f(QStringLiteral(QX_BINARY_DIR "/resources/paginase/ORD001.wmf"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::span<const std::uint8_t> Span(const QByteArray& b) {
  return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

void BM_PagePictureLoad(benchmark::State& state) {
  const QByteArray bytes = PictureBytes();
  if (bytes.isEmpty()) return state.SkipWithError("the page pictures are not built");
  for (auto _ : state) {
    forms::CMetaFile picture;
    benchmark::DoNotOptimize(picture.Read(Span(bytes)));
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PagePictureLoad);

void BM_PagePicturePlay(benchmark::State& state) {
  qxbench::App();
  forms::CMetaFile picture;
  if (!picture.Read(Span(PictureBytes()))) return state.SkipWithError("the page pictures are not built");
  QImage image(1008, 1403, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    benchmark::DoNotOptimize(picture.Play(painter, image.rect(), 0));
  }
}
BENCHMARK(BM_PagePicturePlay)->Unit(benchmark::kMillisecond);

// The costliest picture the reader accepts of the kind that costs the most to draw: filled
// figures of 256 points whose edges all cross each other, as many and as large as the bound
// lets in, played onto the page at twice the 100 % size.
std::vector<std::uint8_t> WorstAcceptedPicture() {
  const auto picture = [](int figures, int radius) {
    wmf::Writer w({0, 0, 790, 1100, 254});
    w.SetWindow({0, 0}, {790, 1100});
    w.Select(w.CreateBrush(wmf::kBrushSolid, wmf::Rgb(0, 0, 0)));
    for (int f = 0; f < figures; ++f) {
      std::vector<wmf::Point> star;
      for (int i = 0; i < 256; ++i) {
        const double a = 3.14159265358979 * 2 * (i * 97 % 256) / 256;
        star.push_back({static_cast<std::int16_t>(395 + radius * std::cos(a)), static_cast<std::int16_t>(550 + radius * std::sin(a))});
      }
      w.Polygon(star);
    }
    return w.Finish();
  };
  std::vector<std::uint8_t> worst;
  for (int radius = 10; radius <= 380; radius += 10) {
    forms::CMetaFile probe;
    std::vector<std::uint8_t> one = picture(1, radius);
    if (!probe.Read(one)) break;
    worst = std::move(one);
    // As many figures of that size as are let in.
    for (int figures = 2;; ++figures) {
      std::vector<std::uint8_t> more = picture(figures, radius);
      if (!probe.Read(more)) break;
      worst = std::move(more);
    }
  }
  return worst;
}

void BM_WorstAcceptedPicturePlay(benchmark::State& state) {
  qxbench::App();
  forms::CMetaFile picture;
  if (!picture.Read(WorstAcceptedPicture())) return state.SkipWithError("no picture accepted");
  QImage image(2016, 2806, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    benchmark::DoNotOptimize(picture.Play(painter, image.rect(), 0));
  }
}
BENCHMARK(BM_WorstAcceptedPicturePlay)->Unit(benchmark::kMillisecond);

}  // namespace
