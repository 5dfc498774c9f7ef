#include "forms/view/metafile.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "data/message_service.h"
#include "platform/cp1252.h"

namespace forms {

namespace {

// Past this many objects a picture is not one of ours; the table is not grown further.
constexpr std::size_t kMaxObjects = 4096;
constexpr int kMaxSavedStates = 64;

// What a page picture may cost to draw, counted (never timed) at load in the work the painter
// does for it at the largest size a page is shown. A page of rules, frames and captions costs a
// few million; a picture over the bound is a damaged one and is refused, so that every picture
// accepted paints a page at once.
//   - A figure is filled row by row, and on every row its rasterizer runs along each edge the row
//     crosses over the figure's whole width: a figure whose long edges cross each other costs
//     its width times the rows of all its edges (eight such figures of 256 points held the page
//     view for seconds at every repaint). A thick stroke is such a figure around the line.
//   - A line one pixel wide costs its length; a rectangle its area; a text its glyphs, those too
//     large for the painter's cache of glyph images far more.
constexpr double kReferenceSide = 4096;      // pixels of the picture's longer side, zoom and screen at their largest
constexpr double kRecordCost = 16;           // reading and dispatching one record
constexpr double kThinLineCost = 8;          // a pixel of a line one pixel wide
constexpr double kAreaPerUnit = 8;           // pixels of a rectangle or glyph that cost one unit
constexpr double kTextCost = 2048;           // laying out one text: its font and metrics
constexpr double kCachedGlyphPixels = 64;    // glyphs the painter draws from images it keeps
constexpr double kCachedGlyphCost = 256;
constexpr double kOutlineGlyphCost = 65536;  // a larger glyph: its outline made and filled
constexpr double kMaxPictureCost = 50e6;     // half a second at that size at most
constexpr std::size_t kMaxTextBytes = 512;   // one text; a page's longest caption is far shorter
// How much wider than high, or higher than wide, a text's glyphs may be drawn. A page maps its
// picture as drawn (within a hundredth); glyphs stretched far more are no page's caption, and the
// font engine cannot make them (its raster overflows, and the painter then reads a glyph that is
// not there).
constexpr double kMaxTextStretch = 4;

QColor ColorOf(std::uint32_t ref) {
  return QColor(static_cast<int>(ref & 255), static_cast<int>(ref >> 8 & 255), static_cast<int>(ref >> 16 & 255));
}

// The Liberation face that stands for a named face: by name, else by the font's family bits.
QString LiberationFace(const wmf::Font& f) {
  const QString face = QString::fromStdString(platform::Cp1252ToUtf8(f.face)).trimmed().toLower();
  static const char* const kSerif[] = {"times new roman", "times", "ms serif", "roman", "serif", "tms rmn"};
  static const char* const kMono[] = {"courier new", "courier", "lucida console", "fixedsys", "mono", "terminal"};
  for (const char* s : kSerif)
    if (face == QLatin1String(s)) return QStringLiteral("Liberation Serif");
  for (const char* s : kMono)
    if (face == QLatin1String(s)) return QStringLiteral("Liberation Mono");
  if (face.isEmpty()) {
    const int family = f.pitchAndFamily & 0xF0;
    if (family == 0x10) return QStringLiteral("Liberation Serif");
    if (family == 0x30) return QStringLiteral("Liberation Mono");
  }
  return QStringLiteral("Liberation Sans");
}

struct Object {
  enum class Kind { Pen, Brush, Font } kind = Kind::Pen;
  wmf::Op op;
};

// What the records change as the picture plays.
struct State {
  const Object* pen = nullptr;
  const Object* brush = nullptr;
  const Object* font = nullptr;
  QPointF position;
  std::uint16_t textAlign = 0;
  QColor textColor = Qt::black;
  QColor bkColor = Qt::white;
  bool opaque = true;
  Qt::FillRule fill = Qt::OddEvenFill;
  wmf::Point origin{0, 0};
  wmf::Point extent{0, 0};
};

// Plays a picture onto a painter, or, without one, counts what playing it at `target` costs: the
// same records change the same state either way, so the count follows what a play draws.
class Player {
 public:
  Player(QPainter* p, const wmf::Picture& picture, const QRect& target)
      : p_(p), picture_(picture), target_(target), base_(p ? p->transform() : QTransform()) {
    objects_.resize(std::min<std::size_t>(picture.objects, kMaxObjects));
    if (picture.placeable) {
      state_.origin = {picture.placeable->left, picture.placeable->top};
      state_.extent = {static_cast<std::int16_t>(picture.placeable->right - picture.placeable->left),
                       static_cast<std::int16_t>(picture.placeable->bottom - picture.placeable->top)};
    } else {
      state_.extent = {790, 1100};
    }
  }

