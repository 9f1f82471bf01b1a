// A chart's hash ties its line index and its pages to it: it must stay what every version of the
// program made of the same bytes, however they are given, or every index and every page drawn
// before would count as another chart's.
#include "platform/drayline/lineindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::drayline::ChartHasher;
using platform::drayline::hashOfChart;

std::string bytesOf(size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t x = 12345;
    for (char& byte : bytes) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<char>(x >> 16);
    }
    return bytes;
}

TEST(ChartHashTest, TheHashOfTheSameBytesIsTheOneEarlierVersionsMade)
{
    // Sizes on either side of the steps the hash takes its bytes in.
    const std::vector<std::pair<size_t, std::string>> known = {
        {0, "99aa06d3014798d86001c324468d497f-0"},
        {1, "db5934bc0727b16fb95d064157e4a8b4-1"},
        {16, "3b35ba78666c6373d590454012dfdf3b-16"},
        {17, "19066fa6acb043d584a75d8e2ca8bf3b-17"},
        {128, "7da00d787541617307546f37fa46327e-128"},
        {129, "908ba7e6c596874d280a49314bddf7e5-129"},
        {240, "b7ba761d40ed703dc4e2041b1e2fa9a6-240"},
        {241, "1253eabfa3bc7c14e458863ec159b424-241"},
        {1024, "2d7c49ac4e3824b1c5eb3b0e7580130f-1024"},
        {65543, "ad83a4d78d05f43cbfc871d9644acf35-65543"},
        {1048579, "f861aa2be16bd845d1183b4ddbe4cae5-1048579"},
    };
    for (const auto& [size, text] : known) {
        SCOPED_TRACE(size);
        const std::string bytes = bytesOf(size);
        std::istringstream whole(bytes);
        const auto read = hashOfChart(whole);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text(), text);
        // Given in blocks of every kind of size: a byte, a few, a block's worth and more.
        for (const size_t block : {size_t{1}, size_t{7}, size_t{64}, size_t{4099}, size_t{1} << 16}) {
            ChartHasher hasher;
            for (size_t at = 0; at < size; at += block)
                hasher.add(bytes.data() + at, std::min(block, size - at));
            EXPECT_EQ(hasher.hash().text(), text) << "in blocks of " << block;
        }
    }
}

} // namespace
