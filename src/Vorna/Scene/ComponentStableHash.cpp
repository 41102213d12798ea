#include "Vorna/Scene/ComponentStableHash.h"

#include <cstring>
#include <utility>

namespace Vorna {

namespace {

constexpr uint64_t K0 = 0xC3A5C85C97CB3127ull;
constexpr uint64_t K1 = 0xB492B66FBE98F273ull;
constexpr uint64_t K2 = 0x9AE16A3B2F90404Full;
constexpr uint64_t K3 = 0xC949D7C7509E6557ull;
constexpr uint64_t KMul = 0x9DDFEA08EB382D69ull;

// Little-endian loads whatever the host's byte order, so the hash of a name never changes.
uint64_t Fetch64(const unsigned char* p)
{
	uint64_t value = 0;
	for (int i = 7; i >= 0; --i)
		value = (value << 8) | p[i];
	return value;
}

uint32_t Fetch32(const unsigned char* p)
{
	uint32_t value = 0;
	for (int i = 3; i >= 0; --i)
		value = (value << 8) | p[i];
	return value;
}

uint64_t Rotate(uint64_t value, int shift)
{
	return shift == 0 ? value : (value >> shift) | (value << (64 - shift));
}

uint64_t ShiftMix(uint64_t value)
{
	return value ^ (value >> 47);
}

uint64_t HashLen16(uint64_t u, uint64_t v)
{
	uint64_t a = (u ^ v) * KMul;
	a ^= a >> 47;
	uint64_t b = (v ^ a) * KMul;
	b ^= b >> 47;
	return b * KMul;
}

std::pair<uint64_t, uint64_t> WeakHashLen32WithSeeds(const unsigned char* p, uint64_t a, uint64_t b)
{
	const uint64_t w = Fetch64(p), x = Fetch64(p + 8), y = Fetch64(p + 16), z = Fetch64(p + 24);
	a += w;
	b = Rotate(b + a + z, 21);
	const uint64_t c = a;
	a += x + y;
	b += Rotate(a, 44);
	return { a + z, b + c };
}

uint64_t HashLen0To16(const unsigned char* s, uint64_t n)
{
	if (n > 8)
	{
		const uint64_t a = Fetch64(s);
		const uint64_t b = Fetch64(s + n - 8);
		return HashLen16(a, Rotate(b + n, static_cast<int>(n))) ^ b;
	}
	if (n >= 4)
	{
		// The shift stays in 32 bits: the top three bits of `a` are dropped before n is added.
		const uint32_t a = Fetch32(s);
		return HashLen16(n + uint32_t(a << 3), Fetch32(s + n - 4));
	}
	if (n > 0)
	{
		const uint8_t a = s[0], b = s[n >> 1], c = s[n - 1];
		const uint32_t y = uint32_t(a) + (uint32_t(b) << 8);
		const uint32_t z = uint32_t(n) + (uint32_t(c) << 2);
		return ShiftMix(y * K2 ^ z * K3) * K2;
	}
	return K2;
}

uint64_t HashLen17To32(const unsigned char* s, uint64_t n)
{
	const uint64_t a = Fetch64(s) * K1;
	const uint64_t b = Fetch64(s + 8);
	const uint64_t c = Fetch64(s + n - 8) * K2;
	const uint64_t d = Fetch64(s + n - 16) * K0;
	return HashLen16(Rotate(a - b, 43) + Rotate(c, 30) + d, a + Rotate(b ^ K3, 20) - c + n);
}

uint64_t HashLen33To64(const unsigned char* s, uint64_t n)
{
	uint64_t z = Fetch64(s + 24);
	uint64_t a = Fetch64(s) + (n + Fetch64(s + n - 16)) * K0;
	uint64_t b = Rotate(a + z, 52);
	uint64_t c = Rotate(a, 37);
	a += Fetch64(s + 8);
	c += Rotate(a, 7);
	a += Fetch64(s + 16);
	const uint64_t vf = a + z;
	const uint64_t vs = b + Rotate(a, 31) + c;

	a = Fetch64(s + 16) + Fetch64(s + n - 32);
	z += Fetch64(s + n - 8);
	b = Rotate(a + z, 52);
	c = Rotate(a, 37);
	a += Fetch64(s + n - 24);
	c += Rotate(a, 7);
	a += Fetch64(s + n - 16);
	const uint64_t wf = a + z;
	const uint64_t ws = b + Rotate(a, 31) + c;

	const uint64_t r = ShiftMix((vf + ws) * K2 + (wf + vs) * K0);
	return ShiftMix(r * K0 + vs) * K2;
}

uint64_t HashLongerThan64(const unsigned char* s, uint64_t n)
{
	uint64_t x = Fetch64(s + n - 40);
	uint64_t y = Fetch64(s + n - 16) + Fetch64(s + n - 56);
	uint64_t z = HashLen16(Fetch64(s + n - 48) + n, Fetch64(s + n - 24));
	std::pair<uint64_t, uint64_t> v = WeakHashLen32WithSeeds(s + n - 64, n, z);
	std::pair<uint64_t, uint64_t> w = WeakHashLen32WithSeeds(s + n - 32, y + K1, x);
	x = x * K1 + Fetch64(s);

	// Whole 64-byte blocks from the start; the tail was folded in above.
	const uint64_t blocksEnd = (n - 1) & ~uint64_t(63);
	for (uint64_t i = 0; i < blocksEnd; i += 64)
	{
		const unsigned char* p = s + i;
		x = Rotate(x + y + v.first + Fetch64(p + 8), 37) * K1;
		y = Rotate(y + v.second + Fetch64(p + 48), 42) * K1;
		x ^= w.second;
		y += v.first + Fetch64(p + 40);
		z = Rotate(z + w.first, 33) * K1;
		v = WeakHashLen32WithSeeds(p, v.second * K1, x + w.first);
		w = WeakHashLen32WithSeeds(p + 32, z + w.second, y + Fetch64(p + 16));
		std::swap(z, x);
	}
	return HashLen16(HashLen16(v.first, w.first) + ShiftMix(y) * K1 + z, HashLen16(v.second, w.second) + x);
}

} // namespace

uint64_t GetComponentStableHash(std::string_view name)
{
	const auto* s = reinterpret_cast<const unsigned char*>(name.data());
	const uint64_t n = name.size();
	if (n <= 16)
		return HashLen0To16(s, n);
	if (n <= 32)
		return HashLen17To32(s, n);
	if (n <= 64)
		return HashLen33To64(s, n);
	return HashLongerThan64(s, n);
}

} // namespace Vorna
