// The number and string forms of the PDFs the program writes, and the file's table of objects.
#include "platform/drayline/render/pdfobjects.h"

#include "common/errors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace render_test {
namespace {

using namespace platform::drayline::render;

// Checks the PDF writers in three ways: against values worked out by hand, against a slower
// calculation of the same result, and by reading the output back. Numbers go through appendNumber
// and writeNumber, strings through pdfTextString and pdfByteString. For the object table, numbers
// are reserved first, written in another order and closed by finish(), and the offsets are then
// followed to their objects. Deflated streams are unpacked with zlib. The tests share no state.
TEST(PdfForms, NumbersHaveAtMostThreeDecimalsAndNoExponentOrNegativeZero)
{
    struct Case {
        double value;
        const char* written;
    };
    // A value is rounded to thousandths, halves away from zero: 0.0625 is 62.5 thousandths,
    // becomes 63 and is written 0.063, while -0.0004 rounds to zero and loses its sign. 791.9996
    // carries over to 792. What is not finite is written as 0. From 1e12 on no decimals are kept,
    // so -1e12 - 0.4 ends at the whole number, while 1e12 - 0.001 still has its three.
    for (const Case c : {Case{0, "0"},
                         Case{2, "2"},
                         Case{12.5, "12.5"},
                         Case{-3.14159, "-3.142"},
                         Case{0.0004, "0"},
                         Case{-0.0004, "0"},
                         Case{791.9996, "792"},
                         Case{1e-9, "0"},
                         Case{123456789.25, "123456789.25"},
                         Case{1e20, "100000000000000000000"},
                         Case{std::numeric_limits<double>::quiet_NaN(), "0"},
                         Case{std::numeric_limits<double>::infinity(), "0"},
                         Case{0.0005, "0.001"},
                         Case{-0.0005, "-0.001"},
                         Case{612.07, "612.07"},
                         Case{0.1, "0.1"},
                         Case{-1e12 - 0.4, "-1000000000000"},
                         Case{1.305, "1.305"},
                         Case{-0.25, "-0.25"},
                         Case{100.01, "100.01"},
                         Case{-42.007, "-42.007"},
                         Case{999999.999, "999999.999"},
                         Case{0.0625, "0.063"},
                         Case{10, "10"},
                         Case{-7.1, "-7.1"},
                         Case{1e12 - 0.001, "999999999999.999"}}) {
        // Text already in the string must stay: the number is added after it.
        std::string out = "x ";
        appendNumber(out, c.value);
        EXPECT_EQ(out, std::string("x ") + c.written) << c.value;
        // Written into a buffer: the same characters, the end just after them.
        std::string buffer(kNumberRoom + 4, '#');
        // Starts two bytes into the buffer, so that a digit or sign put in front of the start
        // would overwrite a '#'.
        const char* start = buffer.data() + 2;
        const char* end = writeNumber(buffer.data() + 2, c.value);
        EXPECT_EQ(std::string(start, end), c.written) << c.value;
        EXPECT_EQ(buffer.substr(0, 2), "##") << c.value;
    }
}

// The digits as rounding the thousandths and printing them give them, for values of every
// magnitude a page has, halves of a thousandth and their neighbours above and below included.
TEST(PdfForms, NumbersAreTheirRoundedThousandthsPrinted)
{
    // The plain way to the same digits, to compare writeNumber with. It holds only while the
    // thousandths fit a long long, so the values below stay under 1e12 and leave out NaN and
    // infinity.
    const auto printed = [](double value) {
        const auto thousandths = static_cast<long long>(std::round(value * 1000));
        // Caught before the sign is looked at, so that -0.0004 gives "0" and not "-0".
        if (thousandths == 0) return std::string("0");
        const unsigned long long magnitude = thousandths < 0
                                                 ? 0ULL - static_cast<unsigned long long>(thousandths)
                                                 : static_cast<unsigned long long>(thousandths);
        std::string out = thousandths < 0 ? "-" : "";
        out += std::to_string(magnitude / 1000);
        if (magnitude % 1000 != 0) {
            char fraction[8];
            // Three digits with leading zeros: 42007 thousandths are 42 and 7, and must give
            // ".007", not ".7".
            std::snprintf(fraction, sizeof fraction, ".%03u", static_cast<unsigned>(magnitude % 1000));
            std::string f = fraction;
            // Stops before the point, because the fraction is not zero here: ".070" becomes ".07".
            while (f.back() == '0')
                f.pop_back();
            out += f;
        }
        return out;
    };
    std::vector<double> values;
    // A fixed seed, so that a failing value comes again on the next run.
    std::mt19937_64 random(11);
    for (const double scale : {1e-4, 1e-2, 1.0, 72.0, 612.0, 1e4, 1e7, 1e11}) {
        std::uniform_real_distribution<double> spread(-scale, scale);
        for (int i = 0; i < 20000; ++i)
            values.push_back(spread(random));
    }
    for (long long k = -3000; k <= 3000; ++k) {
        // For k = 0 this is 0.0005 and for k = -1 it is -0.0005: the values where the rounding
        // turns, on both sides of zero.
        const double half = (static_cast<double>(k) + 0.5) / 1000;
        values.insert(values.end(), {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300)});
        // Whole numbers and halves up to about three million: k = 1 gives 1001 and k = 2 gives
        // 2001.5. The neighbour just below 1001 must still be written 1001, not 1000.999 or 1001
        // with a fraction.
        const double whole = static_cast<double>(k) * 1000.5 + 0.5;
        values.insert(values.end(), {whole, std::nextafter(whole, 1e300), std::nextafter(whole, -1e300)});
    }
    // 0.49999999999999994 is the last double below one half; adding 0.5 to it gives 1, which is
    // where rounding by adding and cutting off goes wrong. The pair at the end is the edge of the
    // range that keeps decimals.
    values.insert(values.end(), {0.49999999999999994 / 1000, 0.5, -0.5, 0.0005, 1e12 - 1e-3, -(1e12 - 1e-3)});
    for (const double value : values) {
        // No byte more than kNumberRoom, so the longest number tried has to fit the room callers
        // are told to give.
        char buffer[kNumberRoom];
        const char* end = writeNumber(buffer, value);
        // Stops at the first difference, as one mistake could fail thousands of values. The
        // hexadecimal form shows the exact double, which a short decimal would hide between
        // neighbours.
        ASSERT_EQ(std::string(static_cast<const char*>(buffer), end), printed(value))
            << std::hexfloat << value;
    }
}

