// Parameter texts asked for with values and strings no sane host sends: every
// bundle answers within the host's buffer and refuses what it cannot read.
#include "hostilehost.h"

#include "host/strings.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::test::HostileHostTest;
using zelk::test::refused;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr ParamID kUnknownId = 0x7fff0000;

// A host's String128 with guard characters behind it.
struct GuardedText {
    static constexpr TChar kGuard = 0x5a5a;
    String128 text;
    TChar tail[512];

    GuardedText()
    {
        std::fill(std::begin(text), std::end(text), kGuard);
        std::fill(std::begin(tail), std::end(tail), kGuard);
    }
    bool tailIntact() const
    {
        return std::all_of(std::begin(tail), std::end(tail), [](TChar c) { return c == kGuard; });
    }
    bool terminated() const
    {
        return std::find(std::begin(text), std::end(text), TChar(0)) != std::end(text);
    }
};

// Every id the controller lists, the ones it does not and one nobody has.
std::vector<ParamID> askedIds(IEditController& controller)
{
    std::vector<ParamID> ids{kUnknownId};
    for (int32 i = 0; i < controller.getParameterCount(); ++i) {
        ParameterInfo info{};
        if (controller.getParameterInfo(i, info) == kResultOk)
            ids.push_back(info.id);
    }
    return ids;
}

} // namespace

TEST_P(HostileHostTest, TextsOfWildValuesAreTheTextsOfTheClampedValues)
{
    struct Case {
        double value;
        double clamped;
    };
    const Case cases[] = {
        {1e300, 1.0},
        {1e122, 1.0},
        {std::numeric_limits<double>::max(), 1.0},
        {kInf, 1.0},
        {2.0, 1.0},
        {-1.0, 0.0},
        {-1e300, 0.0},
        {-kInf, 0.0},
        {kNaN, 0.0},
        {-kNaN, 0.0},
        {std::numeric_limits<double>::lowest(), 0.0},
    };
    IEditController& controller = *plugin->controller();
    for (ParamID id : askedIds(controller)) {
        GuardedText expected;
        const tresult expectedResult = controller.getParamStringByValue(id, 0.0, expected.text);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << GetParam() << " id " << id << " at " << c.value);
            GuardedText clamped;
            const tresult clampedResult = controller.getParamStringByValue(id, c.clamped, clamped.text);
            GuardedText wild;
            const tresult result = controller.getParamStringByValue(id, c.value, wild.text);
            EXPECT_TRUE(wild.tailIntact());
            EXPECT_EQ(result, clampedResult);
            if (result == kResultOk) {
                ASSERT_TRUE(wild.terminated());
                EXPECT_EQ(zelk::host::toUtf8(wild.text, 128), zelk::host::toUtf8(clamped.text, 128));
            }
        }
        EXPECT_EQ(refused(expectedResult), id == kUnknownId) << id;
    }
}

TEST_P(HostileHostTest, TextsIntoNoBufferAreRefused)
{
    IEditController& controller = *plugin->controller();
    for (ParamID id : askedIds(controller))
        EXPECT_TRUE(refused(controller.getParamStringByValue(id, 0.5, nullptr))) << id;
}

TEST_P(HostileHostTest, BrokenUtf16TextsAreRefusedForEveryParameter)
{
    const std::u16string broken[] = {
        {0xD800, u'1'},         // lone high surrogate
        {u'1', 0xD800},         // lone high surrogate at the end
        {0xDC00, u'1'},         // lone low surrogate
        {0xDC00, 0xD800, u'1'}, // reversed pair
        {0xD800, 0xD800, 0xDC00}, {u'0', u'.', u'5', 0xDFFF},
    };
    IEditController& controller = *plugin->controller();
    for (ParamID id : askedIds(controller)) {
        for (const std::u16string& text : broken) {
            SCOPED_TRACE(testing::Message() << GetParam() << " id " << id << " first unit " << int(text[0]));
            std::u16string string = text; // the host's buffer, NUL-terminated
            ParamValue value = -7.0;
            EXPECT_TRUE(refused(controller.getParamValueByString(id, string.data(), value)));
            EXPECT_EQ(value, -7.0);
        }
        ParamValue value = -7.0;
        EXPECT_TRUE(refused(controller.getParamValueByString(id, nullptr, value))) << id;
        EXPECT_EQ(value, -7.0);
    }
}

TEST_P(HostileHostTest, WellFormedTextsOutsideAsciiStillRead)
{
    IEditController& controller = *plugin->controller();
    ParameterInfo first{};
    ASSERT_EQ(controller.getParameterInfo(0, first), kResultOk);
    // "0.25" and a character outside the basic plane, as a proper pair
    std::u16string text = {u'0', u'.', u'2', u'5', 0xD83D, 0xDE00};
    ParamValue value = -7.0;
    ASSERT_EQ(controller.getParamValueByString(first.id, text.data(), value), kResultOk);
    EXPECT_EQ(value, 0.25);
}

// What a user types into a host's field for a parameter: a normalized number
// from 0 to 1, read as the SDK reads it (the number at the start of the
// text); the units the plug-ins display, numbers outside 0..1 and words are
// refused and leave the host's value alone.
TEST_P(HostileHostTest, TypedTextsAreNormalizedNumbersOnly)
{
    struct Case {
        std::u16string text;
        tresult result;
        double value;
    };
    const Case cases[] = {
        {u"0.5", kResultOk, 0.5},      {u"0", kResultOk, 0.0},          {u"1", kResultOk, 1.0},
        {u"1.000", kResultOk, 1.0},    {u"0.75 dB", kResultOk, 0.75},   {u"44%", kResultFalse, 0},
        {u"-1.2 dB", kResultFalse, 0}, {u"17 ms", kResultFalse, 0},     {u"4:1", kResultFalse, 0},
        {u"1.7", kResultFalse, 0},     {u"1.0000001", kResultFalse, 0}, {u"-0.5", kResultFalse, 0},
        {u"1e999", kResultFalse, 0},   {u"inf", kResultFalse, 0},       {u"-inf", kResultFalse, 0},
        {u"nan", kResultFalse, 0},     {u"Curve", kResultFalse, 0},     {u"", kResultFalse, 0},
    };
    IEditController& controller = *plugin->controller();
    for (int32 i = 0; i < controller.getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), kResultOk);
        if (info.flags & ParameterInfo::kIsProgramChange)
            continue; // typed in as a program's name
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << GetParam() << " id " << info.id << " \""
                                            << zelk::host::toUtf8(c.text.c_str(), 128) << "\"");
            std::u16string string = c.text;
            ParamValue value = -7.0;
            EXPECT_EQ(controller.getParamValueByString(info.id, string.data(), value), c.result);
            EXPECT_EQ(value, c.result == kResultOk ? c.value : -7.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllBundles, HostileHostTest, testing::ValuesIn(zelk::test::kAllBundles),
                         zelk::test::bundleName);
