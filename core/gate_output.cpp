// The output of a run at one gain, in vector form. Which form depends on the
// factors: a gain or level of 0 leaves 0 after the guard (0, or NaN from an
// infinite input, both written as 0); with a factor of exactly 1 the double
// product of two singles is exact, so rounding it to single precision gives
// the bits of the single-precision product; with a gain and a level that are
// both single-precision values, one double product by their exact product;
// otherwise the products are taken in double precision as the per-sample loop
// takes them.
//
// Vectors of eight samples are built for AVX2 (on x86, chosen when the
// processor has it); elsewhere the same maps run sample by sample. The
// operations and their order are the same (no fused multiply-add in either),
// so are the bits.
#include "core/gate_output.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TK_WIDE_VECTORS 1
#else
#define TK_WIDE_VECTORS 0
#endif

// The vector helpers below are internal and always inlined (bit casts are
// builtins, not std::bit_cast): no call passes a vector, so the calling
// conventions of the baseline and AVX2 builds, which differ for vectors,
// never meet.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// Eight samples of one channel, and their bits.
using Floats = float __attribute__((vector_size(32)));
using FloatBits = std::int32_t __attribute__((vector_size(32)));
using UnsignedBits = std::uint32_t __attribute__((vector_size(32)));
using FourFloats = float __attribute__((vector_size(16)));
using FourDoubles = double __attribute__((vector_size(32)));

constexpr int kWidth = 8;

[[gnu::always_inline]] inline Floats load(const float* from) {
    Floats v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store(float* to, Floats v) {
    std::memcpy(to, &v, sizeof v);
}

// normalOrZero() on eight samples at once, on their bits: the magnitudes of
// normal floats are 0x00800000..0x7F7FFFFF; adding 0x00800000 moves them to
// 0x01000000..0x7FFFFFFF, infinities and NaN past the sign (negative), zero
// and subnormals below 0x01000000. One comparison then keeps the normal ones.
[[gnu::always_inline]] inline Floats normalOrZeroEight(Floats v) {
    const auto bits = __builtin_bit_cast(FloatBits, v);
    const auto moved = __builtin_bit_cast(
        FloatBits, __builtin_bit_cast(UnsignedBits, bits & 0x7FFFFFFF) + 0x00800000u);
    return __builtin_bit_cast(Floats, bits & (moved > 0x00FFFFFF));
}

// The sample maps, on one sample and on eight, inlined into whichever build
// of the loop uses them.
struct SingleProduct {
    float factor;
    [[gnu::always_inline]] float operator()(float x) const { return normalOrZero(x * factor); }
    [[gnu::always_inline]] Floats operator()(Floats x) const {
        return normalOrZeroEight(x * factor);
    }
};

// The gains of eight frames in double precision, as two halves of four.
struct Gains {
    FourDoubles low;
    FourDoubles high;
    [[gnu::always_inline]] static Gains all(double gain) {
        return {gain - FourDoubles{}, gain - FourDoubles{}};
    }

    // (x × gain) × outputLevel in double precision, rounded to single. The
    // widening is spelled element by element: the compiler turns that, not a
    // vector conversion, into one instruction per four samples.
    [[gnu::always_inline]] Floats products(Floats x, double outputLevel) const {
        const FourDoubles lowX{x[0], x[1], x[2], x[3]};
        const FourDoubles highX{x[4], x[5], x[6], x[7]};
        const auto lowProducts = __builtin_convertvector((lowX * low) * outputLevel, FourFloats);
        const auto highProducts = __builtin_convertvector((highX * high) * outputLevel, FourFloats);
        return __builtin_shufflevector(lowProducts, highProducts, 0, 1, 2, 3, 4, 5, 6, 7);
    }
};

float normalOrZeroProduct(float x, double gain, double outputLevel) {
    return normalOrZero((static_cast<double>(x) * gain) * outputLevel);
}

// x × factor in double precision, rounded to single. With a gain and a level
// that are both single-precision values, x × gain is exact in double (24 + 24
// significant bits) and so is gain × level, so (x × gain) × level and
// x × (gain × level) are the same one rounding of the same exact product.
struct WidenedProduct {
    double factor;
    [[gnu::always_inline]] float operator()(float x) const {
        return normalOrZero(static_cast<float>(static_cast<double>(x) * factor));
    }
    [[gnu::always_inline]] Floats operator()(Floats x) const {
        const FourDoubles lowX{x[0], x[1], x[2], x[3]};
        const FourDoubles highX{x[4], x[5], x[6], x[7]};
        const auto low = __builtin_convertvector(lowX * factor, FourFloats);
        const auto high = __builtin_convertvector(highX * factor, FourFloats);
        return normalOrZeroEight(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7));
    }
};

struct DoubleProducts {
    double gain;
    double outputLevel;
    [[gnu::always_inline]] float operator()(float x) const {
        return normalOrZeroProduct(x, gain, outputLevel);
    }
    [[gnu::always_inline]] Floats operator()(Floats x) const {
        return normalOrZeroEight(Gains::all(gain).products(x, outputLevel));
    }
};

