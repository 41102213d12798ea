#include "Vorna/Scene/Serialization/EntityRecordKeys.h"

#include "Vorna/Core/Log.h"

#include <algorithm>
#include <tuple>

namespace Vorna {

void EntityRecordKeys::Collect(const YAML::Node& record, UUID entityID)
{
	m_Values.clear();
	m_Keys.clear();
	if (!record.IsDefined() || !record.IsMap())
		return;

	for (const auto& entry : record)
	{
		const bool isScalar = entry.first.IsScalar();
		m_Keys.push_back({ isScalar ? std::string_view(entry.first.Scalar()) : std::string_view(), isScalar, m_Values.size() });
		m_Values.push_back(entry.second);
	}
	std::sort(m_Keys.begin(), m_Keys.end(), [](const Key& a, const Key& b) {
		return std::tie(a.Text, a.Position) < std::tie(b.Text, b.Position);
	});

	// Reported in the record's order, each repetition once.
	m_Repeated.clear();
	for (size_t i = 1; i < m_Keys.size(); ++i)
	{
		if (m_Keys[i].Text == m_Keys[i - 1].Text)
			m_Repeated.emplace_back(m_Keys[i].Position, m_Keys[i].Text);
	}
	std::sort(m_Repeated.begin(), m_Repeated.end());
	for (const auto& [position, key] : m_Repeated)
		VN_CORE_ERROR_TAG("SceneSerializer", "Entity {} holds the key '{}' more than once; only the first is read", entityID, key);
}

YAML::Node EntityRecordKeys::Find(std::string_view key) const
{
	auto found = std::lower_bound(m_Keys.begin(), m_Keys.end(), key, [](const Key& entry, std::string_view text) { return entry.Text < text; });
	// Keys that are not scalars sort as empty text but never match.
	for (; found != m_Keys.end() && found->Text == key; ++found)
	{
		if (found->IsScalar)
			return m_Values[found->Position];
	}
	return m_Absent;
}

} // namespace Vorna
