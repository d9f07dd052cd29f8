/*
 * Builds BMP files in memory, decodes them and compares the pixels with colours worked out apart
 * from the decoder. A BmpLayout describes a file, BuildBmp turns it into bytes, and
 * DecodeBitmapBytes gives back RGBA rows from the top down, whatever order the file stores them
 * in. One table holds layouts that must decode, another holds damaged or oversized ones with the
 * error each must give. The last tests go through real files: pictures written to a temporary
 * folder, and the kept fuzz inputs from the source tree.
 */
#include "BmpBuilder.h"
#include "ImageMagickRle8.h"

#include "formats/Bitmap.h"
#include "formats/Png.h"
#include "platform/PictureFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bmptest;
using formats::BitmapError;
using formats::DecodedBitmap;

// Five pixels of 24 bits take 15 bytes, and BMP rows end on a multiple of four, so each row
// carries a padding byte that the decoder has to skip.
constexpr int W = 5;
constexpr int H = 3;

// A picture whose every pixel differs from its neighbours.
Rgb Colour(int x, int y) {
    // The factors keep each channel within a byte for this W and H: the last pixel, (4, 2), is
    // 163, 149, 17. A larger picture would wrap, and a fourth row already takes blue below zero.
    return {static_cast<std::uint8_t>(40 * x + 3), static_cast<std::uint8_t>(70 * y + 9),
            static_cast<std::uint8_t>(255 - 17 * (x + W * y))};
}

Rgb PixelOf(const DecodedBitmap& bitmap, int x, int y) {
    // Leaves the alpha byte out; the variant test checks it on its own.
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * bitmap.Width + x);
    return {bitmap.Rgba[at], bitmap.Rgba[at + 1], bitmap.Rgba[at + 2]};
}

std::uint8_t Expand(std::uint32_t value, int bits) {
    // Spreads a value of `bits` bits over 8 by repeating its bits.
    std::uint32_t out = 0;
    // Repeats the value until at least 8 bits are filled, then the shift below drops the surplus
    // low bits. For the 5-bit value 22 two rounds give 726, ten bits, and 726 >> 2 is 181. The
    // full value of a channel comes out as 255 and zero stays 0.
    for (int filled = 0; filled < 8; filled += bits)
        out = (out << bits) | value;
    return static_cast<std::uint8_t>(out >> ((8 + bits - 1) / bits * bits - 8));
}

std::vector<Rgb> Palette(int entries) {
    std::vector<Rgb> palette;
    // Red and blue wrap past 255, as entry 7 does with red 259 becoming 3, but green falls by one
    // per entry, so even 256 entries all differ. Entry 0 is 0, 255, 1 and not black, which tells a
    // pixel of index 0 from cleared memory.
    for (int i = 0; i < entries; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 11 + 1)});
    return palette;
}

// One row of the table: Expected gives the colour at (x, y) counted from the top left, also for
// files stored bottom-up.
struct VariantCase {
    std::string Name;
    BmpLayout Layout;
    std::function<Rgb(int x, int y)> Expected;
};

// Describes a picture whose pixels hold their colours themselves. valueAt gives the packed value
// of a pixel, and its channel positions must agree with the masks, or with the format's fixed
// layout when there are none.
BmpLayout Direct(std::uint32_t headerSize, int bits, bool topDown, std::uint32_t compression,
                 std::vector<std::uint32_t> masks,
                 const std::function<std::uint32_t(int, int)>& valueAt) {
    BmpLayout layout;
    layout.HeaderSize = headerSize;
    layout.Width = W;
    // A negative height is how BMP marks rows stored top-down. PackRows gets the same flag, so the
    // header and the order of the rows agree.
    layout.Height = topDown ? -H : H;
    layout.BitsPerPixel = static_cast<std::uint16_t>(bits);
    layout.Compression = compression;
    layout.Masks = std::move(masks);
    layout.Pixels = PackRows(W, H, bits, topDown, valueAt);
    return layout;
}

