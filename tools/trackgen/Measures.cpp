/*
 * Reduces interleaved stereo, left samples at even places and right at odd, to a few numbers,
 * keeping nothing between calls. The mean, correlation and ending drop work on the samples
 * directly; band shares and phrase structure go through powerSpectrum in frames of one shared
 * size. For phrases, the piece is cut into bars, barFeatures condenses each bar to chroma and band
 * levels, and samePhrase compares groups of four to sort them into kinds.
 */
#include "tools/trackgen/Measures.h"

#include "tools/trackgen/Loudness.h"
#include "tools/trackgen/Spectrum.h"
#include "tools/trackgen/Targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace trackgen {
namespace {

// Analysis frames of about 93 ms at 44.1 kHz resolve semitones down to about 110 Hz.
struct PhraseAnalysis {
    constexpr static int frameSize = 4096;
    constexpr static double chromaLowHz = 100.0, chromaHighHz = 2500.0;
    constexpr static std::array<double, 3> bandEdgesHz{250.0, 1000.0, 4000.0};
    // Same kind: chroma cosine similarity over the four bars at least this, and no band more
    // than this many dB apart (a drum or a voice entering changes a band by more).
    constexpr static double sameChroma = 0.9, sameBandDb = 3.0;
};

// Three edges make four bands; everything from 4000 Hz up falls in the last.
constexpr int bandCount = static_cast<int>(PhraseAnalysis::bandEdgesHz.size()) + 1;

struct BarFeatures {
    std::array<double, 12> chroma{};
    std::array<double, bandCount> bandDb{};
};

// `first` and `last` count stereo frames. Half-overlapping windows are summed, not averaged, so
// band levels compare only between bars of equal length. A bar shorter than one window keeps zero
// chroma and -90 dB in each band.
BarFeatures barFeatures(std::span<const float> stereo, int rate, long first, long last) {
    BarFeatures bar;
    std::array<double, bandCount> band{};
    std::vector<float> frame(PhraseAnalysis::frameSize);
    double binHz = static_cast<double>(rate) / PhraseAnalysis::frameSize;
    for (long start = first; start + PhraseAnalysis::frameSize <= last;
         start += PhraseAnalysis::frameSize / 2) {
        for (int i = 0; i < PhraseAnalysis::frameSize; ++i) {
            size_t at = static_cast<size_t>(2 * (start + i));
            frame[static_cast<size_t>(i)] = 0.5f * (stereo[at] + stereo[at + 1]);
        }
        std::vector<double> power = powerSpectrum(frame);
        for (size_t k = 1; k < power.size(); ++k) {
            double hz = static_cast<double>(k) * binHz;
            int b = 0;
            while (b < bandCount - 1 && hz >= PhraseAnalysis::bandEdgesHz[static_cast<size_t>(b)]) ++b;
            band[static_cast<size_t>(b)] += power[k];
            if (hz < PhraseAnalysis::chromaLowHz || hz > PhraseAnalysis::chromaHighHz) continue;
            // 440 Hz gives 69, class 9; the 100 Hz limit gives 43, so the remainder is never
            // negative.
            int pitch = static_cast<int>(std::lround(12.0 * std::log2(hz / 440.0))) + 69;
            bar.chroma[static_cast<size_t>(pitch % 12)] += power[k];
        }
    }
    double norm = 0.0;
    for (double c : bar.chroma) norm += c * c;
    // Unit length makes the dot product in samePhrase a cosine; a bar with no energy in range
    // stays at zero.
    for (double& c : bar.chroma) c = norm > 0.0 ? c / std::sqrt(norm) : 0.0;
    for (int b = 0; b < bandCount; ++b)
        bar.bandDb[static_cast<size_t>(b)] = 10.0 * std::log10(band[static_cast<size_t>(b)] + 1e-9);
    return bar;
}

// Chroma is averaged over the four bars, but the band test takes the worst single difference:
// cosines 1, 1, 1 and 0.7 average 0.925 and pass, while one band 4 dB apart in one bar fails.
bool samePhrase(const std::vector<BarFeatures>& bars, size_t a, size_t b) {
    double similarity = 0.0, bandDifference = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const BarFeatures &x = bars[a + i], &y = bars[b + i];
        for (size_t c = 0; c < 12; ++c) similarity += x.chroma[c] * y.chroma[c] / 4.0;
        for (size_t k = 0; k < static_cast<size_t>(bandCount); ++k)
            bandDifference = std::max(bandDifference, std::fabs(x.bandDb[k] - y.bandDb[k]));
    }
    return similarity >= PhraseAnalysis::sameChroma && bandDifference <= PhraseAnalysis::sameBandDb;
}

} // namespace

