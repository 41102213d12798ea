// Edits a script component holding a field of every data type, single and array, unbound and bound
// to an in-memory script object, through the field editors in a headless ImGui context, and prints
// the field's bytes (and the live object's while bound) after each edit, undo and redo. The output
// is compared with a committed golden text.
//
// Edits: a number or vector gets 7 typed into its last component (Ctrl+click), a Boolean a click, a
// text "hi" typed, an entity the first of two ids dropped (0x1122334455667788), an asset a dropped
// handle of its type (0x100 + the asset type). Arrays are set to length 2 in the Length row, then
// element 1 is edited the same way, then element 0 removed (Boolean arrays have no "x"); bound
// arrays start with two live elements and are edited the same way.

#include "ImGui/ImGuiExFrameDriver.h"

#include "Support/FakeAssetManager.h"
#include "Support/ManagedFieldsHost.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/UndoTarget.h"
#include "Vorna/ImGui/ImGuiExFieldValue.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using namespace Vorna;
using Testing::ImGuiExFrameDriver;

constexpr uint64_t DroppedEntity = 0x1122334455667788ull;

class TypedAsset : public Asset
{
public:
	explicit TypedAsset(AssetType type) : m_Type(type) {}
	AssetType GetAssetType() const override { return m_Type; }

private:
	AssetType m_Type;
};

AssetType AssetTypeOf(DataType type)
{
	switch (type)
	{
		case DataType::Prefab: return AssetType::Prefab;
		case DataType::Mesh: return AssetType::Mesh;
		case DataType::StaticMesh: return AssetType::StaticMesh;
		case DataType::Material: return AssetType::Material;
		case DataType::Texture2D: return AssetType::Texture;
		case DataType::Scene: return AssetType::Scene;
		default: return AssetType::None;
	}
}

// The handle the program's asset manager knows for an asset type: 0x100 + its type value.
uint64_t HandleFor(AssetType type)
{
	return 0x100 + uint64_t(type);
}

std::string Hex(std::span<const std::byte> bytes)
{
	std::string text;
	for (std::byte b : bytes)
		text += fmt::format("{:02x}", uint8_t(b));
	return text.empty() ? "-" : text;
}

class FieldEditor
{
public:
	FieldEditor(FieldStorage& storage, TestSupport::ManagedFieldsHost& host) : m_Storage(storage), m_Host(host) {}

	void Print(const char* step)
	{
		std::string line = fmt::format("  {:<7} {}", step, Hex(m_Storage.Value));
		if (m_Storage.IsBound())
			line += " live " + Hex(m_Host.Live[m_Storage.Name]);
		std::puts(line.c_str());
	}

	void Frame() { m_Driver.Frame([this] { Panel(); }); }

	// Edits the value (single) or the last element (array) as the header says.
	void Edit()
	{
		Frame();
		const ImRect target = m_Storage.IsArray ? ElementWidget() : m_Last;
		switch (m_Storage.Type)
		{
			case DataType::Bool: m_Driver.Click(target.GetCenter(), Body()); break;
			case DataType::String: TypeInto(target.GetCenter(), "hi", false); break;
			default:
				if (IsReferenceType(m_Storage.Type))
					Drop();
				else // inside the last component of a vector
					TypeInto(ImVec2(target.Max.x - 10.0f, target.GetCenter().y), "7", true);
		}
	}

	void SetLength(const char* length)
	{
		FieldStorage empty = m_Storage;
		empty.Value.clear();
		empty.Instance = {};
		m_Driver.Frame([&] { Draw(empty); });
		TypeInto(ImVec2(m_Last.Min.x + 10.0f, m_Last.Min.y + 8.0f), length, false);
	}

	// The "x" of element 0 of a two-element array: one row pitch above element 1's.
	void RemoveFirst()
	{
		FieldStorage single = m_Storage;
		single.Instance = {};
		single.Resize(1);
		m_Driver.Frame([&] { Draw(single); });
		const ImVec2 first = m_Last.GetCenter();
		Frame();
		m_Driver.Click(first, Body());
	}

private:
	std::function<void()> Body()
	{
		return [this] { Panel(); };
	}
	void Panel() { Draw(m_Storage); }
	void Draw(FieldStorage& storage)
	{
		// Records belong to this editor's field: those of fields gone are dropped, never applied.
		UndoTargetScope scope(m_Owner);
		ImGuiEx::BeginPropertyGrid();
		if (storage.IsArray)
			ImGuiEx::DrawFieldArray(m_Scene, "Field", storage, nullptr);
		else
			ImGuiEx::DrawFieldValue(m_Scene, "Field", storage, nullptr);
		m_Last = ImGui::GetCurrentContext()->LastItemData.Rect;
		ImGuiEx::EndPropertyGrid();
	}

	// The widget of the last element: left of its "x", or the checkbox of a Boolean element.
	ImRect ElementWidget() const
	{
		if (m_Storage.Type == DataType::Bool)
			return m_Last;
		const float left = m_Last.Min.x - ImGui::GetStyle().ItemInnerSpacing.x - 20.0f;
		return ImRect(ImVec2(left, m_Last.Min.y), ImVec2(left + 10.0f, m_Last.Max.y));
	}

