// Build-time generator of the drum recording bank from the recorded kits
// Debian ships (see kits.cpp and catalogue.cpp).
//
//   zelkdrums_bankgen <output directory> <credits file>
//
// Checks that every kit is installed and credited, reads each set's takes,
// makes them bank recordings (one channel, 48 kHz, onset to tail), levels
// them to the kit's balance and writes drumbank.bin and drumbank_index.h.
// Everything runs in one fixed order, so the same packages give the same bytes.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZelkDrums/bank/generator/catalogue.h"
#include "ZelkDrums/bank/generator/decode.h"
#include "ZelkDrums/bank/generator/level.h"
#include "ZelkDrums/bank/generator/process.h"
#include "ZelkDrums/bank/generator/writer.h"

namespace {

using namespace drumgen;

const SetSource& SourceOf(const drumbank::Set& set)
{
    for (const SetSource& s : Catalogue())
        if (s.kind == set.kind && s.instrument == set.instrument && s.variation == set.variation) {
            if (static_cast<int>(s.takes.size()) != set.count)
                break;
            return s;
        }
    throw std::runtime_error("the catalogue has no " + std::to_string(set.count) + " takes for set kind " +
                             std::to_string(set.kind) + " instrument " + std::to_string(set.instrument) +
                             " variation " + std::to_string(set.variation));
}

// The credits shipped in every bundle must name each kit with its package,
// author and licence.
void CheckCredits(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    for (int k = 0; k < kKitCount; ++k) {
        const Kit& kit = KitOf(static_cast<KitId>(k));
        for (const char* field : {kit.name, kit.package, kit.author, kit.licence})
            if (text.str().find(field) == std::string::npos)
                throw std::runtime_error(path + " does not credit \"" + field + "\" of kit " + kit.name);
    }
}

std::string Describe(const Take& t)
{
    const Kit& kit = KitOf(t.kit);
    if (t.file)
        return std::string(kit.name) + "/" + t.file;
    return std::string(kit.name) + " " + std::to_string(t.bank) + ":" + std::to_string(t.preset) + " key " +
           std::to_string(t.key) + " velocity " + std::to_string(t.velocity);
}

// Two recordings of one hit correlate almost fully once their onsets line up.
void CheckNoHitTwice(const std::vector<std::vector<int16_t>>& pcm, const std::vector<std::string>& names)
{
    constexpr size_t kSpan = 4096;
    std::vector<std::vector<double>> unit;
    for (const auto& r : pcm) {
        std::vector<double> u(kSpan, 0.0);
        double e = 0.0;
        for (size_t i = 0; i < kSpan && i < r.size(); ++i) {
            u[i] = r[i];
            e += u[i] * u[i];
        }
        for (double& v : u)
            v /= std::sqrt(e + 1e-9);
        unit.push_back(std::move(u));
    }
    for (size_t a = 0; a < unit.size(); ++a)
        for (size_t b = 0; b < a; ++b) {
            double c = 0.0;
            for (size_t i = 0; i < kSpan; ++i)
                c += unit[a][i] * unit[b][i];
            if (c > 0.98)
                throw std::runtime_error("one hit twice: " + names[a] + " and " + names[b]);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output directory> <credits file>\n", argv[0]);
        return 2;
    }
    try {
        CheckKitsInstalled();
        CheckCredits(argv[2]);
        TakeReader reader;
        std::vector<std::vector<int16_t>> pcm;
        std::vector<std::string> names;
        for (const drumbank::Set& set : drumbank::kSets) {
            const SetSource& source = SourceOf(set);
            const size_t limit = LengthLimit(set);
            std::vector<std::vector<float>> takes;
            for (const Take& t : source.takes) {
                const Stereo s = reader.Read(t, static_cast<double>(limit) / kBankRate + 0.2);
                takes.push_back(TrimToHit(Resample(ToMono(s), s.rate, kBankRate), limit));
                names.push_back(Describe(t));
            }
            Level(set, takes);
            for (const auto& x : takes)
                pcm.push_back(ToPcm(x));
        }
        CheckNoHitTwice(pcm, names);
        // One recording carries a trailing odd byte that playback must never reach.
        WriteBank(argv[1], pcm, static_cast<size_t>(drumbank::kFirstRecording[drumbank::kFirstRideBell]));
        size_t samples = 0;
        for (const auto& r : pcm)
            samples += r.size();
        std::printf("drum bank: %zu recordings, %zu bytes\n", pcm.size(), samples * 2);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelkdrums_bankgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
