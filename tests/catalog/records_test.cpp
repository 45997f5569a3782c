/*
 * Checks the catalog's binary forms byte by byte: four-byte numbers, date keys, disk type codes,
 * and the 32-byte records and description records that hold such fields. Numbers and keys are
 * converted both ways, so a wrong encoding cannot hide behind a matching wrong decoding: expected
 * bytes, keys and texts are written out or computed in the test. The record tests then set fields
 * through the accessors and look at the raw bytes, since the offsets are the file format.
 */
#include "catalog/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace ox5 {
namespace {

// Shows the bytes in stored order, lowest mantissa byte first and exponent last. The text needs 11
// characters and a final zero, which fit in 16.
std::string Hex(const std::array<std::uint8_t, 4>& b) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", b[0], b[1], b[2], b[3]);
  return text;
}

// 1000 is 1.953125 * 2^9: the exponent byte is 0x81 + 9 = 0x8A, and the fraction .953125 * 128 =
// 122 gives 7A, the leading 1 not being stored. The sign is the top bit of the third byte, so
// -1000 has FA there.
TEST(Mbf, EncodesTheFormatsExamplesAndEdges) {
  struct Case {
    double value;
    const char* bytes;
  };
  const Case cases[] = {
      {0.0, "00 00 00 00"},        {1.0, "00 00 00 81"}, {1000.0, "00 00 7A 8A"},
      {-1.0, "00 00 80 81"},       {0.5, "00 00 00 80"}, {-1000.0, "00 00 FA 8A"},
      {16777216.0, "00 00 00 99"}, {3.0, "00 00 40 82"}, {1e-40, "00 00 00 00"},  // below the smallest exponent
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(DoubleToMbf(c.value)), c.bytes) << c.value;
  }
}

TEST(Mbf, RoundsToTheNearestRepresentableValue) {
  struct Case {
    double value, read_back;
  };
  const Case cases[] = {
      {1000.0, 1000.0},
      {360000.0, 360000.0},
      {16777215.0, 16777215.0},    // the largest whole number held exactly below 2^24
      {16777219.0, 16777220.0},    // above 2^24 the low bit is lost, rounded to nearest
      {123456789.0, 123456792.0},  // multiples of 8 at this size
      {-123456789.0, -123456792.0},
      {0.1, 0.100000001490116119384765625},
      {33554431.0, 33554432.0},  // mantissa rounds up into the next exponent
  };
  for (const auto& c : cases) {
    const auto bytes = DoubleToMbf(c.value);
    // Compared exactly, as a double holds every value of the four-byte format. For 123456789 the
    // neighbours are 123456784 and 123456792, and the upper one is nearer.
    EXPECT_EQ(MbfToDouble(bytes), c.read_back) << c.value;
  }
}

// 16777217 lies half way between 16777216 and 16777218 and must give the latter; rounding halves
// to even would give the former. At the ends, what is too large stops at the greatest value with
// its sign, and what is too small becomes zero.
TEST(Mbf, KeepsTheEdgesOfTheExponentAndBadInputInsideTheFormat) {
  struct Case {
    const char* name;
    double value;
    const char* bytes;
  };
  const Case cases[] = {
      {"half way above 2^24 rounds away from zero", 16777217.0, "01 00 00 99"},
      {"and so for a negative value", -16777217.0, "01 00 80 99"},
      {"the smallest value", 0x1p-128, "00 00 00 01"},
      {"rounded up to the smallest value", 0x1.ffffffp-129, "00 00 00 01"},
      {"below the smallest exponent", 0x1.fffffep-129, "00 00 00 00"},
      {"the greatest value", 0x1.fffffep126, "FF FF 7F FF"},
      {"rounded up past the greatest value", 0x1.ffffffp126, "FF FF 7F FF"},
      {"beyond the exponent", 1e300, "FF FF 7F FF"},
      {"a negative value beyond it", -1e300, "FF FF FF FF"},
      {"infinity", std::numeric_limits<double>::infinity(), "FF FF 7F FF"},
      {"minus infinity", -std::numeric_limits<double>::infinity(), "FF FF FF FF"},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), "00 00 00 00"},
      {"minus zero", -0.0, "00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(DoubleToMbf(c.value)), c.bytes) << c.name;
}

