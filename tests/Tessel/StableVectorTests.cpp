#include "Tessel/StableVector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Tessel::StableVector;

TEST(TesselStableVector, GrowthKeepsAddressesAndDoublesThePageTable)
{
	StableVector<int> vector;
	std::vector<int*> addresses;
	for (int value = 0; value < 256; ++value)
		addresses.push_back(&vector.Insert(int(value)).second);
	EXPECT_EQ(vector.GetCapacity(), 256u);
	EXPECT_EQ(vector.GetPageTableCapacity(), 16u);

	// The 257th element opens a second page; the first page stays where it was.
	auto [index, element] = vector.Insert(256);
	EXPECT_EQ(index, 256u);
	EXPECT_EQ(element, 256);
	EXPECT_EQ(vector.GetCapacity(), 512u);
	for (int value = 0; value < 256; ++value)
		ASSERT_EQ(&vector[value], addresses[value]);

	// Sixteen pages fit the first table; the 17th page makes a table of 32 entries.
	while (vector.GetElementCount() < 16 * 256)
		vector.Insert(int(vector.GetElementCount()));
	EXPECT_EQ(vector.GetPageTableCapacity(), 16u);
	vector.Insert(int(vector.GetElementCount()));
	EXPECT_EQ(vector.GetPageTableCapacity(), 32u);
	EXPECT_EQ(vector.GetCapacity(), 17u * 256u);
	for (int value = 0; value < 256; ++value)
		ASSERT_EQ(&vector[value], addresses[value]);
	for (uint32_t value = 0; value < vector.GetElementCount(); ++value)
		ASSERT_EQ(vector[value], static_cast<int>(value));
}

TEST(TesselStableVector, ClearStartsOver)
{
	StableVector<std::string> vector;
	for (int value = 0; value < 300; ++value)
		vector.Insert(std::to_string(value));
	vector.Clear();
	EXPECT_EQ(vector.GetElementCount(), 0u);
	EXPECT_EQ(vector.GetCapacity(), 0u);
	EXPECT_EQ(vector.GetPageTableCapacity(), 0u);
	EXPECT_EQ(vector.begin(), vector.end());
	EXPECT_EQ(vector.Insert("again").first, 0u);
	EXPECT_EQ(vector[0], "again");
}

// Eight threads insert while a reader walks the published elements: every element it can see is
// fully built (a string whose text names its writer), and no two inserts share a slot.
TEST(TesselStableVector, ConcurrentInsertsPublishOnlyBuiltElements)
{
	constexpr int Threads = 8;
	constexpr int PerThread = 1000;
	StableVector<std::string> vector;
	std::atomic<bool> done = false;
	std::atomic<int> badReads = 0;

	std::thread reader([&] {
		while (!done.load())
		{
			for (const std::string& text : vector)
				if (text.size() < 3 || text[0] != 't')
					badReads.fetch_add(1);
		}
	});
	std::vector<std::thread> writers;
	for (int thread = 0; thread < Threads; ++thread)
		writers.emplace_back([&, thread] {
			for (int item = 0; item < PerThread; ++item)
				vector.Insert("t" + std::to_string(thread) + ":" + std::to_string(item) + std::string(24, 'x'));
		});
	for (std::thread& writer : writers)
		writer.join();
	done = true;
	reader.join();

	EXPECT_EQ(badReads.load(), 0);
	ASSERT_EQ(vector.GetElementCount(), static_cast<uint32_t>(Threads * PerThread));
	std::vector<int> seen(Threads * PerThread, 0);
	for (const std::string& text : vector)
	{
		const int thread = std::stoi(text.substr(1));
		const int item = std::stoi(text.substr(text.find(':') + 1));
		++seen[thread * PerThread + item];
	}
	for (int count : seen)
		ASSERT_EQ(count, 1);
}
