/*
 * Turns an engine's state into SDL draw calls, once for each draw(). Scene components are gathered
 * into items_ and sorted, drawn under the canvas or over it, and turned from world units into
 * output pixels by the view and the letterbox scale. The background is held back until something
 * is about to be painted, so each drawing path calls paintBackground() first. While draw() runs,
 * the viewport sits on the game area and coordinates count from its corner; afterwards it is the
 * whole output again, which drawCornerText() relies on.
 */
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/media/line_renderer.h"
#include "platform/media/particle_emitter.h"
#include "platform/render/paint.h"
#include "platform/sprites/sprite_base.h"
#include "platform/sprites/sprites.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"

namespace engine {

// One thing of the scene to draw, with its sort keys.
struct Renderer::Item {
  enum Kind { Sprite, Line, Particles };
  Kind kind = Sprite;
  int order = 0;     // sorting order: higher draws later (on top)
  float depth = 0;   // world z: farther (larger) draws first
  int sequence = 0;  // tree order
  bool overCanvas = false;
  // Not owned. items_ is refilled for each draw, so the pointer need only last for that draw.
  Component* component = nullptr;
};

namespace {

constexpr int kDotSize = 64;  // the soft dot of particles without a sprite

// World point to output pixels inside the game area.
struct Projection {
  View view;
  float scale;
  Vec2 operator()(Vec3 world) const {
    Vec2 s = view.worldToScreen(world);
    return {s.x * scale, s.y * scale};
  }
  // A length, so only the scales apply and no offset: 2 units at 100 pixels per unit and scale 0.5
  // give 100 pixels.
  float pixels(float worldUnits) const { return worldUnits * view.pixelsPerUnit() * scale; }
};

// Where a sprite's picture lands on screen; none when it is under half a pixel.
std::optional<Placement> placementOf(const SpriteBase& sprite, const Bounds2D& rect,
                                     const Projection& project) {
  Affine world = sprite.object().localToWorld();
  // The picture's corners on screen: u runs along its width, v up its height.
  Vec2 a = project(world.point({rect.min.x, rect.min.y, 0}));
  Vec2 b = project(world.point({rect.max.x, rect.min.y, 0}));
  Vec2 d = project(world.point({rect.min.x, rect.max.y, 0}));
  Vec2 u{b.x - a.x, b.y - a.y}, v{d.x - a.x, d.y - a.y};
  Placement p;
  p.size = {std::hypot(u.x, u.y), std::hypot(v.x, v.y)};
  if (p.size.x < 0.5f || p.size.y < 0.5f) return std::nullopt;
  p.centre = {a.x + (u.x + v.x) / 2, a.y + (u.y + v.y) / 2};
  // With y down on screen an upright picture has u x v < 0; a mirrored
  // transform (a negative scale) draws it flipped, turned so that its
  // left edge still lands where u starts.
  bool mirrored = u.x * v.y - u.y * v.x > 0;
  // An upright sprite with u = (100, 0), v = (0, -50) has a cross product of -5000 and angle 0.
  // Mirrored in x, u = (-100, 0) gives +5000: negating u brings the angle back to 0 and flipX does
  // the mirroring. Mirrored in y, v = (0, 50) also gives +5000, and comes out as a half turn plus
  // flipX, which equals a vertical flip.
  p.angle = (mirrored ? std::atan2(-u.y, -u.x) : std::atan2(u.y, u.x)) / kDegToRad;
  p.flipX = sprite.flipX != mirrored;
  p.flipY = sprite.flipY;
  return p;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The game area in output pixels, viewport-relative.
Bounds gameArea(const Letterbox& box) {
  return {0, 0, static_cast<float>(box.width), static_cast<float>(box.height)};
}

}  // namespace

// masks_ keeps a reference to textures_, so textures_ must stay declared before it in the class:
// members are built in that order and destroyed in reverse.
Renderer::Renderer(SDL_Renderer* target, Engine& engine)
    : target_(target),
      engine_(engine),
      textures_(target, engine.settings().scenesDir, &engine.log()),
      turned_(target),
      text_(target),
      adverts_(engine),
      masks_(target, textures_) {}

// The SDL renderer must outlive this object, since the texture belongs to it.
Renderer::~Renderer() {
  if (dot_) SDL_DestroyTexture(dot_);
}

// Fits the letterbox anew each frame, so a resized output takes effect at the next draw without
// any notice.
void Renderer::beginFrame() {
  int w = 0, h = 0;
  SDL_RenderSetViewport(target_, nullptr);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_GetRendererOutputSize(target_, &w, &h);
  outputWidth_ = w;
  outputHeight_ = h;
  box_ = Letterbox::fit(w, h);
  textures_.setOutputScale(box_.scale);
  stats_ = {};
}

void Renderer::draw() {
  beginFrame();
  // The bars (only when the output is not 16:9), then the game area in the
  // camera's background colour.
  SDL_Rect area{box_.x, box_.y, box_.width, box_.height};
  // SDL_RenderClear ignores the viewport and blackens the whole output. Without bars there is no
  // clear at all: the background, or a sprite that hides it, is what overwrites the last frame.
  if (area.x > 0 || area.y > 0 || area.w < outputWidth_ || area.h < outputHeight_) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
  }
  SDL_RenderSetViewport(target_, &area);
  // A scene without a camera gets the background of a default Camera.
  background_ = Camera().background;
  if (Camera* cam = engine_.findComponent<Camera>()) background_ = cam->background;
  backgroundPending_ = true;  // painted before the first item, unless that item hides it

