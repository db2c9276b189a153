/*
 * Checks how picture sizes are read from SVG text and from the first bytes of a PNG, and how the
 * catalogue serves them by path. Both readers take the content as a string and return a size with
 * an error text that is empty on success. The catalogue test writes real files and goes through
 * the same kinds of content, adding the conversion to world units, the cache and the errors for
 * files it cannot use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sprites/sprite_catalog.h"
#include "platform/sprites/sprite_size.h"
#include "tests/support/scene_folder.h"

using engine::SizeResult;

namespace {

// The first 24 bytes of a PNG: signature, then the IHDR chunk's length,
// type, width and height (big-endian). Enough for the size reader.
std::string pngHeader(unsigned width, unsigned height, const char* chunk = "IHDR") {
  std::string b = "\x89PNG\r\n\x1a\n";
  // The length is passed because the string starts with zero bytes, which would otherwise end it
  // at once. The chunk name must have four letters, or width and height would not start at bytes
  // 16 and 20.
  b += std::string("\0\0\0\x0d", 4) + chunk;
  // Highest byte first: 640 is 0x280 and becomes 00 00 02 80.
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);  // depth, colour type, ...: not read
  return b;
}

}  // namespace

TEST(SpriteSize, SvgSizes) {
  struct Case {
    const char* text;
    float width, height;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="216" height="108"/>)", 216, 108},
      {R"(<svg width="216px" height='108px' viewBox="0 0 10 10"></svg>)", 216, 108},  // attributes win
      {R"(<svg viewBox="0 0 300 120"><rect/></svg>)", 300, 120},
      {R"(<svg viewBox="-5,-5, 40,20"/>)", 40, 20},
      {R"(<svg width="100%" height="100%" viewBox="0 0 64 32"/>)", 64, 32},  // relative: the viewBox
      {R"(<svg width="200" viewBox="0 0 100 50"/>)", 200, 100},              // one length keeps proportions
      {R"(<svg height="25" viewBox="0 0 100 50"/>)", 50, 25},
      {R"(<svg width="1in" height="72pt"/>)", 96, 96},
      {R"(<svg stroke-width="3" data-height="9" width="10" height="20"/>)", 10, 20},  // whole names only
      {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n"
       "<svg\n  width=\"30\"\n  height=\"40\">",
       30, 40},
  };
  // A lone length is scaled by the viewBox: width 200 over 100 x 50 gives height 200 x 50 / 100 =
  // 100. An inch is 96 pixels and 72 points make an inch, so both come to 96. In the last row the
  // <svg> inside the comment must be skipped, or the size would be 1 x 1.
  for (const Case& c : cases) {
    SizeResult r = engine::svgSize(c.text);
    EXPECT_EQ(r.error, "") << c.text;
    EXPECT_FLOAT_EQ(r.size.width, c.width) << c.text;
    EXPECT_FLOAT_EQ(r.size.height, c.height) << c.text;
  }
}

TEST(SpriteSize, SvgErrors) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"<html><svg width='1' height='1'/></html>", "no <svg> root element"},
      {"", "no <svg> root element"},
      {"<svg><rect width='3' height='4'/></svg>", "no width and height and no viewBox"},
      {"<svg width='10' viewBox='0 0 ten 5'/>", "viewBox is not four numbers"},
      {"<svg viewBox='0 0 0 5'/>", "no area"},
      {"<svg width='0' height='5'/>", "no area"},
      {"<svg width=10 height=5/>", "unquoted attribute"},
      {"<svg width='10' height='5", "not closed"},
  };
  // Only part of each message is matched. An <svg> inside another root does not count, nor do
  // lengths on a child element such as <rect>.
  for (const Case& c : cases) {
    SizeResult r = engine::svgSize(c.text);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
  }
}

TEST(SpriteSize, PngHeader) {
  SizeResult ok = engine::pngSize(pngHeader(640, 1136));
  EXPECT_EQ(ok.error, "");
  EXPECT_FLOAT_EQ(ok.size.width, 640);
  EXPECT_FLOAT_EQ(ok.size.height, 1136);
  // 70000 needs the upper bytes: the reader must not stop at 16 bits.
  EXPECT_FLOAT_EQ(engine::pngSize(pngHeader(70000, 3)).size.width, 70000);

  std::string badSignature = pngHeader(4, 4);
  // Index 1 is the P of PNG, just after the 0x89 byte.
  badSignature[1] = 'Q';
  EXPECT_NE(engine::pngSize(badSignature).error.find("bad signature"), std::string::npos);
  EXPECT_NE(engine::pngSize(pngHeader(4, 4, "IDAT")).error.find("IHDR"), std::string::npos);
  // Twenty bytes end right after the width, so the height is missing.
  EXPECT_NE(engine::pngSize(pngHeader(4, 4).substr(0, 20)).error.find("too short"), std::string::npos);
  EXPECT_NE(engine::pngSize(pngHeader(0, 4)).error.find("no area"), std::string::npos);
}

TEST(SpriteSize, CatalogueReadsFilesOnceByPath) {
  testing_support::SceneFolder folder;
  folder.writeSvg("art/wide.svg", 216, 108);
  // A header without any picture data is enough here, as only the size is asked for.
  folder.writeFile("art/photo.png", pngHeader(324, 54));
  folder.writeFile("art/notes.txt", "hello");
  engine::SpriteCatalog catalog(folder.path());

  const engine::SpriteImage* svg = catalog.image("art/wide.svg");
  ASSERT_NE(svg, nullptr);
  EXPECT_FLOAT_EQ(svg->worldSize().x, 2);  // 108 pixels a world unit
  EXPECT_FLOAT_EQ(svg->worldSize().y, 1);
  const engine::SpriteImage* png = catalog.image("art/photo.png");
  ASSERT_NE(png, nullptr);
  EXPECT_FLOAT_EQ(png->worldSize().x, 3);
  EXPECT_FLOAT_EQ(png->worldSize().y, 0.5f);

  // A second look answers from the cache, even when the file changed.
  folder.writeSvg("art/wide.svg", 10, 10);
  // The same pointer must come back even though another image was loaded in between, so callers
  // can hold on to it while the catalogue grows.
  EXPECT_EQ(catalog.image("art/wide.svg"), svg);
  EXPECT_FLOAT_EQ(catalog.image("art/wide.svg")->pixels.width, 216);

  std::string error;
  // This file exists and is refused for its extension; the next has a good extension but no file.
  // The error argument may be left out, as in the calls above.
  EXPECT_EQ(catalog.image("art/notes.txt", &error), nullptr);
  EXPECT_NE(error.find(".svg or .png"), std::string::npos) << error;
  EXPECT_EQ(catalog.image("art/gone.svg", &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
