#include "Vorna/Core/Hash.h"
#include "Vorna/Core/UUID.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace Vorna {

TEST(UUIDTest, UniqueAcrossEightThreads)
{
	constexpr int ThreadCount = 8;
	constexpr int PerThread = 20000;
	std::vector<std::vector<uint64_t>> drawn(ThreadCount);
	std::vector<std::thread> threads;
	for (int t = 0; t < ThreadCount; ++t)
	{
		threads.emplace_back([&drawn, t] {
			drawn[t].reserve(PerThread);
			for (int i = 0; i < PerThread; ++i)
			{
				drawn[t].push_back(UUID());
				UUID32 small; // the 32-bit engine shares the lock
				(void)small;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();

	std::unordered_set<uint64_t> unique;
	for (const auto& values : drawn)
		unique.insert(values.begin(), values.end());
	EXPECT_EQ(unique.size(), size_t(ThreadCount * PerThread));
}

TEST(UUIDTest, ValueSemanticsHashAndFormat)
{
	EXPECT_EQ(uint64_t(UUID(0)), 0u);
	EXPECT_EQ(std::hash<UUID>()(UUID(12345)), 12345u);

	std::unordered_map<UUID, int> map;
	map[UUID(77)] = 1;
	EXPECT_EQ(map.bucket(UUID(77)), 77u % map.bucket_count());

	EXPECT_EQ(fmt::format("{}", UUID(18446744073709551615ull)), "18446744073709551615");
	EXPECT_EQ(fmt::format("{:x}", UUID(255)), "ff");
	EXPECT_EQ(fmt::format("{}", UUID32(4000000000u)), "4000000000");
}

TEST(HashTest, Crc32KnownValues)
{
	const std::pair<const char*, uint32_t> cases[] = {
		{ "123456789", 0xCBF43926u },
		{ "abc", 0x352441C2u },
		{ "", 0u },
	};
	for (const auto& [text, crc] : cases)
	{
		EXPECT_EQ(Hash::CRC32(text), crc) << text;
		EXPECT_EQ(Hash::CRC32(std::string(text)), crc) << text;
	}
	EXPECT_EQ(Hash::CRC32(std::string("abc\0def", 7)), 0x352441C2u) << "bytes after a NUL are not hashed";
}

} // namespace Vorna
