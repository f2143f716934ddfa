// Messages a careless host passes to either side of every bundle: text
// messages without attributes, with broken or unterminated text. Each is
// answered, none throws, crashes or reads past what the host handed over.
#include "hostilehost.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using zelk::test::HostileHostTest;
using zelk::test::HostMessage;
using zelk::test::queried;
using zelk::test::TextAttributes;

namespace {

// Refused means zelk::test::refused holds for the result (kResultFalse or kInvalidArgument); Taken
// means the result must be exactly kResultOk.
enum class Answer { Refused, Taken };

struct MessageCase {
    const char* what;
    const char* id;
    // When false, the message carries a null attribute list and the case's text is never handed
    // over.
    bool attributes;
    std::u16string text;
    Answer answer;
};

// Texts built from braced unit lists store their terminating 0 inside the string, so the plug-in
// receives it. The 300-unit text has none: TextAttributes copies at most the bytes asked for, so
// any request up to 600 bytes gets no NUL at all.
std::vector<MessageCase> messageCases()
{
    return {
        {"no attribute list", "TextMessage", false, u"", Answer::Refused},
        {"no message id", nullptr, true, u"hello", Answer::Refused},
        {"lone high surrogate", "TextMessage", true, {0xD800, u'1', 0}, Answer::Refused},
        {"lone high surrogate at the end", "TextMessage", true, {u'a', 0xDBFF, 0}, Answer::Refused},
        {"lone low surrogate", "TextMessage", true, {0xDC00, 0}, Answer::Refused},
        {"reversed pair", "TextMessage", true, {0xDC00, 0xD800, 0}, Answer::Refused},
        {"plain text", "TextMessage", true, u"hello", Answer::Taken},
        {"a proper pair", "TextMessage", true, {u'x', 0xD83D, 0xDE00, 0}, Answer::Taken},
        {"no terminator in 300 units", "TextMessage", true, std::u16string(300, u'a'), Answer::Taken},
        {"empty", "TextMessage", true, {0}, Answer::Taken},
    };
}

void expectAnswers(IConnectionPoint& side, const char* sideName)
{
    // Each case gets a fresh attribute list and message on the stack. The message holds only a raw
    // pointer to the attributes, so the list must stay alive through notify.
    for (const MessageCase& c : messageCases()) {
        SCOPED_TRACE(testing::Message() << sideName << ": " << c.what);
        TextAttributes attributes(c.text);
        HostMessage message(c.id, c.attributes ? &attributes : nullptr);
        const tresult result = side.notify(&message);
        if (c.answer == Answer::Taken)
            EXPECT_EQ(result, kResultOk);
        else
            EXPECT_TRUE(zelk::test::refused(result)) << result;
    }
    // After every case, a null message must also be refused rather than dereferenced.
    EXPECT_TRUE(zelk::test::refused(side.notify(nullptr))) << sideName;
}

} // namespace

TEST_P(HostileHostTest, TextMessagesToTheControllerAreAnsweredWithoutFault)
{
    // queried has already released its extra reference, so this pointer is only valid while plugin
    // keeps the controller.
    auto* controller = queried<IConnectionPoint>(plugin->controller());
    ASSERT_NE(controller, nullptr);
    expectAnswers(*controller, "controller");
}

TEST_P(HostileHostTest, TextMessagesToTheProcessorAreAnsweredWithoutFault)
{
    auto* processor = queried<IConnectionPoint>(plugin->component());
    ASSERT_NE(processor, nullptr);
    expectAnswers(*processor, "processor");
}

TEST_P(HostileHostTest, TextMessagesToAnActiveProcessorAreAnsweredWithoutFault)
{
    // hosts deliver messages on the audio thread while processing
    plugin->setup(44100, 256);
    // The processor is set up and activated before it is queried, so the same cases reach it in
    // its processing state.
    plugin->activate();
    auto* processor = queried<IConnectionPoint>(plugin->component());
    ASSERT_NE(processor, nullptr);
    expectAnswers(*processor, "active processor");
}

// Every TEST_P above runs once for each bundle in kAllBundles, named by bundleName.
INSTANTIATE_TEST_SUITE_P(AllBundles, HostileHostTest, testing::ValuesIn(zelk::test::kAllBundles),
                         zelk::test::bundleName);