// Describes a palette picture. entries is how many colours are written, colorsUsed is what the
// header claims; they are separate so that a case can leave the claim at 0, which in BMP means the
// full palette for the depth, or make it false.
BmpLayout Indexed(std::uint32_t headerSize, int bits, int entries, std::uint32_t colorsUsed) {
    BmpLayout layout;
    layout.HeaderSize = headerSize;
    layout.Width = W;
    layout.Height = H;
    layout.BitsPerPixel = static_cast<std::uint16_t>(bits);
    layout.ColorsUsed = colorsUsed;
    layout.Palette = Palette(entries);
    // The index must follow the same formula as IndexedColours. With 3 entries the pixel (4, 2)
    // has index 8 % 3 = 2.
    layout.Pixels = PackRows(W, H, bits, false, [=](int x, int y) {
        return static_cast<std::uint32_t>((x + 2 * y) % entries);
    });
    return layout;
}

std::function<Rgb(int, int)> IndexedColours(int entries) {
    return [=](int x, int y) {
        return Palette(entries)[static_cast<std::size_t>((x + 2 * y) % entries)];
    };
}

// Blue sits in the lowest byte, the order in which BMP stores it, and the same value fits
// Masks888. The pixel (4, 2) becomes 0xA39511.
std::uint32_t Packed888(int x, int y) {
    const Rgb c = Colour(x, y);
    return static_cast<std::uint32_t>(c[2] | (c[1] << 8) | (c[0] << 16));
}
std::uint32_t Packed555(int x, int y) {
    const Rgb c = Colour(x, y);
    return static_cast<std::uint32_t>((c[2] >> 3) | ((c[1] >> 3) << 5) | ((c[0] >> 3) << 10));
}
// Five bits lose the low three of each channel, so the original colour cannot come back. For (4,
// 2), 163, 149, 17 are cut to 20, 18, 2 and spread again to 165, 148, 16.
Rgb Expected555(int x, int y) {
    const Rgb c = Colour(x, y);
    return {Expand(c[0] >> 3, 5), Expand(c[1] >> 3, 5), Expand(c[2] >> 3, 5)};
}
std::uint32_t Packed565(int x, int y) {
    const Rgb c = Colour(x, y);
    return static_cast<std::uint32_t>((c[2] >> 3) | ((c[1] >> 2) << 5) | ((c[0] >> 3) << 11));
}
// Green keeps six bits here and so comes back closer: 149 is cut to 37 and spread to 150, while
// red and blue come out as with five bits.
Rgb Expected565(int x, int y) {
    const Rgb c = Colour(x, y);
    return {Expand(c[0] >> 3, 5), Expand(c[1] >> 2, 6), Expand(c[2] >> 3, 5)};
}

// Ten bits a channel, each channel's value the colour's byte times 4 plus 3.
std::uint32_t Packed101010(int x, int y) {
    const Rgb c = Colour(x, y);
    // The two low bits are set so that they would show if the decoder let them through: 163
    // becomes 655, and its high eight bits are 163 again. That is why this case can expect Colour
    // unchanged.
    const auto ten = [](std::uint8_t v) { return (static_cast<std::uint32_t>(v) << 2) | 3u; };
    return ten(c[2]) | (ten(c[1]) << 10) | (ten(c[0]) << 20);
}

class UncompressedVariant : public testing::TestWithParam<VariantCase> {};

