/*
 * Checks the text helpers: conversion between code page 1252 and UTF-8, case mapping and
 * case-blind comparison, printf-style formatting and trimming. Accented letters in the case tests
 * are single 1252 bytes written as hex escapes.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, Cp1252RoundTripsEveryByte) {
  std::string all;
  // Zero is left out. The range includes bytes that code page 1252 leaves undefined, such as 0x81,
  // and these must survive the round trip too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Text, Cp1252ToUtf8KnownCharacters) {
  struct Case { std::string cp1252; std::string utf8; };
  const Case cases[] = {
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\xE0", "\xC3\xA0"},              // a grave
      {"\x96", "\xE2\x80\x93"},          // en dash
      {"Sal\xE9", "Sal\xC3\xA9"},
      {"\x9F", "\xC5\xB8"},              // Y diaeresis
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Text, Utf8ToCp1252ReplacesWhatTheCodePageCannotHold) {
  // One three-byte character gives one replacement, not three. The literal is split because b
  // would otherwise be read as part of the hex escape.
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD" "b"), "a?b");   // a CJK character
  EXPECT_EQ(Utf8ToCp1252("a\xC3" "b"), "a?b");            // truncated sequence
  // Both bytes of the overlong form are replaced one by one, here with the given character instead
  // of the default.
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF", '#'), "##");          // overlong form
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
}

TEST(Text, AnsiCaseRules) {
  // The distance between cases varies: 0xE0 to 0xC0 is 0x20, 0x9A to 0x8A is 0x10, and 0xFF goes
  // to 0x9F.
  EXPECT_EQ(ToUpper("abc\xE0\xE9\xFE\x9A\x9C\x9E\xFF"), "ABC\xC0\xC9\xDE\x8A\x8C\x8E\x9F");
  EXPECT_EQ(ToLower("ABC\xC0\xC9\xDE\x8A\x8C\x8E\x9F"), "abc\xE0\xE9\xFE\x9A\x9C\x9E\xFF");
  // division and multiplication signs, sharp s and micro sign have no other case
  EXPECT_EQ(ToUpper("\xF7\xDF\xB5"), "\xF7\xDF\xB5");
  EXPECT_EQ(ToLower("\xD7"), "\xD7");
}

TEST(Text, CompareNoCase) {
  EXPECT_EQ(CompareNoCase("Settings", "SETTINGS"), 0);
  EXPECT_TRUE(EqualsNoCase("caf\xE9", "CAF\xC9"));
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
  LessNoCase less;
  // Equal keys must give false both ways, or an ordered container would keep A and a as two
  // entries.
  EXPECT_FALSE(less("A", "a"));
  EXPECT_FALSE(less("a", "A"));
}

TEST(Text, FormatAndTrim) {
  EXPECT_EQ(Format("%s=%d;%.3f", "x", 42, 1.5), "x=42;1.500");
  const std::string longText(1000, 'z');
  EXPECT_EQ(Format("[%s]", longText.c_str()), "[" + longText + "]");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(Trim("   "), "");
}
