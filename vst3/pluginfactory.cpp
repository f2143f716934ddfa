/*
 * Implements a plug-in factory that keeps a list of class entries, each holding an 8-bit record, a
 * UTF-16 record, a create function and a context pointer. The PClassInfo form of registerClass
 * widens its record to PClassInfo2 and hands off to that overload, which stores the record and
 * derives the UTF-16 one. A PClassInfoW is stored alone and flagged as Unicode. The host reads
 * entries by index through the three getters, and createInstance matches class ids against the
 * UTF-16 records.
 */
#include "vst3/pluginfactory.h"

#include <cstring>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {

// Widens a fixed 8-bit field; always terminated, never past either field.
template <size_t N, size_t M> void widen(char16 (&dst)[N], const char8 (&src)[M])
{
    // The loop stops one short of N, so index i always stays in range for the terminator: with src
    // "abcd" and N of 3 it copies 'a' and 'b' and writes 0 at dst[2]. The unsigned char cast maps
    // bytes 0x80 to 0xFF onto U+0080 to U+00FF instead of sign-extending them.
    size_t i = 0;
    for (; i + 1 < N && i < M && src[i] != 0; ++i)
        dst[i] = static_cast<char16>(static_cast<unsigned char>(src[i]));
    dst[i] = 0;
}

// Does the same bounded copy as widen without widening: at most N-1 bytes, stopping at the first
// NUL or the end of src, then a terminator.
template <size_t N, size_t M> void copyField(char8 (&dst)[N], const char8 (&src)[M])
{
    size_t i = 0;
    for (; i + 1 < N && i < M && src[i] != 0; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// Category and subCategories stay 8-bit in PClassInfoW, while name, vendor and the version strings
// are widened byte by byte, so 8-bit UTF-8 text becomes Latin-1 code points and is not decoded.
PClassInfoW toUnicode(const PClassInfo2& in)
{
    PClassInfoW out;
    std::memcpy(out.cid, in.cid, sizeof(TUID));
    out.cardinality = in.cardinality;
    copyField(out.category, in.category);
    widen(out.name, in.name);
    out.classFlags = in.classFlags;
    copyField(out.subCategories, in.subCategories);
    widen(out.vendor, in.vendor);
    widen(out.version, in.version);
    widen(out.sdkVersion, in.sdkVersion);
    return out;
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info)
    : factoryInfo(info){FUNKNOWN_CTOR}

      // Clears the global only when it still names this object, so destroying another factory
      // leaves it alone.
      CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    FUNKNOWN_DTOR
}

IMPLEMENT_REFCOUNT(CPluginFactory)

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID _iid, void** obj)
{
    // An id that matches none of the four checks falls through and leaves obj null.
    QUERY_INTERFACE(_iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(_iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(_iid, obj, IPluginFactory3::iid, IPluginFactory3)
    QUERY_INTERFACE(_iid, obj, FUnknown::iid, IPluginFactory)
    *obj = nullptr;
    return kNoInterface;
}

// Only the four fields PClassInfo shares with PClassInfo2 are copied here.
bool CPluginFactory::registerClass(const PClassInfo* info, CreateFunc createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    PClassInfo2 info2;
    std::memcpy(info2.cid, info->cid, sizeof(TUID));
    info2.cardinality = info->cardinality;
    std::memcpy(info2.category, info->category, PClassInfo::kCategorySize);
    std::memcpy(info2.name, info->name, PClassInfo::kNameSize);
    return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunc createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    // Keeps the 8-bit record for getClassInfo and getClassInfo2 and a converted copy for lookups
    // by id.
    ClassEntry entry{};
    entry.info8 = *info;
    entry.info16 = toUnicode(*info);
    entry.createFunc = createFunc;
    entry.context = context;
    entry.isUnicode = false;
    // Duplicate class ids are not rejected; createInstance tries only the first entry with a
    // matching id.
    classes.push_back(entry);
    return true;
}

bool CPluginFactory::registerClass(const PClassInfoW* info, CreateFunc createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    // info8 stays value-initialised, and isUnicode makes the 8-bit getters refuse this entry.
    ClassEntry entry{};
    entry.info16 = *info;
    entry.createFunc = createFunc;
    entry.context = context;
    entry.isUnicode = true;
    classes.push_back(entry);
    return true;
}

// Compares against info16 because every overload fills it, whichever one registered the class.
bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const ClassEntry& entry : classes)
        if (FUID::fromTUID(entry.info16.cid) == cid)
            return true;
    return false;
}

void CPluginFactory::removeAllClasses()
{
    classes.clear();
}

// Range check shared by the three getters; a negative or past-the-end index gives null, which they
// turn into kInvalidArgument.
const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    // Unicode classes have no 8-bit record to give.
    if (entry->isUnicode) {
        *info = PClassInfo();
        return kResultFalse;
    }
    // Copies field by field because the stored record is a PClassInfo2, not a PClassInfo.
    std::memcpy(info->cid, entry->info8.cid, sizeof(TUID));
    info->cardinality = entry->info8.cardinality;
    std::memcpy(info->category, entry->info8.category, PClassInfo::kCategorySize);
    std::memcpy(info->name, entry->info8.name, PClassInfo::kNameSize);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    // Refuses in the same way as getClassInfo: the caller gets a default record and kResultFalse.
    if (entry->isUnicode) {
        *info = PClassInfo2();
        return kResultFalse;
    }
    *info = entry->info8;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = entry->info16;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString _iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !_iid)
        return kInvalidArgument;

    for (const ClassEntry& entry : classes) {
        // A failed creation or a refused interface on the first matching entry ends the search
        // with kNoInterface; later entries with the same id are never tried.
        if (std::memcmp(entry.info16.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.createFunc(entry.context);
        if (!instance)
            break;
        // The caller gets its own reference from queryInterface; the creation
        // reference goes either way.
        tresult result = instance->queryInterface(_iid, obj);
        instance->release();
        if (result == kResultOk)
            return kResultOk;
        *obj = nullptr;
        break;
    }
    return kNoInterface;
}

// The host context is ignored.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* /*context*/)
{
    return kNotImplemented;
}

} // namespace Steinberg