	void TypeInto(ImVec2 at, const char* text, bool ctrlClick)
	{
		if (ctrlClick)
			m_Driver.Key(ImGuiMod_Ctrl, true);
		m_Driver.Click(at, Body());
		if (ctrlClick)
			m_Driver.Key(ImGuiMod_Ctrl, false);
		m_Driver.Key(ImGuiMod_Ctrl, true);
		m_Driver.Tap(ImGuiKey_A, Body());
		m_Driver.Key(ImGuiMod_Ctrl, false);
		m_Driver.Type(text);
		Frame();
		m_Driver.Tap(ImGuiKey_Enter, Body());
		Frame();
	}

	// Drags a payload from a source button drawn above the panel onto the edited widget.
	void Drop()
	{
		const uint64_t entities[2] = { DroppedEntity, 0x99 };
		const uint64_t asset = HandleFor(AssetTypeOf(m_Storage.Type));
		const bool isEntity = m_Storage.Type == DataType::Entity;
		ImVec2 source;
		const auto body = [&] {
			ImGui::Button("source");
			source = Testing::LastItemCentre();
			if (ImGui::BeginDragDropSource())
			{
				if (isEntity)
					ImGui::SetDragDropPayload("scene_entity_hierarchy", entities, sizeof(entities));
				else
					ImGui::SetDragDropPayload("asset_payload", &asset, sizeof(asset));
				ImGui::EndDragDropSource();
			}
			Panel();
		};
		m_Driver.Frame(body);
		const ImVec2 target = (m_Storage.IsArray ? ElementWidget() : m_Last).GetCenter();
		m_Driver.MoveMouse(source);
		m_Driver.Frame(body);
		m_Driver.Press();
		m_Driver.Frame(body);
		m_Driver.MoveMouse(ImVec2(source.x + 20.0f, source.y + 10.0f));
		m_Driver.Frame(body);
		m_Driver.MoveMouse(target);
		m_Driver.Frames(2, body);
		m_Driver.Release();
		m_Driver.Frames(2, body);
		Frame();
	}

	FieldStorage& m_Storage;
	TestSupport::ManagedFieldsHost& m_Host;
	UndoOwner m_Owner = MakeUndoOwner();
	ImGuiExFrameDriver m_Driver;
	Ref<Scene> m_Scene = Ref<Scene>::Create("Fields");
	ImRect m_Last;
};

void Steps(FieldStorage& storage, TestSupport::ManagedFieldsHost& host)
{
	EditorStack& stack = EditorStack::Get();
	FieldEditor editor(storage, host);
	editor.Print("start");
	if (storage.IsArray && !storage.IsBound())
	{
		editor.SetLength("2");
		editor.Print("length");
	}
	editor.Edit();
	editor.Print("edit");
	stack.Pop();
	editor.Print("undo");
	stack.Advance();
	editor.Print("redo");
	if (storage.IsArray && storage.Type != DataType::Bool) // Boolean elements have no "x"
	{
		editor.RemoveFirst();
		editor.Print("remove");
		stack.Pop();
		editor.Print("undo");
	}
}

} // namespace

int main()
{
	Log::Init();
	{
		auto host = std::make_unique<TestSupport::ManagedFieldsHost>();
		TestSupport::ManagedFieldsHost& live = *host;
		ScriptEngine::GetMutable().SetHost(std::move(host));
		Ref<TestSupport::FakeAssetManager> assets = Ref<TestSupport::FakeAssetManager>::Create();
		for (AssetType type : { AssetType::Prefab, AssetType::Mesh, AssetType::StaticMesh, AssetType::Material, AssetType::Texture, AssetType::Scene })
		{
			Ref<Asset> asset = Ref<TypedAsset>::Create(type);
			asset->Handle = HandleFor(type);
			assets->Known[asset->Handle] = asset;
		}
		Project::SetActiveState(Ref<Project>::Create(), assets);

		for (uint32_t type = 0; type <= uint32_t(DataType::Scene); ++type)
		{
			for (bool isArray : { false, true })
			{
				for (bool bound : { false, true })
				{
					EntityScriptStorage component;
					FieldMetadata metadata = TestSupport::MakeFieldMetadata("Field", DataType(type), 0, isArray);
					ScriptStorage::InitializeFieldStorage(component, 1, metadata);
					FieldStorage& field = component.Fields.at(1);
					if (bound)
					{
						std::vector<std::byte> initial = field.Value;
						if (isArray)
						{
							field.Resize(2);
							initial = field.Value;
						}
						live.Live["Field"] = initial;
						field.Instance = TestSupport::ManagedFieldsHost::Object();
					}
					std::printf("%s %s %s\n", fmt::format("{}", type).c_str(), isArray ? "array" : "single", bound ? "bound" : "unbound");
					Steps(field, live);
				}
			}
		}
		Project::SetActiveState(nullptr, nullptr);
		ScriptEngine::GetMutable().SetHost(nullptr);
	}
	Log::Shutdown();
	return 0;
}
