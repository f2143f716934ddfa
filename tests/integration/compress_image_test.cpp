// What the controller reads from an engine image.
#include "ZelkCompress/source/engineimage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// An image placed at an odd address, as a host's attribute list may hand it over.
struct OddImage {
    // One spare leading byte lets bytes() return storage.data() + 1, an address that is not
    // float-aligned, so the reader functions are run on unaligned data. All bytes start at zero,
    // so any field a case does not write reads as zero.
    std::vector<unsigned char> storage = std::vector<unsigned char>(kImageSize + 1, 0);
    unsigned char* bytes() { return storage.data() + 1; }

    template <typename T> void put(size_t offset, T value)
    {
        // The value is copied byte by byte, which works at the unaligned address where a typed
        // store through a cast pointer might not.
        std::memcpy(bytes() + offset, &value, sizeof value);
    }
};

} // namespace

TEST(CompressImage, PointCountIsClampedToOneHistory)
{
    struct Case {
        int64_t stored;
        int expected;
    };
    // Stored counts of 257 and 0x7FFFFFFF clamp to 256 and negatives to 0. (1 << 32) + 3 has low
    // 32 bits equal to 3, and 1 << 40 has low bits 0, so both are read from the low half only.
    const Case cases[] = {
        {0, 0},
        {2, 2},
        {256, 256},
        {257, 256},
        {0x7FFFFFFF, 256},
        {-5, 0},
        // Only the low 32 bits count.
        {(int64_t{1} << 32) + 3, 3},
        {int64_t{1} << 40, 0},
    };
    for (const Case& c : cases) {
        OddImage image;
        // put writes all eight bytes of the int64_t at the count's offset, so the high half is
        // present in memory and has to be ignored.
        image.put(offsetof(CORE, inWave.count), c.stored);
        EXPECT_EQ(ImagePointCount(image.bytes()), c.expected) << c.stored;
    }
}

TEST(CompressImage, PointsAreDiagramPositions)
{
    OddImage image;
    const float peaks[] = {1.0f, 0.5f, 0.125f, 2.0f};
    // The expected diagram position for each peak above, index by index: 1.0 maps to 1.0, 0.5 to
    // 0.6666667, 0.125 to 0.0, and 2.0 again to 1.0.
    const float positions[] = {1.0f, 0.6666667f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        // The points used are 0, 85, 170 and 255.
        const int at = i * 85; // reaches the last point, 255
        image.put(offsetof(CORE, inWave.peak) + at * sizeof(float), peaks[i]);
        // Output and gain take the same peaks rotated by one and by two places, so each of the
        // four indices checks three different values at once.
        image.put(offsetof(CORE, outWave.peak) + at * sizeof(float), peaks[(i + 1) % 4]);
        image.put(offsetof(CORE, gainWave.peak) + at * sizeof(float), peaks[(i + 2) % 4]);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ImagePoint p = ImagePointAt(image.bytes(), i * 85);
        EXPECT_EQ(p.input, positions[i]);
        EXPECT_EQ(p.output, positions[(i + 1) % 4]);
        EXPECT_EQ(p.gain, positions[(i + 2) % 4]);
    }
}
