#pragma once

// What the fuzz targets share: a mutator of byte strings (bit flips, interesting integers over
// counts, lengths and offsets, cuts, insertions, deletions, splices), the failure report and the
// command-line reading.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

namespace Vorna::FuzzSupport {

using Bytes = std::vector<char>;

class Mutator
{
public:
	explicit Mutator(uint64_t seed) : m_Random(seed) {}

	Bytes Mutate(const Bytes& seed, const std::vector<Bytes>& pool)
	{
		Bytes bytes = seed;
		const int rounds = 1 + int(Below(4));
		for (int i = 0; i < rounds; ++i)
			MutateOnce(bytes, pool);
		return bytes;
	}

	uint64_t Below(uint64_t bound) { return bound == 0 ? 0 : m_Random() % bound; }

private:
	void MutateOnce(Bytes& bytes, const std::vector<Bytes>& pool)
	{
		switch (Below(7))
		{
			case 0: // flip a bit
				if (!bytes.empty())
					bytes[Below(bytes.size())] ^= char(1u << Below(8));
				break;
			case 1: // a random byte
				if (!bytes.empty())
					bytes[Below(bytes.size())] = char(Below(256));
				break;
			case 2: // an interesting integer over a count, a length or an offset
				PutInteresting(bytes);
				break;
			case 3: // cut
				bytes.resize(Below(bytes.size() + 1));
				break;
			case 4: // insert random bytes
			{
				const size_t at = Below(bytes.size() + 1);
				Bytes inserted(1 + Below(16));
				for (char& byte : inserted)
					byte = char(Below(256));
				bytes.insert(bytes.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
				break;
			}
			case 5: // delete a range
				if (!bytes.empty())
				{
					const size_t at = Below(bytes.size());
					const size_t count = 1 + Below(std::min<size_t>(16, bytes.size() - at));
					bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
				}
				break;
			default: // splice the tail of another input
			{
				const Bytes& other = pool[Below(pool.size())];
				const size_t at = Below(bytes.size() + 1);
				const size_t from = Below(other.size() + 1);
				bytes.resize(at);
				bytes.insert(bytes.end(), other.begin() + std::ptrdiff_t(from), other.end());
				break;
			}
		}
	}

	void PutInteresting(Bytes& bytes)
	{
		static constexpr uint64_t Values[] = { 0, 1, 2, 3, 4, 7, 8, 12, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
		                                       0x100000000ull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFF0ull };
		static constexpr size_t Widths[] = { 1, 2, 4, 8 };
		const size_t width = Widths[Below(4)];
		if (bytes.size() < width)
			return;
		uint64_t value = Values[Below(std::size(Values))];
		if (Below(4) == 0)
			value = uint64_t(bytes.size()) + Below(5) - 2;
		std::memcpy(bytes.data() + Below(bytes.size() - width + 1), &value, width);
	}

	std::mt19937_64 m_Random;
};

[[noreturn]] inline void Fail(const char* what, const Bytes& input)
{
	std::fprintf(stderr, "FAILED: %s; input (%zu bytes):", what, input.size());
	for (char byte : input)
		std::fprintf(stderr, " %02x", unsigned(uint8_t(byte)));
	std::fprintf(stderr, "\n");
	std::abort();
}

inline uint64_t Argument(int argc, char** argv, std::string_view name, uint64_t fallback)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string_view argument = argv[i];
		if (argument.starts_with(name))
			return std::strtoull(argv[i] + name.size(), nullptr, 10);
	}
	return fallback;
}

} // namespace Vorna::FuzzSupport