TEST(PdfForms, StringsKeepEveryCharacterAndEscapeWhatTheFormReads)
{
    struct Case {
        const char* text;
        const char* asText;
        const char* asBytes;
    };
    // Printable ASCII stays a literal string with brackets and backslashes escaped. Anything else,
    // a tab included, turns the text form into hexadecimal UTF-16 behind the mark FEFF, while the
    // byte form writes such bytes in octal: C3 9C is \303\234. The calendar U+1F4C5 takes two
    // units, D83D and DCC5.
    for (const Case c : {
             Case{"Site move", "(Site move)", "(Site move)"},
             Case{"a(b)\\c", "(a\\(b\\)\\\\c)", "(a\\(b\\)\\\\c)"},
             Case{"Überprüfung", "<FEFF00DC0062006500720070007200FC00660075006E0067>", nullptr},
             Case{"\xC3\x9C", "<FEFF00DC>", "(\\303\\234)"},
             Case{"\xF0\x9F\x93\x85", "<FEFFD83DDCC5>", nullptr}, // a calendar, beyond 16 bits
             Case{"tab\there", "<FEFF00740061006200090068006500720065>", "(tab\\011here)"},
             // A byte of no whole character is the replacement character, as the pages show it:
             // never the Latin-1 letter it would be as a byte ("ÿ", "Ã").
             Case{"\xFF", "<FEFFFFFD>", "(\\377)"},
             Case{"Entw\xC3", "<FEFF0045006E00740077FFFD>", nullptr},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pdfTextString(c.text), c.asText);
        // A null asBytes means that the byte form is not checked for this text.
        if (c.asBytes) {
            EXPECT_EQ(pdfByteString(c.text), c.asBytes);
        }
    }
}