  View view = engine_.view();
  masks_.beginFrame(engine_);
  collectScene();
  // The scene under the canvas, but for the renderers that opt to draw over it.
  for (const Item& item : items_)
    if (!item.overCanvas) drawItem(item, view);
  // Needed when no item under the canvas was painted; otherwise the flag is already down and this
  // does nothing.
  paintBackground();
  drawCanvas();
  // The canvas leaves the clip of its last element set, which would cut the items drawn over it.
  SDL_RenderSetClipRect(target_, nullptr);
  for (const Item& item : items_)
    if (item.overCanvas) drawItem(item, view);
  SDL_RenderSetClipRect(target_, nullptr);
  adverts_.draw(target_, box_, text_);
  // SDL maps finger positions into the viewport that is set when an event
  // arrives; left on the game area, touches would be letterboxed twice.
  SDL_RenderSetViewport(target_, nullptr);

  textures_.endFrame();
  turned_.endFrame();
  text_.endFrame();
  // The first frame of a scene has drawn what it shows: the last scene's art goes.
  if (engine_.sceneLoads() != drawnSceneLoads_) {
    // Remembering the count makes the release happen once after a load, not each frame; several
    // loads between two draws count as one.
    drawnSceneLoads_ = engine_.sceneLoads();
    textures_.releaseUnused();
  }
}

// Paints at most once a frame, so callers need not check whether another has done it. The camera
// colour's alpha is replaced by 1.
void Renderer::paintBackground() {
  if (!backgroundPending_) return;
  backgroundPending_ = false;
  paintRect(target_, 0, 0, static_cast<float>(box_.width), static_cast<float>(box_.height),
            {background_.r, background_.g, background_.b, 1});
}

// True when the picture, drawn untilted and at its own raster size, covers the whole area with
// opaque pixels. In a 1920 x 1080 area a raster of that size centred at (960, 540) starts at (0,
// 0) and passes; centred at (961, 540) it starts at x = 1 and leaves a column bare, so the
// background is needed.
bool Renderer::hidesGameArea(const Texture& t, const Placement& p, Color tint) const {
  if (!t.opaque || tint.a < 1 || std::fmod(std::abs(p.angle), 360.f) >= 1e-3f) return false;
  // The cover test below counts in raster pixels, so it means something only when the drawn size
  // agrees with the raster to within half a pixel.
  if (std::abs(p.size.x - t.width) >= 0.5f || std::abs(p.size.y - t.height) >= 0.5f) return false;
  long x = std::lround(p.centre.x - t.width / 2.f), y = std::lround(p.centre.y - t.height / 2.f);
  return x <= 0 && y <= 0 && x + t.width >= box_.width && y + t.height >= box_.height;
}

void Renderer::collectScene() {
  items_.clear();
  int sequence = 0;
  engine_.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    float depth = o.position().z;
    for (auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      Item item;
      item.depth = depth;
      // Numbers are also spent on components that add no item; the gaps do no harm because only
      // the order is compared.
      item.sequence = sequence++;
      item.component = c.get();
      if (auto* sprite = dynamic_cast<SpriteBase*>(c.get())) {
        item.kind = Item::Sprite;
        item.order = sprite->order;
        item.overCanvas = sprite->overCanvas;
      } else if (auto* line = dynamic_cast<LineRenderer*>(c.get())) {
        // Lines leave overCanvas false, so they are drawn under the canvas.
        item.kind = Item::Line;
        item.order = line->order;
      } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c.get())) {
        if (emitter->particles().empty()) continue;
        item.kind = Item::Particles;
        item.order = emitter->order;
        item.overCanvas = emitter->overCanvas;
      } else {
        continue;
      }
      items_.push_back(item);
    }
  });
  // Items of order 0 at depth 5, order 0 at depth 2 and order 1 at depth 9 are drawn in just that
  // order: depth decides only between equal orders, and tree order between equal depths.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
}