// Writes frames from..to-1 with each sample mapped by sample, eight frames
// at a time whose inputs are all read before any of their outputs is
// written, so buffers shared between channels or between inputs and outputs
// give what the per-sample loop gives.
template <bool kVectors, typename Map>
[[gnu::always_inline]] inline void writeMapped(const GateChannels& channels, int from, int to,
                                               Map sample) {
    const GateChannels io = channels; // not read again after each store
    int i = from;
    for (; kVectors && i + kWidth <= to; i += kWidth) {
        const Floats left = load(io.in0 + i);
        const Floats right = load(io.in1 + i);
        store(io.out0 + i, sample(left));
        store(io.out1 + i, sample(right));
    }
    for (; i < to; ++i) {
        const float left = io.in0[i];
        const float right = io.in1[i];
        io.out0[i] = sample(left);
        io.out1[i] = sample(right);
    }
}

// Frames from..to-1, frame from + k at ramp.at(k + 1). The gains are made in
// the vector registers as base + j * step: the product is exact (the sum stays
// within one binade, so j * step is a whole number of its units below 2^53),
// so the sum is the same one rounding with or without a fused multiply-add.
template <bool kVectors>
[[gnu::always_inline]] inline void writeRampHere(const GateChannels& channels, int from, int to,
                                                 const SumStride& ramp, double outputLevel) {
    const GateChannels io = channels; // not read again after each store
    int i = from;
    if (kVectors && i + kWidth <= to) {
        const FourDoubles base = ramp.base - FourDoubles{};
        const FourDoubles step = ramp.step - FourDoubles{};
        FourDoubles lowSums{1.0, 2.0, 3.0, 4.0};
        FourDoubles highSums{5.0, 6.0, 7.0, 8.0};
        for (; i + kWidth <= to; i += kWidth) {
            const Floats left = load(io.in0 + i);
            const Floats right = load(io.in1 + i);
            const Gains eight{base + lowSums * step, base + highSums * step};
            store(io.out0 + i, normalOrZeroEight(eight.products(left, outputLevel)));
            store(io.out1 + i, normalOrZeroEight(eight.products(right, outputLevel)));
            lowSums += static_cast<double>(kWidth);
            highSums += static_cast<double>(kWidth);
        }
    }
    for (; i < to; ++i) {
        const float left = io.in0[i];
        const float right = io.in1[i];
        const double gain = ramp.at(i - from + 1);
        io.out0[i] = normalOrZeroProduct(left, gain, outputLevel);
        io.out1[i] = normalOrZeroProduct(right, gain, outputLevel);
    }
}

bool isSingle(double value) {
    return static_cast<double>(static_cast<float>(value)) == value;
}

template <bool kVectors>
[[gnu::always_inline]] inline void writeSteadyHere(const GateChannels& io, int from, int to,
                                                   double gain, double outputLevel) {
    if (gain == 0.0 || outputLevel == 0.0) {
        std::fill(io.out0 + from, io.out0 + to, 0.0f);
        std::fill(io.out1 + from, io.out1 + to, 0.0f);
    } else if ((gain == 1.0 && isSingle(outputLevel)) || (outputLevel == 1.0 && isSingle(gain))) {
        const float factor = static_cast<float>(gain * outputLevel);
        writeMapped<kVectors>(io, from, to, SingleProduct{factor});
    } else if (isSingle(gain) && isSingle(outputLevel)) {
        writeMapped<kVectors>(io, from, to, WidenedProduct{gain * outputLevel});
    } else {
        writeMapped<kVectors>(io, from, to, DoubleProducts{gain, outputLevel});
    }
}

#if TK_WIDE_VECTORS
[[gnu::target("avx2")]] void writeSteadyAvx2(const GateChannels& io, int from, int to, double gain,
                                             double outputLevel) {
    writeSteadyHere<true>(io, from, to, gain, outputLevel);
}

[[gnu::target("avx2")]] void writeRampAvx2(const GateChannels& io, int from, int to,
                                           const SumStride& ramp, double outputLevel) {
    writeRampHere<true>(io, from, to, ramp, outputLevel);
}

// Asked once when the module loads, never on the audio thread.
const bool kAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

} // namespace

void writeSteadyPortable(const GateChannels& io, int from, int to, double gain,
                         double outputLevel) {
    writeSteadyHere<false>(io, from, to, gain, outputLevel);
}

void writeRampPortable(const GateChannels& io, int from, int to, const SumStride& ramp,
                       double outputLevel) {
    writeRampHere<false>(io, from, to, ramp, outputLevel);
}

void writeSteady(const GateChannels& io, int from, int to, double gain, double outputLevel) {
#if TK_WIDE_VECTORS
    if (kAvx2) {
        writeSteadyAvx2(io, from, to, gain, outputLevel);
        return;
    }
#endif
    writeSteadyHere<false>(io, from, to, gain, outputLevel);
}

void writeRamp(const GateChannels& io, int from, int to, const SumStride& ramp,
               double outputLevel) {
#if TK_WIDE_VECTORS
    if (kAvx2) {
        writeRampAvx2(io, from, to, ramp, outputLevel);
        return;
    }
#endif
    writeRampHere<false>(io, from, to, ramp, outputLevel);
}
