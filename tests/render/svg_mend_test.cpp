// The constructs that SDL_image's rasteriser goes wrong on (reading past a
// gradient's one stop, a class rule that is not there, a rule that names its
// own class) draw as they mean, or as a browser draws them; every other file
// goes to the rasteriser exactly as it is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/svg_mend.h"
#include "platform/render/texture_cache.h"
#include "tests/support/scene_folder.h"

namespace {

using testing_support::SceneFolder;

// Opaque, in ARGB order. A pixel that is partly covered or blended differs from it, so a
// comparison with it checks the alpha as well.
constexpr Uint32 kRed = 0xffff0000;

// The size equals the one raster asks for, so one unit is one pixel. What is given as after stands
// behind the shapes, for definitions that come later than their use.
std::string picture(const std::string& defs, const std::string& shapes, const std::string& after = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"32\" height=\"16\">" +
         defs + shapes + after + "</svg>";
}

// Over the whole picture, past its edges.
const char* kCover = "<rect x=\"-2\" y=\"-2\" width=\"36\" height=\"20\" fill=\"url(#g)\"/>";

Uint32 pixel(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may be more than the width needs, so it is divided by the 4 bytes of
  // a pixel to get the row's start.
  return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

int pixelsOtherThan(SDL_Surface* s, Uint32 colour) {
  int other = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) other += pixel(s, x, y) != colour;
  return other;
}

class SvgMend : public testing::Test {
 protected:
  void SetUp() override {
    // The cache is built on a renderer, and a software one on a small surface needs no window. Its
    // 8 x 8 size does not limit the tests: they read the surfaces that loadSurface returns, not
    // this target.
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    // The renderer draws into target_, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  // The file rasterised by the game's loader, 32 x 16 pixels.
  SDL_Surface* raster(const std::string& svg) {
    folder_.writeFile("art/p.svg", svg);
    // Each call overwrites the same file, so a new cache is made each time and no earlier picture
    // can be served from it. The surface outlives the cache, and the caller frees it.
    engine::TextureCache cache(renderer_, folder_.path(), nullptr);
    return cache.loadSurface("art/p.svg", 32, 16);
  }
  // The pixels of the rasterised file that are not the colour; -1 when it
  // does not rasterise at all.
  int rasterPixelsOtherThan(const std::string& svg, Uint32 colour) {
    SDL_Surface* s = raster(svg);
    // -1 can never pass for the expected 0, so a file that fails to rasterise fails the test as
    // well.
    if (!s) return -1;
    int other = pixelsOtherThan(s, colour);
    SDL_FreeSurface(s);
    return other;
  }

  SceneFolder folder_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SvgMend, AGradientOfOneStopFillsWithItsColour) {
  // The offset lies between 0 and 1, so the colour has to reach both the part before the stop and
  // the part after it.
  const char* red = "<stop offset=\"0.3\" stop-color=\"red\"/>";
  // kCover is filled from the gradient with the id "g", so each case has to define one. The second
  // stops that must not count are blue where they have a colour, so using one would show up as
  // pixels that are not red.
  struct Case {
    const char* what;
    std::string svg;
  } cases[] = {
      {"linear", picture(std::string("<linearGradient id=\"g\">") + red + "</linearGradient>", kCover)},
      {"radial", picture(std::string("<radialGradient id=\"g\">") + red + "</radialGradient>", kCover)},
      {"in defs, the stop closed by its own tag",
       picture(
           "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"></stop></linearGradient>"
           "</defs>",
           kCover)},
      {"taken from the gradient it refers to",
       picture(std::string("<linearGradient id=\"a\">") + red +
                   "</linearGradient><linearGradient id=\"g\" xlink:href=\"#a\"/>",
               kCover)},
      {"its second stop comes only after the shape",
       picture(std::string("<linearGradient id=\"g\">") + red + "</linearGradient>", kCover,
               "<stop offset=\"1\" stop-color=\"blue\"/>")},
      {"its tag name after white space",
       picture("<linearGradient id=\"g\">< \n stop offset=\"0\" stop-color=\"red\"/></linearGradient>",
               kCover)},
      // Neither is a stop to the rasteriser: a tag ends at the first '>', and
      // its name runs to the first space.
      {"a second stop inside a comment",
       picture(std::string("<linearGradient id=\"g\">") + red +
                   "<!-- <stop offset=\"1\" stop-color=\"blue\"/> --></linearGradient>",
               kCover)},
      {"a second stop written without a space",
       picture(std::string("<linearGradient id=\"g\">") + red + "<stop/></linearGradient>", kCover)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kCover reaches two units past each edge, so no softened border falls inside the picture and
    // every pixel can be held to the exact colour.
    EXPECT_EQ(rasterPixelsOtherThan(c.svg, kRed), 0);
  }
}

TEST_F(SvgMend, TheOtherGradientsOfAMendedFileDrawAsBefore) {
  // Runs from top to bottom, with uneven offsets and a half-transparent stop in the middle, so a
  // change to its stops or its direction would alter pixels.
  const std::string blend =
      "<linearGradient id=\"b\" x2=\"0\" y2=\"1\"><stop offset=\"0.2\" stop-color=\"#08f\"/>"
      "<stop offset=\"0.5\" stop-color=\"#fff\" stop-opacity=\"0.5\"/><stop offset=\"0.9\" "
      "stop-color=\"#830\"/>"
      "</linearGradient>";
  const std::string left = "<rect width=\"16\" height=\"16\" fill=\"url(#b)\"/>";
  const std::string lone = "<linearGradient id=\"g\"><stop stop-color=\"red\"/></linearGradient>";
  const std::string right = "<rect x=\"16\" width=\"16\" height=\"16\" fill=\"url(#g)\"/>";
  // The blend alone needs no mending, so its picture is the rasteriser's own and serves as the
  // reference. Adding the lone stop makes the same blend pass through the mended text.
  ASSERT_FALSE(engine::mendForRasteriser(picture(blend, left)));
  ASSERT_TRUE(engine::mendForRasteriser(picture(blend + lone, left + right)));

  SDL_Surface* plain = raster(picture(blend, left));
  SDL_Surface* mended = raster(picture(blend + lone, left + right));
  ASSERT_TRUE(plain && mended);
  int differ = 0, red = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The left half, columns 0 to 15, holds the blend and is compared with the reference. Column
      // x + 16 is in the right half, which the one-stop gradient fills.
      differ += pixel(plain, x, y) != pixel(mended, x, y);
      red += pixel(mended, x + 16, y) == kRed;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(red, 16 * 16);
  // Without this, a blend that came out flat in both pictures would pass the comparison.
  EXPECT_NE(pixel(plain, 0, 0), pixel(plain, 0, 15));  // it is a blend
  SDL_FreeSurface(plain);
  SDL_FreeSurface(mended);
}

TEST_F(SvgMend, AStyleSheetItMisreadsDrawsAsABrowserDrawsIt) {
  const std::string cover = "<rect class=\"a\" x=\"-2\" y=\"-2\" width=\"36\" height=\"20\"/>";
  constexpr Uint32 kBlack = 0xff000000;  // no fill given
  // The rectangle has the class a alone, so a colour set for .b must not reach it. In the case of
  // classes naming each other, "class" is no CSS property: .a sets no fill, the red belongs to .b,
  // and the default black is expected.
  struct Case {
    const char* what;
    std::string sheet;
    Uint32 colour;
  } cases[] = {
      {"a rule open where the sheet ends", ".a {fill:red", kRed},
      {"a rule broken by a comment", ".a {fill:red<!-- a note -->}", kRed},
      {"a class listed with no rule", ".b {fill:blue} .a,", kBlack},
      {"a rule naming its own class", ".a {class:a; fill:red}", kRed},
      {"classes naming each other", ".a {class:b} .b {class : a;fill:red}", kBlack},
      {"a rule naming its class through a style", ".a {style:class:a;fill:red}", kRed},
      {"white space after the last declaration", ".a { fill: red; }", kRed},
      {"a rule of white space only", ".a { } .b{fill:red}", kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rasterPixelsOtherThan(picture("<style>" + c.sheet + "</style>", cover), c.colour), 0);
  }
}

TEST_F(SvgMend, ATransformShortOfNumbersIsSkipped) {
  // The rasteriser would draw through whatever its stack held.
  auto cover = [](const std::string& attributes) {
    return "<rect x=\"-2\" y=\"-2\" width=\"36\" height=\"20\" fill=\"red\" " + attributes + "/>";
  };
  // A skipped transform leaves the rectangle where it is, covering everything, so the result is
  // all red. A matrix needs six numbers and a rotation one or three, so "matrix(1 2)" and
  // "rotate(10 20)" fall short. The gradient case has two stops, both red, which keeps the mending
  // of lone stops out of it.
  struct Case {
    const char* what;
    std::string svg;
  } cases[] = {
      {"a matrix of two numbers", picture("", cover("transform=\"matrix(1 2)\""))},
      {"a scale without brackets", picture("", cover("transform=\"scale\""))},
      {"a turn about a point given one coordinate", picture("", cover("transform=\"rotate(10 20)\""))},
      {"an empty translation after a good one",
       picture("", cover("transform=\"translate(0 0) translate()\""))},
      {"a name run into the next", picture("", cover("transform=\"matrixtranslate(0 0)\""))},
      {"in a style", picture("", cover("style=\"transform: skewY()\""))},
      {"in a class rule", picture("<style>.a {transform:skewX}</style>", cover("class=\"a\""))},
      {"of a gradient",
       picture("<linearGradient id=\"h\" gradientTransform=\"rotate()\"><stop stop-color=\"red\"/>"
               "<stop offset=\"1\" stop-color=\"red\"/></linearGradient>",
               "<rect x=\"-2\" y=\"-2\" width=\"36\" height=\"20\" fill=\"url(#h)\"/>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rasterPixelsOtherThan(c.svg, kRed), 0);
  }
}

// Works on the text alone, so it needs no renderer. An empty optional means that the file goes on
// unchanged.
TEST(SvgMendText, FilesWithoutSuchConstructsAreLeftAsTheyAre) {
  const char* two = "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/>";
  // The last entry holds complete transforms with commas, spaces and an exponent, and an id that
  // merely reads like a transform's name. None of these may be taken for a broken one.
  for (std::string svg : {
           picture("", "<rect width=\"4\" height=\"4\" fill=\"red\"/>"),
           picture(std::string("<linearGradient id=\"g\">") + two + "</linearGradient>", kCover),
           picture("<radialGradient id=\"g\"></radialGradient>", kCover),  // no stops: not painted
           picture("<stop offset=\"0\" stop-color=\"red\"/>", kCover),     // no gradient to join
           picture(std::string("<linearGradient id=\"g\"><stop/>") + two + "</linearGradient>", kCover),
           picture("<style>.a {fill:red} .b, .c{stroke:blue;fill:none}</style>", "<rect class=\"a\"/>"),
           picture("", "<rect style=\"fill:red; \" width=\"4\" height=\"4\"/>"),  // no sheet at all
           picture("", "<g transform=\"translate(1,2) rotate(3) scale(2 1e-1)\"><rect id=\"scale\"/></g>"),
       }) {
    EXPECT_FALSE(engine::mendForRasteriser(svg)) << svg;
  }
  // Past a NUL byte the rasteriser reads nothing: a stop there does not count.
  std::string cut = picture("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>",
                            std::string(1, '\0') + "<stop offset=\"1\" stop-color=\"blue\"/>" + kCover);
  // Up to the NUL the gradient has one stop, so it is mended. Had the blue stop behind it counted,
  // there would be two and nothing to mend.
  std::optional<std::string> mended = engine::mendForRasteriser(cut);
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->find('\0'), std::string::npos);
}

// The file a fuzzer found crashing inside SDL_image: physical units, no
// viewBox, a one-stop gradient over one pixel.
TEST_F(SvgMend, TheFuzzedFileDrawsItsOnePixel) {
  // Written here and not through raster, which always asks for 32 x 16 pixels.
  folder_.writeFile("art/p.svg",
                    "<svg width=\"2in\" height=\"3cm\" ryewBox=\"0 0 1 1\"><linearGradient id=\"g\"><stop "
                    "offset=\"0\" stop-color=\"red\"/></linearGradient><rect width=\"1\" height=\"1\" "
                    "fill=\"url(#g)\"/></svg>");
  engine::TextureCache cache(renderer_, folder_.path(), nullptr);
  // At 96 pixels to the inch, 2in is 192 pixels, and 3cm is 3 / 2.54 x 96, about 113.4.
  EXPECT_EQ(cache.naturalSize("art/p.svg").width, 192);
  ASSERT_NE(cache.get("art/p.svg", 43, 26), nullptr);
  SDL_Surface* s = cache.loadSurface("art/p.svg", 192, 113);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(pixel(s, 0, 0) & 0xffffff, kRed & 0xffffff);  // nearly covered at 113 of 113.4 pixels
  // The height shrinks from 113.4 to 113, so the one-unit square covers about 0.997 of its pixel.
  // Its alpha comes out just under 255, which is why the colour is compared without it.
  EXPECT_GT(pixel(s, 0, 0) >> 24, 0xf0u);
  // The next pixel on the diagonal is outside the square and has to stay fully transparent.
  EXPECT_EQ(pixel(s, 1, 1) >> 24, 0u);
  SDL_FreeSurface(s);
}

}  // namespace