TEST_P(UncompressedVariant, DecodesEveryPixelTopDown) {
    const std::vector<std::uint8_t> file = BuildBmp(GetParam().Layout);
    DecodedBitmap bitmap;
    ASSERT_EQ(formats::DecodeBitmapBytes(file, bitmap), BitmapError::None);
    ASSERT_EQ(bitmap.Width, W);
    ASSERT_EQ(bitmap.Height, H);
    // Stops the test when the size is wrong, because the loops below index the pixels without a
    // check of their own.
    ASSERT_EQ(bitmap.Rgba.size(), static_cast<std::size_t>(4 * W * H));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            EXPECT_EQ(PixelOf(bitmap, x, y), GetParam().Expected(x, y)) << x << ", " << y;
            // None of these variants promises transparency, so alpha must be opaque, also where
            // the 32-bit files carry a fourth byte without a mask.
            EXPECT_EQ(bitmap.Rgba[4 * (static_cast<std::size_t>(y) * W + x) + 3], 255);
        }
    }
}

const std::vector<std::uint32_t> Masks888 = {0xFF0000, 0x00FF00, 0x0000FF};

// The names at the end become part of the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Variants, UncompressedVariant,
    testing::Values(
        VariantCase{"Rgb24BottomUp", Direct(40, 24, false, 0, {}, Packed888), Colour},
        VariantCase{"Rgb24TopDown", Direct(40, 24, true, 0, {}, Packed888), Colour},
        VariantCase{"Rgb32", Direct(40, 32, false, 0, {}, Packed888), Colour},
        VariantCase{"Rgb16Is555", Direct(40, 16, false, 0, {}, Packed555), Expected555},
        VariantCase{"BitFields565", Direct(40, 16, false, 3, {0xF800, 0x07E0, 0x001F}, Packed565),
                    Expected565},
        VariantCase{"BitFields32", Direct(40, 32, true, 3, Masks888, Packed888), Colour},
        VariantCase{"BitFieldsInA56ByteHeader",
                    Direct(56, 32, false, 3, {0xFF0000, 0xFF00, 0xFF, 0}, Packed888), Colour},
        VariantCase{"BitFieldsOfTenBitsKeepTheirHighEight",
                    Direct(40, 32, false, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, Packed101010),
                    Colour},
        VariantCase{"V4Header24", Direct(108, 24, false, 0, {}, Packed888), Colour},
        VariantCase{"V5HeaderBitFields565",
                    Direct(124, 16, false, 3, {0xF800, 0x07E0, 0x001F, 0}, Packed565), Expected565},
        VariantCase{"Os2Core24", Direct(12, 24, false, 0, {}, Packed888), Colour},
        VariantCase{"Indexed8FullPalette", Indexed(40, 8, 256, 0), IndexedColours(256)},
        VariantCase{"Indexed8ThreeColoursUsed", Indexed(40, 8, 3, 3), IndexedColours(3)},
        VariantCase{"Indexed4", Indexed(40, 4, 16, 0), IndexedColours(16)},
        VariantCase{"Indexed1", Indexed(40, 1, 2, 0), IndexedColours(2)},
        VariantCase{"Os2Core8", Indexed(12, 8, 256, 0), IndexedColours(256)},
        VariantCase{"Os2Core1", Indexed(12, 1, 2, 0), IndexedColours(2)},
        VariantCase{"GapBeforeThePixels",
                    [] {
                        BmpLayout layout = Direct(40, 24, false, 0, {}, Packed888);
                        layout.Gap = 10;
                        return layout;
                    }(),
                    Colour}),
    [](const testing::TestParamInfo<VariantCase>& info) { return info.param.Name; });

// RLE streams: an encoded run, an absolute run of odd length (padded), a
// delta jump and line ends, bottom row first.
TEST(RleDecoding, Rle8RunsAbsoluteRunsDeltasAndLineEnds) {
    BmpLayout layout;
    layout.Width = 6;
    layout.Height = 3;
    layout.BitsPerPixel = 8;
    layout.Compression = 1;
    layout.Palette = Palette(4);
    layout.Pixels = {
        3, 1, 0, 3, 2, 3, 1, 0, 0, 0, // bottom row: 1 1 1 2 3 1
        0, 2, 2, 1,                   // delta: 2 right, 1 up
        2, 3, 0, 1,                   // top row: columns 2, 3 are 3; end of bitmap
    };
    DecodedBitmap bitmap;
    ASSERT_EQ(formats::DecodeBitmapBytes(BuildBmp(layout), bitmap), BitmapError::None);
    const std::vector<Rgb> palette = Palette(4);
    // Rows from the top down, so the first one in the stream is the last one here. The pixels that
    // the delta jumps over and those left at the end of a row are expected to have palette entry
    // 0.
    const int expected[3][6] = {{0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, y), palette[static_cast<std::size_t>(expected[y][x])])
                << x << ", " << y;
}