double channelMean(std::span<const float> stereo, int channel) {
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2) sum += stereo[i];
    return sum / static_cast<double>(std::max<size_t>(1, stereo.size() / 2));
}

// Removing the means keeps a shared DC offset from passing as correlation. A channel that never
// varies would make the divisor 0, so the result is then 1.
double stereoCorrelation(std::span<const float> stereo) {
    double ml = channelMean(stereo, 0), mr = channelMean(stereo, 1), lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        double l = stereo[i] - ml, r = stereo[i + 1] - mr;
        lr += l * r, ll += l * l, rr += r * r;
    }
    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
}

// Channels are analysed separately, so opposite-phase sound does not cancel as in a mono mix. The
// total takes in bins outside the edges too, so shares may add up to less than 1.
std::vector<double> bandShares(std::span<const float> stereo, int rate, std::span<const double> edgesHz) {
    constexpr int size = PhraseAnalysis::frameSize;
    std::vector<float> frame(size);
    std::vector<double> band(edgesHz.empty() ? 0 : edgesHz.size() - 1, 0.0);
    double all = 0.0, binHz = static_cast<double>(rate) / size;
    for (int channel = 0; channel < 2; ++channel)
        for (size_t start = 0; 2 * (start + size) <= stereo.size(); start += size) {
            for (size_t i = 0; i < size; ++i)
                frame[i] = stereo[2 * (start + i) + static_cast<size_t>(channel)];
            std::vector<double> power = powerSpectrum(frame);
            for (size_t k = 1; k < power.size(); ++k) {
                all += power[k];
                double hz = static_cast<double>(k) * binHz;
                for (size_t b = 0; b < band.size(); ++b)
                    if (hz >= edgesHz[b] && hz < edgesHz[b + 1]) band[b] += power[k];
            }
        }
    for (double& b : band) b = all > 0.0 ? b / all : 0.0;
    return band;
}

// Each phrase joins the first kind whose founding phrase it matches, or founds a new one. Phrases
// A A B A give founding bars 0 and 8, counts 3 and 1, and a largest share of 0.75.
PhraseStructure phraseStructure(std::span<const float> stereo, int rate, double barSeconds) {
    long frames = static_cast<long>(stereo.size() / 2);
    long barFrames = static_cast<long>(barSeconds * rate);
    std::vector<BarFeatures> bars;
    for (long start = 0; start + barFrames <= frames; start += barFrames)
        bars.push_back(barFeatures(stereo, rate, start, start + barFrames));
    PhraseStructure result;
    std::vector<size_t> kinds; // first phrase of each kind
    std::vector<int> counts;
    // One to three bars left over at the end are not counted.
    for (size_t phrase = 0; phrase + 4 <= bars.size(); phrase += 4) {
        ++result.phrases;
        size_t k = 0;
        while (k < kinds.size() && !samePhrase(bars, kinds[k], phrase)) ++k;
        if (k == kinds.size()) kinds.push_back(phrase), counts.push_back(0);
        ++counts[k];
    }
    result.types = static_cast<int>(kinds.size());
    if (result.phrases > 0)
        result.largestShare =
            static_cast<double>(*std::max_element(counts.begin(), counts.end())) / result.phrases;
    return result;
}

double worstEndingDropDb(std::span<const float> stereo, int rate) {
    long frames = static_cast<long>(stereo.size() / 2);
    auto levelDb = [&](long first, long last) {
        double sum = 0.0;
        // A piece shorter than the ending makes `first` negative; the clamp keeps reads inside the
        // buffer.
        for (long i = std::max(0L, first); i < last; ++i)
            sum += stereo[static_cast<size_t>(2 * i)] * stereo[static_cast<size_t>(2 * i)] +
                   stereo[static_cast<size_t>(2 * i + 1)] * stereo[static_cast<size_t>(2 * i + 1)];
        return 10.0 * std::log10(sum / static_cast<double>(std::max(1L, last - first)) + 1e-20);
    };
    double body = levelDb(0, frames);
    long step = static_cast<long>(trackTargets.endingStepSeconds * rate);
    long first = frames - static_cast<long>(trackTargets.endingSeconds * rate);
    // Starting from the window just before the ending lets a fall at its very start count.
    double worst = 0.0, previous = levelDb(first - step, first);
    for (long start = first; start + step <= frames; start += step) {
        double level = levelDb(start, start + step);
        // With the threshold at -25 dB, levels of -20, -23, -30 and -60 give 7: the last fall
        // starts below the threshold and is ignored.
        if (previous > body + trackTargets.endingFloorDb) worst = std::max(worst, previous - level);
        previous = level;
    }
    return worst;
}

} // namespace trackgen
