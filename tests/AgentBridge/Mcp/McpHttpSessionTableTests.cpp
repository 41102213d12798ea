#include "AgentBridge/Mcp/McpHttpSessionTable.h"

#include "Vorna/Core/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace Vorna::Bridge {

namespace {

using namespace std::chrono_literals;

// A table on a clock the test moves by hand.
class McpHttpSessionTableTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	std::chrono::steady_clock::time_point m_Now{ std::chrono::hours(1) };
	McpHttpSessionTable m_Table{ 300s, [this] { return m_Now; } };
};

} // namespace

TEST_F(McpHttpSessionTableTest, IdsAreDistinct128BitHex)
{
	const std::regex form("^[0-9a-f]{32}$");
	std::set<std::string> seen;
	for (int i = 0; i < 200; ++i)
	{
		const std::optional<std::string> id = m_Table.Create();
		ASSERT_TRUE(id);
		EXPECT_TRUE(std::regex_match(*id, form)) << *id;
		seen.insert(*id);
	}
	EXPECT_EQ(seen.size(), 200u);
}

TEST_F(McpHttpSessionTableTest, SweepDropsSessionsIdleLongerThanTheTimeOutForGood)
{
	const std::string idle = *m_Table.Create();
	const std::string active = *m_Table.Create();
	m_Now += 200s;
	EXPECT_TRUE(m_Table.Touch(active));
	m_Now += 100s; // idle exactly at the time-out: kept
	m_Table.Sweep();
	EXPECT_EQ(m_Table.Size(), 2u);

	m_Now += 1s;
	m_Table.Sweep();
	EXPECT_FALSE(m_Table.Touch(idle));
	EXPECT_FALSE(m_Table.Touch(idle)) << "a swept id is not re-created by using it";
	EXPECT_TRUE(m_Table.Touch(active));
	EXPECT_EQ(m_Table.Size(), 1u);
}

TEST_F(McpHttpSessionTableTest, EraseForgetsAndReportsUnknownIds)
{
	const std::string id = *m_Table.Create();
	EXPECT_TRUE(m_Table.Erase(id));
	EXPECT_FALSE(m_Table.Erase(id));
	EXPECT_FALSE(m_Table.Touch(id));
	EXPECT_FALSE(m_Table.Touch("0123456789abcdef0123456789abcdef"));
}

TEST_F(McpHttpSessionTableTest, AFullTableDropsTheLeastRecentlySeen)
{
	const std::string first = *m_Table.Create();
	m_Now += 1s;
	const std::string second = *m_Table.Create();
	for (size_t i = 2; i < McpHttpSessionTable::MaxSessions; ++i)
	{
		m_Now += 1s;
		m_Table.Create();
	}
	m_Now += 1s;
	EXPECT_TRUE(m_Table.Touch(first)); // now the second is the least recently seen
	m_Now += 1s;
	const std::string newest = *m_Table.Create();

	EXPECT_EQ(m_Table.Size(), McpHttpSessionTable::MaxSessions);
	EXPECT_TRUE(m_Table.Touch(first));
	EXPECT_FALSE(m_Table.Touch(second));
	EXPECT_TRUE(m_Table.Touch(newest));
}

} // namespace Vorna::Bridge