TEST(RleDecoding, Rle4AlternatesNibblesInBothKindsOfRun) {
    BmpLayout layout;
    layout.Width = 7;
    layout.Height = 2;
    layout.BitsPerPixel = 4;
    layout.Compression = 2;
    layout.Palette = Palette(16);
    // In an encoded run the two nibbles take turns, high one first, up to the count. In an
    // absolute run each nibble is one pixel, so three pixels take 0x34 and 0x50, and the last
    // nibble is filler.
    layout.Pixels = {
        5, 0x12, 0,    0,                // bottom row: 1 2 1 2 1
        0, 3,    0x34, 0x50, 2, 0xFF, 0, // absolute 3 4 5 (padded to a word), then 15 15
        0, 1,
    };
    DecodedBitmap bitmap;
    ASSERT_EQ(formats::DecodeBitmapBytes(BuildBmp(layout), bitmap), BitmapError::None);
    const std::vector<Rgb> palette = Palette(16);
    const int expected[2][7] = {{3, 4, 5, 15, 15, 0, 0}, {1, 2, 1, 2, 1, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, y), palette[static_cast<std::size_t>(expected[y][x])])
                << x << ", " << y;
}

TEST(RleDecoding, ReadsAFileAsImageMagickWritesIt) {
    DecodedBitmap bitmap;
    ASSERT_EQ(formats::DecodeBitmapBytes(ImageMagickRle8, bitmap), BitmapError::None);
    ASSERT_EQ(bitmap.Width, 13);
    ASSERT_EQ(bitmap.Height, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            // White ground, a red block and one blue pixel in the bottom right corner. The block
            // lies off centre and the blue pixel has no twin, so a picture flipped either way
            // fails.
            Rgb expected{255, 255, 255};
            if (x >= 2 && x <= 6 && y >= 1 && y <= 4)
                expected = {255, 0, 0};
            if (x == 12 && y == 6)
                expected = {0, 0, 255};
            EXPECT_EQ(PixelOf(bitmap, x, y), expected) << x << ", " << y;
        }
    }
}

std::vector<std::uint8_t> Valid24() {
    return BuildBmp(Direct(40, 24, false, 0, {}, Packed888));
}
std::vector<std::uint8_t> ValidRle8() {
    BmpLayout layout;
    layout.Width = 4;
    layout.Height = 2;
    layout.BitsPerPixel = 8;
    layout.Compression = 1;
    layout.Palette = Palette(2);
    // Decodes to 0 0 1 1 above 1 1 1 1. The end marker has to stay the last two bytes, because a
    // malformed case below cuts exactly those off.
    layout.Pixels = {4, 1, 0, 0, 2, 0, 2, 1, 0, 1}; // row, line end, row, end of bitmap
    return BuildBmp(layout);
}

// Every shorter prefix of a valid file is refused: nothing past the end is
// taken for pixels.
TEST(MalformedBitmaps, EveryTruncationIsRefused) {
    for (const std::vector<std::uint8_t>& file : {Valid24(), ValidRle8()}) {
        DecodedBitmap bitmap;
        // The whole file must decode first, or refusing its prefixes would prove nothing. It also
        // leaves bitmap full, so the first refusal shows that old sizes and pixels are cleared.
        ASSERT_EQ(formats::DecodeBitmapBytes(file, bitmap), BitmapError::None);
        for (std::size_t length = 0; length < file.size(); ++length) {
            // An exact-size copy, so a read past the end is a real overrun.
            const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + length);
            EXPECT_EQ(formats::DecodeBitmapBytes(prefix, bitmap), BitmapError::CouldNotLoad)
                << "prefix of " << length << " of " << file.size();
            EXPECT_EQ(bitmap.Width, 0);
            EXPECT_TRUE(bitmap.Rgba.empty());
        }
    }
}

