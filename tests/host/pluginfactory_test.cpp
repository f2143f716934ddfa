/*
 * Exercises CPluginFactory through the plugin factory interfaces. Each fixture test starts with a
 * fresh factory that carries fixed vendor info. It registers class records, built by info2 or by
 * hand, then reads them back through the version 1, version 2 and Unicode getters, or creates
 * instances from them. Thing counts its live instances in a static, so tests can see whether
 * createInstance leaves exactly the references it hands out; createNothing stands for a create
 * function that fails. The fixture owns one reference to the factory and gives it back in
 * TearDown, while the last test works on the global gPluginFactory and leaves it null.
 */
#include "vst3/pluginfactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace {

// A minimal reference-counted object for the factory to create.
class Thing : public Vst::ComponentBase {
public:
    // Number of Thing objects constructed and not yet destroyed; the creation tests expect it back
    // at 0 after each release.
    static int alive;
    Thing() { ++alive; }
    ~Thing() override { --alive; }
    // When registered with a context pointer, that pointer is read as an int counter and bumped
    // once per call, so one createInstance makes the test's counter 1.
    static FUnknown* create(void* context)
    {
        if (context)
            ++*static_cast<int*>(context);
        // Returned through IPluginBase so the conversion to FUnknown picks one base path of the
        // object.
        return static_cast<IPluginBase*>(new Thing);
    }
};
int Thing::alive = 0;

// A create function that yields no object, used to check that a null result becomes kNoInterface.
FUnknown* createNothing(void*)
{
    return nullptr;
}

const FUID kCid(0x0E4EB2D8, 0x6264467B, 0xB8A7C0E1, 0x04D0D197);
const FUID kOtherCid(0x67E71F01, 0x114843FA, 0x9557663A, 0x9683DF20);

PFactoryInfo vendorInfo()
{
    return PFactoryInfo("Vendor", "https://v.invalid", "mailto:a@v.invalid", PFactoryInfo::kUnicode);
}

// Fixes category, class flags 1, subcategories, version and SDK version, so tests vary only the
// cid and the name they pass.
PClassInfo2 info2(const FUID& uid, const char* name)
{
    TUID cid;
    uid.toTUID(cid);
    return PClassInfo2(cid, PClassInfo::kManyInstances, "Audio Module Class", name, 1, "Fx|Distortion", "",
                       "1.0.0.1", "VST 3.7.0");
}

struct FactoryTest : ::testing::Test {
    // Each test gets its own factory holding the single reference that TearDown gives back.
    CPluginFactory* factory = new CPluginFactory(vendorInfo());
    void TearDown() override
    {
        if (factory)
            factory->release();
    }
};

TEST_F(FactoryTest, AnswersAllFactoryInterfacesWithOneObject)
{
    // Each interface id must answer with a non-null pointer; the reference the query adds is
    // released at once so TearDown's release is the last one.
    for (const FUID* iid :
         {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid, &FUnknown::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
        EXPECT_NE(obj, nullptr);
        static_cast<FUnknown*>(obj)->release();
    }
    // A non-null sentinel shows that a refused query writes nullptr rather than leaving the
    // out-pointer as it was.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->queryInterface(Vst::IAudioProcessor::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, ClassInfoRoundTripsThroughAllThreeVersions)
{
    const PClassInfo2 registered = info2(kCid, "Zelk4BandClip");
    ASSERT_TRUE(factory->registerClass(&registered, Thing::create));
    ASSERT_EQ(factory->countClasses(), 1);

    PClassInfo2 got2;
    ASSERT_EQ(factory->getClassInfo2(0, &got2), kResultOk);
    // Compares every byte of the record, so the stored copy must match the registered one exactly.
    EXPECT_EQ(std::memcmp(&got2, &registered, sizeof got2), 0);

    // The version 1 record is cut down from the version 2 one: cid, category, name and cardinality
    // carry over.
    PClassInfo got1;
    ASSERT_EQ(factory->getClassInfo(0, &got1), kResultOk);
    EXPECT_EQ(std::memcmp(got1.cid, registered.cid, sizeof(TUID)), 0);
    EXPECT_STREQ(got1.category, "Audio Module Class");
    EXPECT_STREQ(got1.name, "Zelk4BandClip");
    EXPECT_EQ(got1.cardinality, PClassInfo::kManyInstances);

    // The Unicode record keeps classFlags and the 8-bit subCategories but widens name and
    // sdkVersion to UTF-16.
    PClassInfoW gotW;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &gotW), kResultOk);
    EXPECT_EQ(std::memcmp(gotW.cid, registered.cid, sizeof(TUID)), 0);
    EXPECT_EQ(gotW.classFlags, 1u);
    EXPECT_STREQ(gotW.subCategories, "Fx|Distortion");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gotW.name)), u"Zelk4BandClip");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gotW.sdkVersion)), u"VST 3.7.0");

    PFactoryInfo fi;
    ASSERT_EQ(factory->getFactoryInfo(&fi), kResultOk);
    EXPECT_STREQ(fi.vendor, "Vendor");
    EXPECT_EQ(fi.flags, PFactoryInfo::kUnicode);
}

