#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace sample {

// xoshiro256** seeded through splitmix64. Its own arithmetic only, because the
// standard distributions differ between libraries and a seed must give the
// same sample everywhere. Each stream of one seed is independent, so that the
// package does not change when only the application side is resized.
class Random {
public:
    Random(std::uint64_t seed, std::uint64_t stream)
    {
        std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ULL);
        for (auto& word : m_state)
            word = SplitMix(x);
    }

    std::uint64_t Next()
    {
        const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = RotateLeft(m_state[3], 45);
        return result;
    }

    // Uniform in [0, bound) by the multiply-shift method; bound > 0.
    std::uint64_t Below(std::uint64_t bound)
    {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * bound) >> 64);
    }

    // Uniform in [low, high].
    long Between(long low, long high)
    {
        return low + static_cast<long>(Below(static_cast<std::uint64_t>(high - low) + 1));
    }

    bool Percent(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

    template<class T>
    const T& Pick(std::span<const T> items)
    {
        return items[Below(items.size())];
    }

private:
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    static std::uint64_t SplitMix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4];
};

}