// File is a function, so the bytes are built when the case runs and not when the table is made.
struct MalformedCase {
    std::string Name;
    std::function<std::vector<std::uint8_t>()> File;
    BitmapError Expected;
};

// Takes the layout by value: the change touches a copy, and Base24 stays whole for the next case.
BmpLayout With(BmpLayout layout, const std::function<void(BmpLayout&)>& change) {
    change(layout);
    return layout;
}

const BmpLayout Base24 = Direct(40, 24, false, 0, {}, Packed888);

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsRefused) {
    DecodedBitmap bitmap;
    EXPECT_EQ(formats::DecodeBitmapBytes(GetParam().File(), bitmap), GetParam().Expected);
    // Checks the pixels only and not the sizes, because a TooLarge answer keeps the sizes.
    EXPECT_TRUE(bitmap.Rgba.empty());
}

// Makes a case from one change to the valid 5 by 3 picture. The pixels were packed before the
// change, so a field can claim more than is there: width 9 needs three rows of 28 bytes, 84 in
// all, against the 48 present.
MalformedCase Refused(std::string name, const std::function<void(BmpLayout&)>& change) {
    return {std::move(name), [=] { return BuildBmp(With(Base24, change)); },
            BitmapError::CouldNotLoad};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed,
    testing::Values(
        MalformedCase{"NotABitmap", [] { return std::vector<std::uint8_t>(64, 'x'); },
                      BitmapError::CouldNotLoad},
        Refused("HeightClaimsMoreRowsThanThereAre", [](BmpLayout& s) { s.Height = 40; }),
        Refused("WidthClaimsWiderRows", [](BmpLayout& s) { s.Width = 9; }),
        Refused("OffsetPastTheEnd", [](BmpLayout& s) { s.Offset = 100000; }),
        Refused("OffsetInsideTheHeader", [](BmpLayout& s) { s.Offset = 20; }),
        Refused("UnknownHeaderSize", [](BmpLayout& s) { s.HeaderSize = 20; }),
        Refused("TwoPlanes", [](BmpLayout& s) { s.Planes = 2; }),
        Refused("SevenBitsPerPixel", [](BmpLayout& s) { s.BitsPerPixel = 7; }),
        Refused("ZeroWidth", [](BmpLayout& s) { s.Width = 0; }),
        Refused("NegativeWidth", [](BmpLayout& s) { s.Width = -5; }),
        Refused("ZeroHeight", [](BmpLayout& s) { s.Height = 0; }),
        Refused("UnknownCompression", [](BmpLayout& s) { s.Compression = 9; }),
        Refused("Rle8WithTwentyFourBits", [](BmpLayout& s) { s.Compression = 1; }),
        Refused("BitFieldsWithoutMasks",
                [](BmpLayout& s) {
                    s.BitsPerPixel = 32;
                    s.Compression = 3;
                    s.Masks = {0, 0, 0};
                    // Packed again at 32 bits so that the rows are complete and the empty masks
                    // are the only reason left to refuse the file.
                    s.Pixels = PackRows(W, H, 32, false, Packed888);
                }),
        MalformedCase{"MorePaletteColoursThanTheDepthAllows",
                      [] { return BuildBmp(Indexed(40, 4, 16, 17)); }, BitmapError::CouldNotLoad},
        MalformedCase{"IndexedWithoutPalette",
                      [] {
                          BmpLayout layout = Indexed(40, 8, 4, 0);
                          // The pixels still hold indices 0 to 3, but no colours are left for
                          // them.
                          layout.Palette.clear();
                          return BuildBmp(layout);
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"RleStreamWithoutItsEnd",
                      [] {
                          std::vector<std::uint8_t> file = ValidRle8();
                          file.resize(file.size() - 2);
                          return file;
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"RleAbsoluteRunPastTheEnd",
                      [] {
                          BmpLayout layout;
                          layout.Width = 4;
                          layout.Height = 2;
                          layout.BitsPerPixel = 8;
                          layout.Compression = 1;
                          layout.Palette = Palette(2);
                          // An absolute run that announces 200 pixels with two bytes behind it, in
                          // a row of four.
                          layout.Pixels = {0, 200, 1, 1};
                          return BuildBmp(layout);
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"RleImageSizeLargerThanTheFile",
                      [] {
                          std::vector<std::uint8_t> file = ValidRle8();
                          // Byte 34 is the image size in the info header: 14 bytes of file header
                          // and 20 more.
                          Put32(file, 34, 5000);
                          return file;
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"RleTopDown",
                      [] {
                          std::vector<std::uint8_t> file = ValidRle8();
                          // Byte 22 is the height. BMP allows top-down rows only without
                          // run-length coding, so the sign alone makes the file invalid.
                          Put32(file, 22, static_cast<std::uint32_t>(-2));
                          return file;
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"HugeSizesWithoutTheRows",
                      [] {
                          // Expects CouldNotLoad although a width of 20000 alone is TooLarge for
                          // the RLE file further down: rows that are not there count before the
                          // size limit.
                          return BuildBmp(With(Base24, [](BmpLayout& s) {
                              s.Width = 20000;
                              s.Height = 20000;
                          }));
                      },
                      BitmapError::CouldNotLoad},
        MalformedCase{"WiderThanTheLargestSide",
                      [] {
                          BmpLayout layout;
                          layout.Width = formats::MaxBitmapSide + 1;
                          layout.Height = 1;
                          layout.BitsPerPixel = 1;
                          layout.Palette = Palette(2);
                          // The one row has to be complete, or the answer would be CouldNotLoad.
                          // At one bit a pixel 2052 bytes hold 16416 columns; a limit raised
                          // beyond that needs more bytes here.
                          layout.Pixels.assign(2052, 0);
                          return BuildBmp(layout);
                      },
                      BitmapError::TooLarge},
        MalformedCase{"RleTallerThanTheLargestSide",
                      [] {
                          std::vector<std::uint8_t> file = ValidRle8();
                          // A run-length stream has no fixed length per row, so a short file can
                          // claim this height and the size limit has to catch it.
                          Put32(file, 22, formats::MaxBitmapSide + 1);
                          return file;
                      },
                      BitmapError::TooLarge}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.Name; });

TEST(MalformedBitmaps, TooLargeTellsThePicturesSizes) {
    std::vector<std::uint8_t> file = ValidRle8();
    // Byte 18 is the width. Unlike the other refusals, which leave the sizes at zero, TooLarge
    // hands back what the header says, so a caller can name the sizes.
    Put32(file, 18, 20000);
    DecodedBitmap bitmap;
    ASSERT_EQ(formats::DecodeBitmapBytes(file, bitmap), BitmapError::TooLarge);
    EXPECT_EQ(bitmap.Width, 20000);
    EXPECT_EQ(bitmap.Height, 2);
}

class BitmapFiles : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        Folder = std::filesystem::temp_directory_path() /
                 ("vondrel-bitmap-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }
    std::filesystem::path Folder;
};

TEST_F(BitmapFiles, LoadsAFileAndRefusesWhatIsNoFile) {
    const std::filesystem::path path = Folder / "picture.bmp";
    {
        const std::vector<std::uint8_t> bytes = Valid24();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the file is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    DecodedBitmap bitmap;
    ASSERT_EQ(platform::LoadBitmapFile(path.string(), bitmap), BitmapError::None);
    EXPECT_EQ(PixelOf(bitmap, 4, 2), Colour(4, 2));
    EXPECT_EQ(platform::LoadBitmapFile((Folder / "missing.bmp").string(), bitmap),
              BitmapError::CouldNotLoad);
    // On Linux a folder can often be opened like a file and fails only when read, so it is a case
    // apart from the missing file.
    EXPECT_EQ(platform::LoadBitmapFile(Folder.string(), bitmap), BitmapError::CouldNotLoad);
}

// The PNG reader of the picture files: the file read whole, its size asked
// before its pixels are decoded.
TEST_F(BitmapFiles, LoadsAPngFileAfterItsSizeCheckAndRefusesWhatIsNoFile) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb colour = Colour(x, y);
            rgb.insert(rgb.end(), colour.begin(), colour.end());
        }
    // The rows in rgb follow each other without padding, three bytes a pixel, hence 3 * W from one
    // row to the next.
    const std::vector<std::uint8_t> png = formats::EncodePng(W, H, rgb.data(), 3 * W);
    const std::filesystem::path path = Folder / "picture.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    DecodedBitmap bitmap;
    std::vector<std::pair<int, int>> asked;
    const auto fits = [&](int width, int height) {
        asked.emplace_back(width, height);
        return true;
    };
    ASSERT_EQ(platform::LoadPngFile(path.string(), bitmap, fits), BitmapError::None);
    // Asked exactly once, width first; 5 by 3 would show a swap.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{W, H}}));
    EXPECT_EQ(PixelOf(bitmap, 4, 2), Colour(4, 2));

    // The same valid file now fails because the callback says no. The bitmap still held the
    // picture from the load above, so the next check shows that a refusal empties it.
    EXPECT_EQ(platform::LoadPngFile(path.string(), bitmap, [](int, int) { return false; }),
              BitmapError::TooLarge);
    EXPECT_TRUE(bitmap.Rgba.empty());
    EXPECT_EQ(platform::LoadPngFile((Folder / "missing.png").string(), bitmap),
              BitmapError::CouldNotLoad);
    EXPECT_EQ(platform::LoadPngFile(Folder.string(), bitmap), BitmapError::CouldNotLoad);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators hand over raw bytes and skip no white space, which formatted reading
    // would. A file that does not open gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path FuzzFolder(const char* name) {
    // Climbs from this source file over bitmap and unit to the tests folder. The tests therefore
    // need the source tree when they run, and moving this file to another depth breaks the path.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" /
           name;
}

// The fuzz target's seeds are files as ImageMagick writes them: 24-bit,
// indexed, monochrome, OS/2, V5 with alpha and RLE8, plus our RLE4.
TEST(FuzzSeeds, FilesOfCommonToolsDecode) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder("seeds"))) {
        DecodedBitmap bitmap;
        EXPECT_EQ(formats::DecodeBitmapBytes(ReadAll(entry.path()), bitmap), BitmapError::None)
            << entry.path();
        EXPECT_GT(bitmap.Width, 0);
        ++seeds;
    }
    // Guards against a folder that lost its files, where the loop would check too little and still
    // pass.
    EXPECT_GE(seeds, 7);
}

// Inputs the fuzz target once crashed or hung on stay decodable without harm.
TEST(FuzzRegressions, KeptInputsDecodeWithoutHarm) {
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder("regressions"))) {
        DecodedBitmap bitmap;
        const BitmapError error = formats::DecodeBitmapBytes(ReadAll(entry.path()), bitmap);
        // Either answer is accepted here, but it has to be consistent: success with exactly four
        // bytes for each pixel, or an error with no pixels.
        if (error == BitmapError::None) {
            EXPECT_EQ(bitmap.Rgba.size(), 4u * bitmap.Width * bitmap.Height) << entry.path();
        } else {
            EXPECT_TRUE(bitmap.Rgba.empty()) << entry.path();
        }
    }
}

} // namespace
