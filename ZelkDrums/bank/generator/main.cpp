// Build-time generator of the drum recording bank from the recorded kits
// Debian ships (see kits.cpp and catalogue.cpp).
//
//   zelkdrums_bankgen <output directory> <credits file>
//
// Checks that every kit is installed and credited, reads each set's hits as
// their sources hold them, makes each one channel at 48 kHz from its onset
// to the end of its tail, gives each set the one gain that puts it in the
// kit's balance, and writes drumbank.bin, drumbank_index.h and
// drumbank_sources.h. Everything runs in one fixed order, so the same
// packages give the same bytes.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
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

// The credits shipped in every bundle must name each kit the bank uses with
// its package, authors and licence.
void CheckCredits(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    std::set<KitId> used;
    for (const SetSource& s : Catalogue())
        for (const Take& t : s.takes)
            used.insert(t.kit);
    for (KitId id : used) {
        const Kit& kit = KitOf(id);
        for (const char* field : {kit.name, kit.package, kit.authors, kit.licence})
            if (text.str().find(field) == std::string::npos)
                throw std::runtime_error(path + " does not credit \"" + field + "\" of kit " + kit.name);
    }
}

// Two recordings of one hit correlate almost fully once their onsets line up.
void CheckNoHitTwice(const std::vector<std::vector<float>>& hits, const std::vector<std::string>& names)
{
    constexpr size_t kSpan = 4096;
    std::vector<std::vector<double>> unit;
    for (const auto& r : hits) {
        std::vector<double> u(kSpan, 0.0);
        double e = 0.0;
        for (size_t i = 0; i < kSpan && i < r.size(); ++i) {
            u[i] = r[i];
            e += u[i] * u[i];
        }
        for (double& v : u)
            v /= std::sqrt(e + 1e-30);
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
        std::vector<std::vector<float>> hits;
        std::vector<std::vector<int16_t>> pcm;
        std::vector<Provenance> provenance;
        std::vector<std::string> names;
        for (const drumbank::Set& set : drumbank::kSets) {
            const SetSource& source = SourceOf(set);
            std::vector<Hit> cut;
            std::vector<std::vector<float>> takes;
            for (const Take& t : source.takes) {
                const Stereo s = reader.Read(t);
                try {
                    cut.push_back(CutHit(Prepare(s, t.semitones)));
                } catch (const std::exception& e) {
                    throw std::runtime_error(Describe(t) + ": " + e.what());
                }
                takes.push_back(cut.back().samples);
                names.push_back(Describe(t));
            }
            const float gain = static_cast<float>(SetGain(set, takes));
            for (size_t i = 0; i < takes.size(); ++i) {
                std::vector<float> x = takes[i];
                for (float& v : x)
                    v *= gain;
                hits.push_back(x);
                pcm.push_back(ToPcm(x));
                provenance.push_back({Describe(source.takes[i]), cut[i].start, cut[i].fadeStart, gain,
                                      cut[i].endsWithSource, cut[i].cutAtLimit});
            }
        }
        CheckNoHitTwice(hits, names);
        // One recording carries a trailing odd byte that playback must never reach.
        WriteBank(argv[1], pcm, provenance,
                  static_cast<size_t>(drumbank::kFirstRecording[drumbank::kFirstRideBell]));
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