// Each kind was set next to the dynamic_cast that succeeded, so the static_casts here match the
// component's type. A new kind needs a case here and a branch in collectScene().
void Renderer::drawItem(const Item& item, const View& view) {
  switch (item.kind) {
    case Item::Sprite:
      return drawSprite(static_cast<SpriteBase&>(*item.component), view);
    case Item::Line:
      return drawLine(static_cast<LineRenderer&>(*item.component), view);
    case Item::Particles:
      return drawParticles(static_cast<ParticleEmitter&>(*item.component), view);
  }
}

// The placement is worked out before any picture is fetched, so a sprite outside the screen never
// causes a raster to be made.
void Renderer::drawSprite(SpriteBase& sprite, const View& view) {
  const SpriteImage* picture = sprite.image();
  std::optional<Bounds2D> rect = sprite.localRect();
  if (!picture || !rect) return;
  std::optional<Placement> placed = placementOf(sprite, *rect, {view, box_.scale});
  if (!placed) return;
  const Placement& p = *placed;
  if (!boundsOf(p).overlaps(gameArea(box_))) {
    ++stats_.skipped;
    return;
  }
  // Never 0: placementOf() turned away anything under half a pixel, and 0.5 rounds to 1.
  int w = static_cast<int>(std::lround(p.size.x)), h = static_cast<int>(std::lround(p.size.y));
  const Texture* t = nullptr;
  if (sprite.maskInteraction == SpriteBase::VisibleOutsideMask) t = masks_.cut(sprite, *picture, *rect, w, h);
  if (!t) t = textures_.get(picture->file, w, h);
  if (!t) return;
  // Must come before paintBackground(), which lowers the flag. Only the first sprite painted can
  // spare the background; one further up the order comes too late.
  if (backgroundPending_ && hidesGameArea(*t, p, sprite.color)) backgroundPending_ = false;
  paintBackground();
  // Whole turns count as upright, as 360 leaves a remainder of 0. Other angles go through the
  // cache of turned pictures.
  if (std::fmod(std::abs(p.angle), 360.f) < 1e-3f)
    paintTexture(target_, *t, p, sprite.color);
  else
    turned_.paint(*t, p, sprite.color);
  ++stats_.drawn;
}

void Renderer::drawLine(const LineRenderer& line, const View& view) {
  Projection project{view, box_.scale};
  std::vector<Vec3> world = line.worldPositions();
  int n = static_cast<int>(world.size());
  // Also keeps n - 1 below from being 0.
  if (n < 2) return;
  points_.clear();
  widths_.clear();
  colors_.clear();
  for (int i = 0; i < n; ++i) {
    // The share of the way along by point count, not by length: three points get 0, 0.5 and 1
    // however they are spaced.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    points_.push_back(project(world[i]));
    widths_.push_back(std::max(1.f, project.pixels(line.widthAt(t))));
    colors_.push_back(line.colorAt(t));
  }
  paintBackground();
  paintPolyline(target_, points_, widths_, colors_, false);
  ++stats_.drawn;
}

void Renderer::drawParticles(const ParticleEmitter& emitter, const View& view) {
  Projection project{view, box_.scale};
  Bounds screen = gameArea(box_);
  const Texture* sprite = nullptr;
  Texture dot{dotTexture(), kDotSize, kDotSize, false, {}};
  for (const Particle& particle : emitter.particles()) {
    Placement p;
    p.centre = project(particle.position);
    float size = project.pixels(particle.size);
    // Too small or fully transparent particles are dropped without being counted as skipped, which
    // is for those outside the screen.
    if (size < 0.5f || particle.color.a <= 0) continue;
    p.size = {size, size};
    if (!boundsOf(p).overlaps(screen)) {
      ++stats_.skipped;
      continue;
    }
    if (!emitter.sprite.empty()) {
      // One raster for the whole emitter, at its largest particle size.
      if (!sprite) {
        // Fetched at the first visible particle, so an emitter wholly off screen loads nothing.
        // Particles growing from 10 to 40 pixels all share one 40 pixel raster, drawn smaller
        // where needed.
        float largest = project.pixels(std::max(emitter.startSize, emitter.endSize));
        int px = std::max(1, static_cast<int>(std::lround(largest)));
        sprite = textureOf(emitter.sprite, px, px);
      }
      // The other particles use the same picture, so there is no point in trying it for each.
      if (!sprite) return;
      paintBackground();
      paintTexture(target_, *sprite, p, particle.color);
    } else {
      paintBackground();
      paintTexture(target_, dot, p, particle.color);
    }
    ++stats_.drawn;
  }
}