  void Run() {
    if (p_) {
      p_->save();
      p_->setRenderHint(QPainter::Antialiasing, true);
      p_->setRenderHint(QPainter::TextAntialiasing, true);
      p_->setClipRect(target_, Qt::IntersectClip);
    }
    Map();
    for (const wmf::Op& op : picture_.ops) {
      Do(op);
      // Past the bound the count is decided; a long damaged file is not walked to its end.
      if (!p_ && cost_ > kMaxPictureCost) break;
    }
    if (p_) p_->restore();
  }

  double Cost() const { return cost_; }

 private:
  // The picture's window onto the target rectangle.
  void Map() {
    if (state_.extent.x == 0 || state_.extent.y == 0) return;
    sx_ = static_cast<double>(target_.width()) / state_.extent.x;
    sy_ = static_cast<double>(target_.height()) / state_.extent.y;
    if (!p_) return;
    QTransform m(sx_, 0, 0, sy_, target_.left() - state_.origin.x * sx_, target_.top() - state_.origin.y * sy_);
    p_->setTransform(m * base_);
  }

  static QPointF Pt(wmf::Point q) { return QPointF(q.x, q.y); }
  static QPolygonF Polygon(const wmf::Op& op) {
    QPolygonF poly;
    for (wmf::Point q : op.points) poly << Pt(q);
    return poly;
  }

  void Store(wmf::Op op, Object::Kind kind) {
    // The platform puts a new object into the lowest free slot.
    for (auto& slot : objects_)
      if (!slot) {
        slot = Object{kind, std::move(op)};
        return;
      }
    if (objects_.size() < kMaxObjects) objects_.push_back(Object{kind, std::move(op)});
  }

  const Object* At(std::int16_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= objects_.size() || !objects_[static_cast<std::size_t>(index)])
      return nullptr;
    return &*objects_[static_cast<std::size_t>(index)];
  }

  // The selected pen's width on the device; 0 for a pen of one device pixel, negative for none.
  double PenPixels() const {
    if (!state_.pen) return 0;
    const wmf::Op& o = state_.pen->op;
    if ((o.style & 0x0F) == wmf::kPenNull) return -1;
    const double device = o.width * std::min(std::abs(sx_), std::abs(sy_));
    return device < 1.0 ? 0 : device;
  }