TEST(PdfForms, TheTableFindsEveryObjectWhereItStartsAndAMissingOneFails)
{
    std::string file;
    PdfObjects objects([&](std::string_view bytes) { file += bytes; });
    // Numbers are given in the order of the calls: root is 1, info 2 and stream 3.
    const int root = objects.reserve(), info = objects.reserve(), stream = objects.reserve();
    // Written in another order than reserved, so that a table listing offsets in order of writing
    // would point object 1 at the info.
    objects.write(info, "<< /Title (t) >>");
    objects.writeStream(stream, "/Type /XObject", "abc", false);
    objects.write(root, "<< /Type /Catalog >>");
    objects.finish(root, info);

    EXPECT_EQ(file.rfind("%PDF-1.7\n", 0), 0u);
    EXPECT_NE(file.find("3 0 obj\n<< /Length 3 /Type /XObject >>\nstream\nabc\nendstream\nendobj\n"),
              std::string::npos);
    const size_t table = file.find("xref\n0 4\n");
    ASSERT_NE(table, std::string::npos);
    // Matches entries in use only. Entry 0 is marked free and passed over, so the first match
    // belongs to object 1.
    const std::regex entry(R"((\d{10}) 00000 n \n)");
    int number = 1;
    for (auto it = std::sregex_iterator(file.begin() + static_cast<long>(table), file.end(), entry);
         it != std::sregex_iterator(); ++it, ++number)
        EXPECT_EQ(file.compare(std::stoul((*it)[1]), std::to_string(number).size() + 6,
                               std::to_string(number) + " 0 obj"),
                  0)
            << number;
    // Three matches must have been seen; without this, a table with no entries would pass the
    // loop.
    EXPECT_EQ(number, 4);
    EXPECT_NE(file.find("startxref\n" + std::to_string(table) + "\n%%EOF\n"), std::string::npos);

    // A number reserved and never written has no offset to put in the table, so finish() throws
    // even though the root and info it is given were written.
    PdfObjects unfinished([](std::string_view) {});
    const int written = unfinished.reserve();
    unfinished.reserve();
    unfinished.write(written, "<< >>");
    EXPECT_THROW(unfinished.finish(written, written), common::AppError);
}

// What a reader inflates is the stream as it was given, whatever its size and make: nothing,
// one byte, a page's operators, runs far longer than a copy reaches, and bytes that do not pack.
TEST(PdfForms, ADeflatedStreamInflatesToItsBytes)
{
    std::string operators;
    for (int i = 0; i < 20000; ++i)
        operators += "1 0 0 1 " + std::to_string(i % 613) + "." + std::to_string(i % 7) + " 512.5 Tm [<0" +
                     std::to_string(i % 10) + "2A>] TJ\n";
    std::string noise(300000, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    // The last one sets bytes that do not pack between text that does, so the packing has to cope
    // with the change both ways within one stream.
    for (const std::string& data : {std::string(), std::string("q"), operators, std::string(1 << 20, ' '),
                                    noise, operators + noise + operators}) {
        SCOPED_TRACE(data.size());
        const std::string packed = deflated(data);
        // A zlib stream: the header of deflate with a window of 32 KiB or less, its check good.
        ASSERT_GE(packed.size(), 6u);
        // The low four bits name the method, and 8 is deflate. The first two bytes read as one
        // number must divide by 31: 78 9C is 30876, or 31 * 996.
        EXPECT_EQ(static_cast<unsigned char>(packed[0]) & 0x0F, 8);
        EXPECT_EQ((static_cast<unsigned char>(packed[0]) * 256 + static_cast<unsigned char>(packed[1])) % 31,
                  0);
        // One byte more than needed: the buffer is not empty for empty data, and a stream that
        // unpacks one byte too long shows up as a difference in the comparison.
        std::string back(data.size() + 1, '\0');
        uLongf length = static_cast<uLongf>(back.size());
        // `length` goes in as the room and comes out as the bytes written. Z_OK also means that
        // the checksum at the stream's end matched.
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &length,
                             reinterpret_cast<const Bytef*>(packed.data()),
                             static_cast<uLong>(packed.size())),
                  Z_OK);
        back.resize(length);
        // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of data.
        EXPECT_TRUE(back == data);
        // Text packs: a page's operators and a run to a small part of their size.
        if (data == operators || data.size() == 1u << 20) {
            EXPECT_LT(packed.size(), data.size() / 4);
        }
    }
}

} // namespace
} // namespace render_test
