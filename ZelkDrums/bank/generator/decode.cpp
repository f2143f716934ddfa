#include "ZelkDrums/bank/generator/decode.h"

#include <fluidsynth.h>
#include <sndfile.h>

#include <filesystem>
#include <stdexcept>

namespace drumgen {
namespace {

constexpr double kRenderRate = 44100.0; // the rate the SoundFonts' samples were made at
constexpr int kFluidBlock = 64;         // fluidsynth starts notes on its block boundaries

[[noreturn]] void Missing(const Kit& kit, const std::string& path)
{
    throw std::runtime_error(path + " is missing: install the Debian package " + kit.package +
                             " (scripts/install-deps.sh)");
}

Stereo ReadFile(const Kit& kit, const std::string& path)
{
    if (!std::filesystem::exists(path))
        Missing(kit, path);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    std::vector<float> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    Stereo s;
    s.rate = info.samplerate;
    const int ch = info.channels;
    for (sf_count_t i = 0; i < got; ++i) {
        s.left.push_back(frames[static_cast<size_t>(i * ch)]);
        s.right.push_back(frames[static_cast<size_t>(i * ch + (ch > 1 ? 1 : 0))]);
    }
    return s;
}

} // namespace

// One synthesiser per SoundFont, played one note at a time from silence.
// The default velocity modulators are removed: the velocity only picks the
// layer, and each layer sounds as recorded.
class SoundFontPlayer {
public:
    explicit SoundFontPlayer(const Kit& kit)
    {
        if (!std::filesystem::exists(kit.path))
            Missing(kit, kit.path);
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kRenderRate);
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setnum(settings_, "synth.gain", 1.0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        synth_ = new_fluid_synth(settings_);
        fluid_mod_t* mod = new_fluid_mod();
        fluid_mod_set_source1(mod, FLUID_MOD_VELOCITY,
                              FLUID_MOD_GC | FLUID_MOD_CONCAVE | FLUID_MOD_UNIPOLAR | FLUID_MOD_NEGATIVE);
        fluid_mod_set_source2(mod, 0, 0);
        fluid_mod_set_dest(mod, GEN_ATTENUATION);
        fluid_synth_remove_default_mod(synth_, mod);
        fluid_mod_set_source1(mod, FLUID_MOD_VELOCITY,
                              FLUID_MOD_GC | FLUID_MOD_LINEAR | FLUID_MOD_UNIPOLAR | FLUID_MOD_NEGATIVE);
        fluid_mod_set_source2(mod, FLUID_MOD_VELOCITY,
                              FLUID_MOD_GC | FLUID_MOD_SWITCH | FLUID_MOD_UNIPOLAR | FLUID_MOD_POSITIVE);
        fluid_mod_set_dest(mod, GEN_FILTERFC);
        fluid_synth_remove_default_mod(synth_, mod);
        delete_fluid_mod(mod);
        font_ = fluid_synth_sfload(synth_, kit.path, 0);
        if (font_ == FLUID_FAILED)
            throw std::runtime_error(std::string(kit.path) + ": not a SoundFont fluidsynth can load");
        fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_HIGHEST);
    }

    ~SoundFontPlayer()
    {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    Stereo Play(const Take& t, double seconds)
    {
        fluid_synth_system_reset(synth_);
        Write(kFluidBlock * 64); // let every earlier voice die away
        if (fluid_synth_program_select(synth_, 9, font_, t.bank, t.preset) != FLUID_OK)
            throw std::runtime_error("no preset " + std::to_string(t.bank) + ":" + std::to_string(t.preset));
        fluid_synth_noteon(synth_, 9, t.key, t.velocity);
        const int frames = (static_cast<int>(seconds * kRenderRate) / kFluidBlock + 1) * kFluidBlock;
        Stereo s = Write(frames);
        fluid_synth_noteoff(synth_, 9, t.key);
        return s;
    }

private:
    Stereo Write(int frames)
    {
        Stereo s;
        s.rate = kRenderRate;
        s.left.assign(static_cast<size_t>(frames), 0.0f);
        s.right.assign(static_cast<size_t>(frames), 0.0f);
        fluid_synth_write_float(synth_, frames, s.left.data(), 0, 1, s.right.data(), 0, 1);
        return s;
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int font_ = FLUID_FAILED;
};

TakeReader::TakeReader() = default;
TakeReader::~TakeReader() = default;

Stereo TakeReader::Read(const Take& take, double seconds)
{
    const Kit& kit = KitOf(take.kit);
    if (!kit.soundFont)
        return ReadFile(kit, std::string(kit.path) + "/" + take.file);
    auto& player = players_[take.kit];
    if (!player)
        player = std::make_unique<SoundFontPlayer>(kit);
    return player->Play(take, seconds);
}

void CheckKitsInstalled()
{
    for (int k = 0; k < kKitCount; ++k) {
        const Kit& kit = KitOf(static_cast<KitId>(k));
        if (!std::filesystem::exists(kit.path))
            Missing(kit, kit.path);
    }
    for (const SetSource& set : Catalogue())
        for (const Take& t : set.takes)
            if (t.file) {
                const std::string path = std::string(KitOf(t.kit).path) + "/" + t.file;
                if (!std::filesystem::exists(path))
                    Missing(KitOf(t.kit), path);
            }
}

} // namespace drumgen
