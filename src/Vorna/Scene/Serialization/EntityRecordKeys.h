#pragma once

// Internal to the scene serializer: brings in yaml-cpp through SceneYaml.h, so only the
// serializer's own .cpp files include it.

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

// The keys of one entity record, gathered in one walk of its map. The entity reader asks a record
// for some fifty keys, most of them absent; the YAML library's own lookup walks the whole map for
// each, copying every key it compares into a new string and building an error text for every key
// it does not find. Only the first entry of a repeated key is found, as with the library's lookup.
// Reused from record to record so that its storage is allocated once. The reader's thread.
class EntityRecordKeys
{
public:
	// Gathers the entries of `record` (none when it is not a map) and logs every repeated key under
	// the tag "SceneSerializer", naming `entityID`. The record must outlive the lookups.
	void Collect(const YAML::Node& record, UUID entityID);

	// The value of the first entry under `key`; an undefined node when the record has none.
	YAML::Node Find(std::string_view key) const;

private:
	struct Key
	{
		std::string_view Text; // the scalar's text; empty for a key that is not a scalar
		bool IsScalar = false;
		size_t Position = 0; // in the record, and in m_Values
	};

	// Values stay in the record's order: assigning a YAML::Node writes through to the document, so
	// only the keys are sorted.
	std::vector<YAML::Node> m_Values;
	std::vector<Key> m_Keys; // by text, then position
	std::vector<std::pair<size_t, std::string_view>> m_Repeated; // position and text of repetitions
	YAML::Node m_Absent { YAML::NodeType::Undefined };
};

} // namespace Vorna