TEST_F(FactoryTest, VersionOneAndUnicodeRegistrationsAreListedInOrder)
{
    TUID cid;
    kCid.toTUID(cid);
    // A version 1 record has no subcategories, so its version 2 view reports an empty string.
    const PClassInfo v1(cid, 1, "Service", "First");
    TUID other;
    kOtherCid.toTUID(other);
    const PClassInfoW vw(other, 1, "Audio Module Class", u"Second", 0, "", u"", u"1", u"VST 3.7.0");
    ASSERT_TRUE(factory->registerClass(&v1, Thing::create));
    ASSERT_TRUE(factory->registerClass(&vw, Thing::create));
    // A null record or a null create function is refused and adds no class, which is why the count
    // is still 2.
    EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo2*>(nullptr), Thing::create));
    EXPECT_FALSE(factory->registerClass(&v1, nullptr));
    ASSERT_EQ(factory->countClasses(), 2);

    PClassInfo2 got;
    ASSERT_EQ(factory->getClassInfo2(0, &got), kResultOk);
    EXPECT_STREQ(got.name, "First");
    EXPECT_STREQ(got.subCategories, "");
    EXPECT_EQ(factory->getClassInfo2(1, &got), kResultFalse); // no 8-bit record of a unicode class
    PClassInfoW gotW;
    ASSERT_EQ(factory->getClassInfoUnicode(1, &gotW), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gotW.name)), u"Second");

    EXPECT_TRUE(factory->isClassRegistered(kCid));
    EXPECT_TRUE(factory->isClassRegistered(kOtherCid));
    // After removeAllClasses, isClassRegistered answers false for a cid it knew before.
    factory->removeAllClasses();
    EXPECT_EQ(factory->countClasses(), 0);
    EXPECT_FALSE(factory->isClassRegistered(kCid));
}

TEST_F(FactoryTest, UnterminatedFieldsAreCutInsteadOfOverrun)
{
    PClassInfo2 full = info2(kCid, "X");
    // name and sdkVersion are filled over their full length with no terminator; the Unicode copy
    // keeps all but the last slot, 63 characters, instead of reading past the array.
    std::memset(full.name, 'n', sizeof full.name);
    std::memset(full.sdkVersion, 's', sizeof full.sdkVersion);
    ASSERT_TRUE(factory->registerClass(&full, Thing::create));
    PClassInfoW gotW;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &gotW), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gotW.name)), std::u16string(63, u'n'));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gotW.sdkVersion)), std::u16string(63, u's'));
}

TEST_F(FactoryTest, BadIndicesAndNullRecordsAreRefused)
{
    const PClassInfo2 registered = info2(kCid, "X");
    factory->registerClass(&registered, Thing::create);
    PClassInfo i1;
    PClassInfo2 i2;
    PClassInfoW iw;
    // -1 lies below the range, 1 is one past the single class and 1000 far beyond; every getter
    // answers kInvalidArgument.
    for (int32 index : {-1, 1, 1000}) {
        EXPECT_EQ(factory->getClassInfo(index, &i1), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfo2(index, &i2), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfoUnicode(index, &iw), kInvalidArgument);
    }
    EXPECT_EQ(factory->getClassInfo(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, CreateInstanceHandsOverExactlyOneReference)
{
    // Bumped by Thing::create through the context pointer given at registration.
    int created = 0;
    const PClassInfo2 registered = info2(kCid, "X");
    factory->registerClass(&registered, Thing::create, &created);
    TUID cid;
    kCid.toTUID(cid);

    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(cid, IPluginBase::iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // One call and one live object: the factory made exactly one Thing.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Thing::alive, 1);
    // Dropping the caller's only reference destroys it, so the factory kept none of its own.
    static_cast<IPluginBase*>(obj)->release();
    EXPECT_EQ(Thing::alive, 0);

    // Wrong interface: the object is created, refused and destroyed again.
    obj = reinterpret_cast<void*>(1);
    // The new object lacks IAudioProcessor; alive at 0 shows the factory released it, and obj is
    // overwritten with nullptr.
    EXPECT_EQ(factory->createInstance(cid, Vst::IAudioProcessor::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(Thing::alive, 0);

    TUID unknown;
    kOtherCid.toTUID(unknown);
    // An unregistered cid gives kNoInterface, the same code as a refused interface.
    EXPECT_EQ(factory->createInstance(unknown, IPluginBase::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory->createInstance(cid, IPluginBase::iid, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(nullptr, IPluginBase::iid, &obj), kInvalidArgument);
}

TEST_F(FactoryTest, CreateFunctionReturningNothingIsNoInterface)
{
    const PClassInfo2 registered = info2(kCid, "X");
    factory->registerClass(&registered, createNothing);
    TUID cid;
    kCid.toTUID(cid);
    // The sentinel makes the nullptr check prove the call wrote it.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(cid, FUnknown::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST(FactoryLifetime, DestroyingTheGlobalFactoryClearsThePointer)
{
    // A second factory shows that only releasing the one gPluginFactory points to clears the
    // global.
    auto* other = new CPluginFactory(vendorInfo());
    gPluginFactory = new CPluginFactory(vendorInfo());
    // A new factory starts with one reference, so addRef answers 2 and release answers 1.
    EXPECT_EQ(gPluginFactory->addRef(), 2u);
    EXPECT_EQ(gPluginFactory->release(), 1u);
    other->release(); // not the global one
    EXPECT_NE(gPluginFactory, nullptr);
    // The final release of the global factory destroys it and resets gPluginFactory to nullptr.
    gPluginFactory->release();
    EXPECT_EQ(gPluginFactory, nullptr);
}

} // namespace