// Tries 256 exponents with 5 mantissas and both signs, 2560 patterns in all. The format has no
// infinity or NaN, so even exponent 255 must give a finite value.
TEST(Mbf, EveryFourBytesReadAsAFiniteNumberAndWriteBackTheSame) {
  for (int exponent = 0; exponent <= 255; ++exponent) {
    for (const std::uint32_t mantissa : {0x000000u, 0x000001u, 0x400000u, 0x7FFFFFu, 0x123456u}) {
      for (const std::uint32_t sign : {0x00u, 0x80u}) {
        // The mantissa's 23 bits are stored low byte first; the sign fills the bit left free at
        // the top of the third byte.
        const std::array<std::uint8_t, 4> bytes{
            static_cast<std::uint8_t>(mantissa), static_cast<std::uint8_t>(mantissa >> 8),
            static_cast<std::uint8_t>((mantissa >> 16) | sign), static_cast<std::uint8_t>(exponent)};
        const double value = MbfToDouble(bytes);
        ASSERT_TRUE(std::isfinite(value)) << Hex(bytes);
        // Exponent 0 means zero, so the other bytes are lost and writing back cannot be expected
        // to restore them.
        if (exponent == 0) {
          EXPECT_EQ(value, 0.0) << Hex(bytes);  // whatever the other bytes hold
        } else {
          EXPECT_EQ(Hex(DoubleToMbf(value)), Hex(bytes));
        }
      }
    }
  }
}

// A key counts days from 1 January 1980 with 31 days to each month and 372 to a year: 1 March 1985
// is 5 * 372 + 2 * 31 + 0 = 1922.
TEST(DateKey, ComputesAndShowsKeys) {
  struct Case {
    int yy, mm, dd;
    int key;
    const char* text;
  };
  const Case cases[] = {
      {80, 1, 1, 0, "01/01/80"},      {85, 3, 1, 1922, "03/01/85"},     {99, 12, 31, 7439, "12/31/99"},
      {105, 6, 15, 9469, "06/15/05"}, {167, 12, 31, 32735, "12/31/67"},  // the last date whose key fits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateKey(c.yy, c.mm, c.dd), c.key) << c.text;
    EXPECT_EQ(DateKeyText(static_cast<std::int16_t>(c.key)), c.text) << c.key;
  }
}

TEST(DateKey, ShowsEveryKeyOfTheYears1900To2067AsItsDate) {
  // Keys before 1980 are negative: the display rounds towards minus infinity.
  for (int yy = 0; yy <= 167; ++yy) {
    for (int mm = 1; mm <= 12; ++mm) {
      // Every month runs to 31, even February: the key has a place for each such day and checks no
      // calendar.
      for (int dd = 1; dd <= 31; ++dd) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", mm, dd, yy % 100);
        const std::int16_t key = DateKey(yy, mm, dd);
        // The test's own formula, worked in int, against the 16-bit key.
        ASSERT_EQ(key, (yy - 80) * 372 + (mm - 1) * 31 + (dd - 1)) << text;
        ASSERT_EQ(DateKeyText(key), text) << key;
      }
    }
  }
  // The day before the zero date: -372 + 341 + 30 = -1.
  EXPECT_EQ(DateKey(79, 12, 31), -1);
}

TEST(DateKey, KeepsSixteenBitArithmeticPastTheLastYear) {
  // 31 December 2068 is 33107, which wraps; showing it must not fail.
  EXPECT_EQ(DateKey(168, 12, 31), -32429);
  // -32429 is -88 * 372 + 307, and 307 is 9 * 31 + 28: month 10, day 29, and year 80 - 88 = -8,
  // shown as 92. Division towards zero would leave a negative remainder and no valid month.
  EXPECT_EQ(DateKeyText(-32429), "10/29/92");
  EXPECT_EQ(DateKeyText(-1), "12/31/79");  // rounded towards minus infinity, remainder 0-371
  // The lowest 16-bit key must still give eight characters.
  EXPECT_EQ(DateKeyText(-32768).size(), 8u);
}

// The full year is shown here, so dates a century apart, alike in the two-digit form, stay
// distinct.
TEST(DateKey, ShowsEveryKeyAsAnIsoDate) {
  for (int yy = 0; yy <= 167; ++yy) {
    for (int mm = 1; mm <= 12; ++mm) {
      for (int dd = 1; dd <= 31; ++dd) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + yy, mm, dd);
        ASSERT_EQ(DateKeyIso(DateKey(yy, mm, dd)), text);
      }
    }
  }
  EXPECT_EQ(DateKeyIso(-32429), "1892-10-29");  // a key that wrapped stands for a date before 1980
}

TEST(DateKey, ReadsDosDates) {
  // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day in the low
  // five bits.
  const std::uint16_t march_1985 = (5 << 9) | (3 << 5) | 1;
  EXPECT_EQ(DateKeyFromDosDate(march_1985), 1922);
  EXPECT_EQ(DateKeyFromDosDate((25 << 9) | (6 << 5) | 15), 9469);
  EXPECT_EQ(DateKeyFromDosDate(0x0021), 0);  // 1 January 1980
}

