/*
 * Turns each catalogue take into two float channels and their rate. Hydrogen kits and plain sample
 * folders are read one file per hit through libsndfile. Each SoundFont is opened through
 * libinstpatch once per TakeReader and kept in its map by kit, and its samples are then found by
 * name. Every failure throws std::runtime_error, and an absent source names the package that
 * installs it.
 */
#include "ZelkDrums/bank/generator/decode.h"

#include <libinstpatch/libinstpatch.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace drumgen {
namespace {

// The file reader, the SoundFont loader and CheckKitsInstalled all use this, so every absent
// source points to the same install script.
[[noreturn]] void Missing(const Kit& kit, const std::string& path)
{
    throw std::runtime_error(path + " is missing: install the Debian package " + kit.package +
                             " (scripts/install-deps.sh)");
}

std::string PathOf(const Kit& kit, const char* file)
{
    return std::string(kit.path) + "/" + file;
}

Stereo ReadFile(const Kit& kit, const std::string& path)
{
    // Checked before sf_open so that an absent file reports its package rather than a bare
    // libsndfile error.
    if (!std::filesystem::exists(path))
        Missing(kit, path);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    // libsndfile returns frames interleaved: frame i of a c-channel file lies at indices i*c to
    // i*c+c-1.
    std::vector<float> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    Stereo s;
    s.rate = info.samplerate;
    const int ch = info.channels;
    // Only the frames actually read are kept. Left is channel 0. Right is channel 1, or channel 0
    // again for a mono file. Further channels are dropped. For two channels and three frames, left
    // takes indices 0, 2 and 4, and right takes 1, 3 and 5.
    for (sf_count_t i = 0; i < got; ++i) {
        s.left.push_back(frames[static_cast<size_t>(i * ch)]);
        s.right.push_back(frames[static_cast<size_t>(i * ch + (ch > 1 ? 1 : 0))]);
    }
    return s;
}

// libinstpatch reports what it repairs on load (such as empty loops in
// drum samples, which only matter to a player); the samples are read as
// they are stored either way.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

// One SoundFont, loaded once; samples are found by their names.
class SoundFontFile {
public:
    explicit SoundFontFile(const Kit& kit) : kit_(kit)
    {
        // A function-local static runs this once per process, however many fonts are opened.
        static const bool initialised = [] {
            ipatch_init();
            g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                              Quiet, nullptr);
            return true;
        }();
        (void)initialised;
        if (!std::filesystem::exists(kit.path))
            Missing(kit, kit.path);
        GError* err = nullptr;
        IpatchFileHandle* handle = ipatch_file_identify_open(kit.path, &err);
        if (handle) {
            IpatchSF2Reader* reader = ipatch_sf2_reader_new(handle);
            font_ = ipatch_sf2_reader_load(reader, &err);
            g_object_unref(reader);
        }
        // Reached both when the file cannot be identified and when it does not load as SF2. err
        // may be unset, hence the fallback text.
        if (!font_) {
            const std::string why = err ? err->message : "unknown error";
            g_clear_error(&err);
            throw std::runtime_error(std::string(kit.path) +
                                     ": not a SoundFont libinstpatch can read: " + why);
        }
    }

    // The constructor throws whenever font_ stays null, so a built object always owns one font
    // reference to release.
    ~SoundFontFile() { g_object_unref(font_); }

    SoundFontFile(const SoundFontFile&) = delete;
    SoundFontFile& operator=(const SoundFontFile&) = delete;

    // The named sample as stored, and its rate.
    std::vector<float> Sample(const char* name, double& rate)
    {
        IpatchSF2Sample* sample = ipatch_sf2_find_sample(font_, name, nullptr);
        if (!sample)
            throw std::runtime_error(std::string(kit_.path) + " has no sample \"" + name + "\"");
        int sampleRate = 0;
        g_object_get(sample, "sample-rate", &sampleRate, nullptr);
        rate = sampleRate;
        const guint frames = ipatch_sample_get_size(IPATCH_SAMPLE(sample), nullptr);
        std::vector<float> x(frames);
        GError* err = nullptr;
        // An empty sample skips the read and yields an empty vector. Otherwise the data is
        // converted to mono float in host byte order.
        const bool read =
            frames == 0 || ipatch_sample_read_transform(IPATCH_SAMPLE(sample), 0, frames, x.data(),
                                                        static_cast<int>(IPATCH_SAMPLE_FLOAT) |
                                                            static_cast<int>(IPATCH_SAMPLE_MONO) |
                                                            static_cast<int>(IPATCH_SAMPLE_ENDIAN_HOST),
                                                        IPATCH_SAMPLE_UNITY_CHANNEL_MAP, &err);
        g_object_unref(sample);
        if (!read) {
            const std::string why = err ? err->message : "unknown error";
            g_clear_error(&err);
            throw std::runtime_error(std::string(kit_.path) + ": cannot read sample \"" + name +
                                     "\": " + why);
        }
        return x;
    }

private:
    // This is a reference, so the Kit must outlive this object. That holds for the entries of the
    // static table that KitOf returns.
    const Kit& kit_;
    IpatchSF2* font_ = nullptr;
};

TakeReader::TakeReader() = default;
TakeReader::~TakeReader() = default;

Stereo TakeReader::Read(const Take& take)
{
    const Kit& kit = KitOf(take.kit);
    if (!kit.soundFont)
        return ReadFile(kit, PathOf(kit, take.name));
    // operator[] creates an empty slot on first use, so each SoundFont is loaded the first time
    // one of its takes is read.
    auto& font = fonts_[take.kit];
    if (!font)
        font = std::make_unique<SoundFontFile>(kit);
    Stereo s;
    s.left = font->Sample(take.name, s.rate);
    if (take.right) {
        double rate = 0.0;
        s.right = font->Sample(take.right, rate);
        // The rates must match exactly. The shorter channel is then padded with silence, so 1000
        // and 980 samples become two channels of 1000.
        if (rate != s.rate)
            throw std::runtime_error(std::string(take.name) + " and " + take.right + " differ in rate");
        const size_t n = std::max(s.left.size(), s.right.size());
        s.left.resize(n, 0.0f);
        s.right.resize(n, 0.0f);
    } else {
        s.right = s.left;
    }
    return s;
}

void CheckKitsInstalled()
{
    for (const SetSource& set : Catalogue())
        for (const Take& t : set.takes) {
            const Kit& kit = KitOf(t.kit);
            // For a SoundFont only the font file is checked. A missing sample name shows up later,
            // when Read looks it up.
            const std::string path = kit.soundFont ? std::string(kit.path) : PathOf(kit, t.name);
            if (!std::filesystem::exists(path))
                Missing(kit, path);
        }
}

} // namespace drumgen
