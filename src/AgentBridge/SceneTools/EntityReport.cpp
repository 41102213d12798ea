#include "AgentBridge/SceneTools/EntityReport.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialTable.h"

#include <exception>
#include <ostream>

namespace Vorna::EntityReport {

void WriteHeading(std::ostream& out, std::string_view typeName) { out << "- " << typeName << ":\n"; }

void EndSection(std::ostream& out) { out << "\n"; }

std::optional<std::string> AssetName(UUID handle)
{
	try
	{
		const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
		if (!manager)
			return std::nullopt;
		return manager->GetMetadata(handle).FilePath.stem().string();
	}
	catch (const std::exception&)
	{
		// A name is a convenience: the report goes on with the handle alone.
		return std::nullopt;
	}
}

void WriteAssetName(std::ostream& out, std::string_view label, UUID handle)
{
	const std::optional<std::string> name = AssetName(handle);
	out << label << (name ? *name : "<Unknown>") << "\n";
}

void WriteMaterials(std::ostream& out, const Ref<MaterialTable>& table)
{
	if (!table || table->GetMaterialCount() == 0)
		return;
	// An empty slot has no entry in the table, so every slot below the count gets its line; an
	// entry left above a lowered count is listed too rather than hidden.
	const std::map<uint32_t, UUID>& entries = table->GetMaterials();
	const auto writeSlot = [&](uint32_t slot, UUID handle) {
		out << "    [" << slot << "]: ";
		if (handle == 0)
		{
			out << "<Empty slot>\n";
			return;
		}
		const std::optional<std::string> name = AssetName(handle);
		out << (name ? *name : "<Unknown>") << " (Handle: " << uint64_t(handle) << ")\n";
	};

	out << "  Materials (" << table->GetMaterialCount() << "):\n";
	for (uint32_t slot = 0; slot < table->GetMaterialCount(); ++slot)
	{
		const auto entry = entries.find(slot);
		writeSlot(slot, entry == entries.end() ? UUID(0) : entry->second);
	}
	for (auto entry = entries.lower_bound(table->GetMaterialCount()); entry != entries.end(); ++entry)
		writeSlot(entry->first, entry->second);
}

} // namespace Vorna::EntityReport