// The invalid flag overrides the media byte: F8 is a fixed disk, but with the flag set it gives
// code 7, as an unlisted byte does. Names are ten characters wide, padded with blanks, and codes
// outside the list read as unknown.
TEST(DiskType, MapsMediaBytesToCodesAndNames) {
  struct Case {
    std::uint8_t media;
    bool invalid;
    int code;
    const char* name;
  };
  const Case cases[] = {
      {0xFE, false, 1, "SS, 8 Sec."}, {0xFC, false, 2, "SS, 9 Sec."}, {0xFF, false, 3, "DS, 8 Sec."},
      {0xFD, false, 4, "DS, 9 Sec."}, {0xF8, false, 5, "Fixed Disk"}, {0xF9, false, 6, "DS,15 Sec."},
      {0xF0, false, 7, "Unknown.  "}, {0xF8, true, 7, "Unknown.  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiskTypeFromMedia(c.media, c.invalid), c.code) << int{c.media};
    EXPECT_EQ(DiskTypeName(c.code), c.name) << c.code;
  }
  EXPECT_EQ(DiskTypeName(0), "Unknown.  ");
  EXPECT_EQ(DiskTypeName(200), "Unknown.  ");
}

// Two-byte fields are stored low byte first, so -2 is FE FF and date key 1922, which is 0x0782, is
// 82 07. Short names are filled with blanks.
TEST(Record, FileFieldsLieAtTheirOffsets) {
  Record r;
  r.set_kind(kind::kFile);
  r.set_parent(0x0102);
  r.set_first_child(0);
  r.set_next(-2);
  r.set_prev(7);
  r.set_file_name("PACMAN");
  r.set_file_ext("CO");
  r.set_attributes(0x21);
  r.set_date_key(1922);
  r.set_file_size(1000.0);
  r.set_description_ref(3);
  const std::array<std::uint8_t, kRecordSize> expected{'F',  0x02, 0x01, 0,    0,   0xFE, 0xFF, 7,   0,  // links
                                                       'P',  'A',  'C',  'M',  'A', 'N',  ' ',  ' ', 'C',
                                                       'O',  ' ',               // name and extension
                                                       0x21, 0,    0x82, 0x07,  // attributes, reserved, date key
                                                       0x00, 0x00, 0x7A, 0x8A,  // size
                                                       0,    0,    3,    0};    // child_count, description_ref
  EXPECT_EQ(r.bytes(), expected);
  EXPECT_EQ(r.next(), -2);
  EXPECT_EQ(r.file_size(), 1000.0);
}

TEST(Record, DiskAndPathFieldsShareTheLayout) {
  Record disk;
  disk.set_disk_name("GAMES DISK NUMBER 1");  // cut to 11
  disk.set_disk_type(5);
  // Byte 20 holds the disk type here and the attributes in a file record, so the kind decides how
  // a byte is read.
  disk.set_free_kb(320);
  EXPECT_EQ(disk.disk_name(), "GAMES DISK ");
  EXPECT_EQ(disk.bytes()[20], 5);
  EXPECT_EQ(disk.free_kb(), 320.0);

  Record path;
  path.set_dir_name("SUB.DIR");
  path.set_level(2);
  path.set_child_count(4);
  EXPECT_EQ(path.dir_name(), "SUB.DIR     ");
  // Byte 21, reserved in a file record, holds a path's level.
  EXPECT_EQ(path.bytes()[21], 2);
  EXPECT_EQ(path.path_file_count(), 4);

  Record header;
  header.set_record_count(32767);
  header.set_disk_count(2);
  header.set_desc_record_length(64);
  // 32767 is 0x7FFF; the count lies in bytes 1 and 2, where other records keep their parent.
  EXPECT_EQ(header.bytes()[1], 0xFF);
  EXPECT_EQ(header.bytes()[2], 0x7F);
  EXPECT_EQ(header.bytes()[28], 2);
  EXPECT_EQ(header.bytes()[23], 64);
}

// Kind, links and the 10-byte category take the first 15 bytes and the description the rest, so a
// length of 64 leaves 64 - 15 = 49.
TEST(DescriptionRecord, LaysOutTheFixedFieldsBeforeTheDescription) {
  DescriptionRecord d(64);
  d.set_kind(kind::kDescription);
  d.set_owner(5);
  d.set_category("GAMES");
  d.set_description("A game");
  EXPECT_EQ(d.width(), 49);
  EXPECT_EQ(d.bytes()[1], 5);
  EXPECT_EQ(std::string(d.bytes().begin() + 5, d.bytes().begin() + 15), "GAMES     ");
  EXPECT_EQ(d.description(), PadRight("A game", 49));

  DescriptionRecord narrow(15);  // a copy with description width 0
  narrow.set_category("DOCUMENTS AND MORE");
  narrow.set_description("ignored");
  // At width 0 the description is dropped without running past the record's end.
  EXPECT_EQ(narrow.length(), 15);
  EXPECT_EQ(narrow.category(), "DOCUMENTS ");
  EXPECT_EQ(narrow.description(), "");

  d.Fill('D');
  // Set after Fill, which overwrites every byte; the kind and the last byte must still be D
  // afterwards.
  d.set_next_free(9);
  EXPECT_EQ(d.kind(), 'D');
  EXPECT_EQ(d.next_free(), 9);
  EXPECT_EQ(d.bytes()[63], 'D');
}

}  // namespace
}  // namespace ox5