  QPen Pen() const {
    if (!state_.pen) return QPen(Qt::black, 0);
    const wmf::Op& o = state_.pen->op;
    const std::uint16_t style = o.style & 0x0F;
    if (style == wmf::kPenNull) return Qt::NoPen;
    QPen pen(ColorOf(o.value));
    // Never thinner than one device pixel, as the platform draws a zero-width pen.
    if (PenPixels() == 0) {
      pen.setCosmetic(true);
      pen.setWidthF(1.0);
    } else pen.setWidthF(o.width);
    pen.setStyle(style == wmf::kPenDash ? Qt::DashLine : style == wmf::kPenDot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
  }

  bool Filled() const { return !state_.brush || state_.brush->op.style == wmf::kBrushSolid; }

  QBrush Brush() const {
    if (!state_.brush) return QBrush(Qt::white);
    const wmf::Op& o = state_.brush->op;
    if (o.style != wmf::kBrushSolid) return Qt::NoBrush;
    return QBrush(ColorOf(o.value));
  }

  // The pixel size of the selected font on the device.
  int FontPixels() const {
    int size = 12;
    if (state_.font) {
      const wmf::Font& f = state_.font->op.font;
      // A negative height is the character height; a positive one the cell, about 1.15 of it.
      size = f.height < 0 ? -f.height : f.height > 0 ? f.height * 87 / 100 : 12;
    }
    // A glyph a few screens high or wide is a damaged picture, not a page: keep the painting cheap.
    const double largest = std::min(1e6, 4000.0 / std::max({std::abs(sx_), std::abs(sy_), 1e-9}));
    return std::clamp(size, 1, std::max(1, static_cast<int>(largest)));
  }

  QFont Font() const {
    QFont font(QStringLiteral("Liberation Sans"));
    if (state_.font) {
      const wmf::Font& f = state_.font->op.font;
      font = QFont(LiberationFace(f));
      font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
      font.setItalic(f.italic != 0);
      font.setUnderline(f.underline != 0);
    }
    font.setPixelSize(FontPixels());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
  }

  // Whether a text's glyphs, as they reach the device, are stretched no more than a page's.
  bool TextInProportion() const {
    const QTransform t = p_ ? p_->transform() : QTransform(sx_, 0, 0, sy_, 0, 0);
    const double wide = std::hypot(t.m11(), t.m12()), high = std::hypot(t.m21(), t.m22());
    return wide > 0 && high > 0 && std::max(wide, high) <= kMaxTextStretch * std::min(wide, high);
  }

  void Text(QPointF at, const std::string& cp1252) {
    const QString text = QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
    const QFont font = Font();
    const QFontMetricsF m(font);
    const double width = m.horizontalAdvance(text);
    const std::uint16_t h = state_.textAlign & wmf::kAlignHorizontalMask;
    const std::uint16_t v = state_.textAlign & wmf::kAlignVerticalMask;
    double x = at.x(), y = at.y();
    if (h == wmf::kAlignCenter) x -= width / 2;
    else if (h == wmf::kAlignRight) x -= width;
    if (v == wmf::kAlignTop) y += m.ascent();
    else if (v == wmf::kAlignBottom) y -= m.descent();
    if (state_.opaque) p_->fillRect(QRectF(x, y - m.ascent(), width, m.height()), state_.bkColor);
    p_->setFont(font);
    p_->setPen(state_.textColor);
    p_->drawText(QPointF(x, y), text);
  }

  // ---- the count

  // Pixels on the device, the target's area at most.
  double Covered(double w, double h) const {
    return std::min(std::abs(w), static_cast<double>(target_.width())) *
           std::min(std::abs(h), static_cast<double>(target_.height()));
  }

  // A figure through `points` (closed: a polygon, whose last edge returns to the first point).
  void CountFigure(const std::vector<wmf::Point>& points, bool closed, bool fill) {
    const std::size_t n = points.size();
    if (n == 0) return;
    const double rowsAtMost = target_.height();
    double rows = 0, length = 0;
    double left = points[0].x, right = left;
    for (std::size_t i = 0; i < n; ++i) {
      const wmf::Point a = points[i];
      left = std::min<double>(left, a.x);
      right = std::max<double>(right, a.x);
      if (i + 1 == n && !closed) break;
      const wmf::Point b = points[(i + 1) % n];
      const double dx = std::abs((b.x - a.x) * sx_), dy = std::abs((b.y - a.y) * sy_);
      rows += std::min(dy, rowsAtMost) + 1;
      length += dx + dy + 1;
    }
    const double width = std::min(std::abs((right - left) * sx_) + 1, static_cast<double>(target_.width()));
    if (fill) cost_ += width * rows;
    const double pen = PenPixels();
    if (pen == 0) cost_ += kThinLineCost * length;  // a line of one pixel is drawn as it goes
    // Both sides of every edge, and the ends and joins, over the width widened by the pen.
    else if (pen > 0) cost_ += (width + pen) * (2 * rows + 2 * std::min(pen, rowsAtMost) * static_cast<double>(n));
  }

  void CountRectangle(wmf::Point a, wmf::Point b) {
    const double w = (b.x - a.x) * sx_, h = (b.y - a.y) * sy_;
    if (Filled()) cost_ += Covered(w, h) / kAreaPerUnit;
    const double pen = PenPixels();
    if (pen == 0) cost_ += kThinLineCost * 2 * (std::abs(w) + std::abs(h));
    else if (pen > 0) cost_ += 2 * (Covered(w, pen) + Covered(pen, h));  // four bars
  }

  void CountText(std::size_t bytes) {
    const double pixels = FontPixels() * std::sqrt(std::abs(sx_ * sy_));
    const double glyphs = static_cast<double>(bytes);
    // Glyphs up to kCachedGlyphPixels are drawn from the painter's cache of glyph images; a
    // larger one is made into an outline and filled, every time.
    const double glyph = (pixels < kCachedGlyphPixels ? kCachedGlyphCost : kOutlineGlyphCost) + Covered(pixels, pixels) / kAreaPerUnit;
    cost_ += kTextCost + glyphs * glyph + (state_.opaque ? Covered(glyphs * pixels, pixels) / kAreaPerUnit : 0);
  }

  void Count(const wmf::Op& op) {
    using wmf::Fn;
    switch (op.fn) {
      case Fn::LineTo: CountFigure({{static_cast<std::int16_t>(state_.position.x()), static_cast<std::int16_t>(state_.position.y())}, op.points[0]}, false, false); break;
      case Fn::Rectangle: CountRectangle(op.points[0], op.points[1]); break;
      case Fn::Polyline: CountFigure(op.points, false, false); break;
      case Fn::Polygon: CountFigure(op.points, true, Filled()); break;
      case Fn::TextOut:
      case Fn::ExtTextOut:
        // No caption of a page: refused as damaged.
        if (op.text.size() > kMaxTextBytes || !TextInProportion()) cost_ = kMaxPictureCost * 2;
        else CountText(op.text.size());
        break;
      default: break;
    }
  }

  void Do(const wmf::Op& op) {
    using wmf::Fn;
    cost_ += kRecordCost;
    if (!p_) Count(op);
    switch (op.fn) {
      case Fn::Eof: break;
      case Fn::SaveDC:
        if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
        break;
      case Fn::RestoreDC: {
        // -n goes back n states; a positive index names one from the bottom.
        long n = op.index < 0 ? static_cast<long>(saved_.size()) + op.index : op.index - 1;
        if (n >= 0 && static_cast<std::size_t>(n) < saved_.size()) {
          state_ = saved_[static_cast<std::size_t>(n)];
          saved_.resize(static_cast<std::size_t>(n));
          Map();
        }
        break;
      }
      case Fn::SetBkMode: state_.opaque = op.value == wmf::kOpaque; break;
      case Fn::SetMapMode: break;  // the window always maps onto the target rectangle
      case Fn::SetPolyFillMode: state_.fill = op.value == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
      case Fn::SetTextAlign: state_.textAlign = static_cast<std::uint16_t>(op.value); break;
      case Fn::SetBkColor: state_.bkColor = ColorOf(op.value); break;
      case Fn::SetTextColor: state_.textColor = ColorOf(op.value); break;
      case Fn::SetWindowOrg: state_.origin = op.points[0]; Map(); break;
      case Fn::SetWindowExt: state_.extent = op.points[0]; Map(); break;
      case Fn::CreatePenIndirect: Store(op, Object::Kind::Pen); break;
      case Fn::CreateBrushIndirect: Store(op, Object::Kind::Brush); break;
      case Fn::CreateFontIndirect: Store(op, Object::Kind::Font); break;
      case Fn::SelectObject:
        if (const Object* o = At(op.index)) {
          if (o->kind == Object::Kind::Pen) state_.pen = o;
          else if (o->kind == Object::Kind::Brush) state_.brush = o;
          else state_.font = o;
        }
        break;
      case Fn::DeleteObject:
        if (const Object* o = At(op.index)) {
          if (state_.pen == o) state_.pen = nullptr;
          if (state_.brush == o) state_.brush = nullptr;
          if (state_.font == o) state_.font = nullptr;
          for (State& s : saved_) {
            if (s.pen == o) s.pen = nullptr;
            if (s.brush == o) s.brush = nullptr;
            if (s.font == o) s.font = nullptr;
          }
          objects_[static_cast<std::size_t>(op.index)].reset();
        }
        break;
      case Fn::MoveTo: state_.position = Pt(op.points[0]); break;
      case Fn::LineTo:
        if (p_) {
          p_->setPen(Pen());
          p_->drawLine(state_.position, Pt(op.points[0]));
        }
        state_.position = Pt(op.points[0]);
        break;
      case Fn::Rectangle:
        if (p_) {
          QRectF r(Pt(op.points[0]), Pt(op.points[1]));
          p_->setPen(Pen());
          p_->setBrush(Brush());
          p_->drawRect(r.normalized());
        }
        break;
      case Fn::Polyline:
        if (p_) {
          p_->setPen(Pen());
          p_->drawPolyline(Polygon(op));
        }
        break;
      case Fn::Polygon:
        if (p_) {
          p_->setPen(Pen());
          p_->setBrush(Brush());
          p_->drawPolygon(Polygon(op), state_.fill);
        }
        break;
      case Fn::TextOut:
      case Fn::ExtTextOut:
        // A picture read in proportion may still be played into a rectangle of another shape.
        if (p_ && TextInProportion()) Text(Pt(op.points[0]), op.text);
        break;
    }
  }

  QPainter* p_;
  const wmf::Picture& picture_;
  QRect target_;
  QTransform base_;
  double sx_ = 1, sy_ = 1;
  double cost_ = 0;
  std::deque<std::optional<Object>> objects_;  // a deque: selected objects stay where they are
  State state_;
  std::vector<State> saved_;
};

// What playing `picture` costs at the largest size a page is shown.
double DrawCost(const wmf::Picture& picture) {
  const wmf::Size size = wmf::PictureSize(picture);
  if (size.w <= 0 || size.h <= 0) return 0;
  const double scale = kReferenceSide / std::max(size.w, size.h);
  Player counter(nullptr, picture,
                 QRect(0, 0, std::max(1, static_cast<int>(size.w * scale)), std::max(1, static_cast<int>(size.h * scale))));
  counter.Run();
  return counter.Cost();
}

}  // namespace

bool CMetaFile::Load(const std::string& path, IMessageService* messages) {
  QFile file(QString::fromStdString(path));
  bool ok = file.open(QIODevice::ReadOnly);
  if (ok) {
    const QByteArray bytes = file.readAll();
    ok = Read({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
  } else {
    error_ = wmf::ReadError::Short;
  }
  if (!ok && messages)
    messages->ShowMessage(error_ == wmf::ReadError::TooCostly ? kDamagedPictureMessage : kPictureMessage,
                          MessageIcon::Warning, path);
  return ok;
}

bool CMetaFile::Read(std::span<const std::uint8_t> bytes) {
  auto picture = wmf::Decode(bytes, &error_);
  if (!picture) return false;
  if (DrawCost(*picture) > kMaxPictureCost) {
    error_ = wmf::ReadError::TooCostly;
    return false;
  }
  header_ = picture->placeable.value_or(wmf::Placeable{});
  picture_ = std::move(picture);
  return true;
}

void CMetaFile::FitRect(QRect& rect, QSize size, int align) {
  wmf::Rect r{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  wmf::FitRect(r, size.width(), size.height(), align);
  rect = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool CMetaFile::Play(QPainter& painter, const QRect& rect, int align) const {
  if (!picture_) return false;
  QRect target = rect;
  if (header_.inch != 0) FitRect(target, GetSize(), align);
  if (target.width() <= 0 || target.height() <= 0) return true;
  Player(&painter, *picture_, target).Run();
  return true;
}

QImage CMetaFile::Render(int width) const {
  const QSize size = GetSize();
  if (!picture_ || width <= 0 || size.width() <= 0) return {};
  const int height = static_cast<int>(static_cast<long long>(size.height()) * width / size.width());
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Play(painter, QRect(0, 0, width, height), 0);
  return image;
}

QSize CMetaFile::GetSize() const {
  if (!picture_) return {0, 0};
  wmf::Size s = wmf::PictureSize(*picture_);
  return {s.w, s.h};
}

void CMetaFile::Clear() {
  picture_.reset();
  header_ = {};
}

}  // namespace forms