const SpriteImage* Renderer::spriteImage(const SpriteRef& ref) const {
  Sprites* sprites = engine_.system<Sprites>();
  return sprites ? sprites->catalog().image(ref.path) : nullptr;
}

const Texture* Renderer::textureOf(const SpriteRef& ref, int width, int height) {
  const SpriteImage* picture = spriteImage(ref);
  return picture ? textures_.get(picture->file, width, height) : nullptr;
}

// Made at first need and kept. After a failure dot_ stays null, so the next call tries again.
SDL_Texture* Renderer::dotTexture() {
  if (dot_) return dot_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // White with a soft round edge; the particle's colour tints it.
  for (int y = 0; y < kDotSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kDotSize; ++x) {
      // Pixel centres mapped to -1..1: column 0 gives about -0.98 and column 63 about 0.98, so the
      // dot is symmetric.
      float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // Solid out to two thirds of the radius, then fading to nothing at the edge: a distance of
      // 0.8 gives 0.6.
      float alpha = std::clamp((1 - d) * 3, 0.f, 1.f);
      row[x] = static_cast<Uint32>(std::lround(alpha * 255)) << 24 | 0xffffff;
    }
  }
  dot_ = SDL_CreateTextureFromSurface(target_, s);
  SDL_FreeSurface(s);
  if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  return dot_;
}

void Renderer::drawCanvas() {
  float k = box_.scale;
  for (const UiElement& e : uiElements(engine_)) {
    Rect clip = e.clip.intersect(e.rect);
    if (clip.w <= 0 || clip.h <= 0) continue;
    // Rounded outwards so that no partly covered pixel is lost. With k = 0.5, x = 15 and w = 21
    // the span 7.5 to 18 becomes 7 to 18, a width of 11; the width comes from the two rounded
    // edges, not from w alone.
    SDL_Rect c{
        static_cast<int>(std::floor(e.clip.x * k)), static_cast<int>(std::floor(e.clip.y * k)),
        static_cast<int>(std::ceil((e.clip.x + e.clip.w) * k)) - static_cast<int>(std::floor(e.clip.x * k)),
        static_cast<int>(std::ceil((e.clip.y + e.clip.h) * k)) - static_cast<int>(std::floor(e.clip.y * k))};
    bool clipped = e.clip.x > 0 || e.clip.y > 0 || e.clip.w < kScreenWidth || e.clip.h < kScreenHeight;
    SDL_RenderSetClipRect(target_, clipped ? &c : nullptr);
    float x = e.rect.x * k, y = e.rect.y * k, w = e.rect.w * k, h = e.rect.h * k;
    if (Image* image = e.object->get<Image>(); image && image->enabled()) {
      Color tint = image->color;
      if (Button* button = e.object->get<Button>()) tint = times(tint, button->tint());
      if (image->sprite.empty()) {
        paintRect(target_, x, y, w, h, tint);
        ++stats_.drawn;
      } else if (const Texture* t = textureOf(image->sprite, static_cast<int>(std::lround(w)),
                                              static_cast<int>(std::lround(h)))) {
        Placement p;
        p.centre = {x + w / 2, y + h / 2};
        p.size = {w, h};
        paintTexture(target_, *t, p, tint);
        ++stats_.drawn;
      }
    }
    // Drawn after the image of the same object, so a label lies on top of its button.
    if (Text* text = e.object->get<Text>(); text && text->enabled() && !text->text.empty()) {
      // Alignment counts row by row through a 3 x 3 grid: 0 gives (-1, -1), 4 gives (0, 0) and 5
      // gives (1, 0).
      int ax = text->alignment % 3 - 1, ay = text->alignment / 3 - 1;
      int size = std::max(1, static_cast<int>(std::lround(text->fontSize * k * e.ui->screenScale().y)));
      paintText(target_, text_, text->text, size, text->color, x, y, w, h, ax, ay);
      ++stats_.drawn;
    }
  }
}

// Call after draw(), which sets box_ and puts the viewport back on the whole output; that is why
// the box's corner is added here. The text is 28 pixels at scale 1 and stops shrinking at 8.
void Renderer::drawCornerText(std::string_view text) {
  int size = std::max(8, static_cast<int>(28 * box_.scale));
  const Texture* t = text_.get(text, size, {1, 1, 1, 1});
  if (!t) return;
  float pad = 8 * box_.scale;
  auto x = static_cast<float>(box_.x), y = static_cast<float>(box_.y);
  paintRect(target_, x, y, t->width + 2 * pad, t->height + pad, {0, 0, 0, 1});
  paintTextureRect(target_, *t, 0, 0, t->width, t->height, x + pad, y + pad / 2, static_cast<float>(t->width),
                   static_cast<float>(t->height), {1, 1, 1, 1});
}

}  // namespace engine
